#include "reports/report_rows.h"
#include "support/scripted.h"
#include "ui/grid.h"
#include "ui/table_commands.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The commands that take a report grid away, over a grid of `rangees` rows of the breakdown's
// form.
class TestCommandesTableau : public QObject
{
    Q_OBJECT

    MessagesScriptes messages;
    HorlogeFixe horloge; // 15/03/1998

    struct Fenetre
    {
        QDialog dialogue;
        QTableView* grille;
        std::vector<RangeeRapport> rangees;
        ModeleGrille* modele;
        CommandesTableau* commandes;
    };

    std::unique_ptr<Fenetre> Cree(int rangees)
    {
        auto f = std::make_unique<Fenetre>();
        f->dialogue.setWindowTitle(QStringLiteral("Répartition par postes"));
        auto* barre = new QHBoxLayout(&f->dialogue);
        f->grille = new QTableView(&f->dialogue);
        barre->addWidget(f->grille);
        f->modele = new ModeleGrille(
            {QStringLiteral("Poste"), QStringLiteral("Dépenses"), QStringLiteral("Recettes")}, &f->dialogue);
        f->modele->PresenteRangees(f->rangees);
        PresenteGrille(f->grille, f->modele);
        std::vector<RangeeRapport>& r = f->rangees;
        r.push_back({"\xC9pargne; livret", "              500,25", ""});
        for (int k = 1; k < rangees; ++k)
            r.push_back({"poste " + std::to_string(k), "                1,00", "              2,50"});
        f->modele->Recharge();
        f->commandes = AjouteCommandesTableau(&f->dialogue, f->grille, barre, horloge, messages,
                                              [] { return QStringLiteral("Banque - Mars 1998"); });
        return f;
    }

    static QString Poppler(const QString& programme, const QStringList& arguments)
    {
        QProcess p;
        p.start(programme, arguments);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("(échec de %1)").arg(programme);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void init() { messages.recus.clear(); }

    void pdfTitreTotauxEtPages_data()
    {
        QTest::addColumn<int>("rangees");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("totaux");
        QTest::addRow("une page") << 3 << 1 << QStringLiteral("Total 502,25 5,00");
        QTest::addRow("plusieurs pages") << 150 << 3 << QStringLiteral("Total 649,25 372,50");
    }
    void pdfTitreTotauxEtPages()
    {
        QFETCH(int, rangees);
        QFETCH(int, pages);
        QFETCH(QString, totaux);
        auto f = Cree(rangees);
        QTemporaryDir dossier;
        const QString pdf = dossier.filePath(QStringLiteral("rapport.pdf"));
        RemplaceChoixFichier([&](QWidget*, const QString&, const QString& filtre) {
            return filtre.contains(QStringLiteral("pdf")) ? dossier.filePath(QStringLiteral("rapport"))
                                                          : QString();
        });
        QVERIFY(f->commandes->EnregistrePdf());
        QVERIFY(messages.recus.isEmpty());

        const QString infos = Poppler(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(infos.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
                 qPrintable(infos));
        QString texte =
            Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        const QStringList pagesTexte = texte.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pagesTexte.size(), pages);
        for (int p = 0; p < pages; ++p) {
            const QString& page = pagesTexte[p];
            QVERIFY2(page.contains(QStringLiteral("Répartition par postes")), qPrintable(page));
            QVERIFY(page.contains(QStringLiteral("Banque - Mars 1998")));
            QVERIFY(page.contains(QStringLiteral("Imprimé le 15/03/1998")));
            QVERIFY2(page.contains(QStringLiteral("Page %1 / %2").arg(p + 1).arg(pages)), qPrintable(page));
            QVERIFY(page.contains(QStringLiteral("Dépenses")));
        }
        QVERIFY(pagesTexte[0].contains(QStringLiteral("Épargne; livret")));
        QVERIFY(pagesTexte[0].contains(QStringLiteral("500,25")));
        // The totals once, after the last row.
        const QString simplifie = pagesTexte.last().simplified();
        QVERIFY2(simplifie.contains(totaux), qPrintable(simplifie));
        for (int p = 0; p + 1 < pages; ++p)
            QVERIFY(!pagesTexte[p].contains(QStringLiteral("Total")));
        RemplaceChoixFichier({});
    }

    void csvEtPressePapiers()
    {
        auto f = Cree(2);
        QTemporaryDir dossier;
        const QString csv = dossier.filePath(QStringLiteral("rapport.csv"));
        QVERIFY(f->commandes->EcritCsv(csv));
        QFile lu(csv);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        QCOMPARE(lu.readAll(), QByteArray("\xEF\xBB\xBFPoste;D\xC3\xA9penses;Recettes\r\n"
                                          "\"\xC3\x89pargne; livret\";500,25;\r\n"
                                          "poste 1;1,00;2,50\r\n"));
        f->commandes->Copie();
        QCOMPARE(
            QGuiApplication::clipboard()->text(),
            QStringLiteral("Poste\tDépenses\tRecettes\nÉpargne; livret\t500,25\t\nposte 1\t1,00\t2,50\n"));
    }

    void fichierImpossibleDonneLeMessage()
    {
        auto f = Cree(2);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("absent/rapport.csv"));
        QVERIFY(!f->commandes->EcritCsv(chemin));
        QCOMPARE(messages.Textes(), QStringList{QStringLiteral("Ne peut créer le fichier %1").arg(chemin)});
        QVERIFY(!QFile::exists(chemin));
    }

    void commandesAvecLeursTouches()
    {
        auto f = Cree(2);
        const QMenu* menu = f->commandes->Bouton()->menu();
        QVERIFY(menu);
        QStringList vues;
        for (const QAction* a : menu->actions())
            vues << a->text() + QLatin1Char('|') + a->shortcut().toString();
        QCOMPARE(vues, (QStringList{QStringLiteral("&Imprimer...|Ctrl+P"),
                                    QStringLiteral("&Aperçu avant impression...|Ctrl+Alt+P"),
                                    QStringLiteral("Enregistrer en &PDF...|Ctrl+Alt+D"),
                                    QStringLiteral("Exporter en &CSV...|Ctrl+Alt+E"),
                                    QStringLiteral("Copier le &tableau|Ctrl+Alt+C")}));
        // The key works from the grid: the copy reaches the clipboard.
        QGuiApplication::clipboard()->clear();
        f->dialogue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f->dialogue));
        f->grille->setFocus();
        QTest::keyClick(f->grille, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Poste\tDépenses")));
    }
};

QTEST_MAIN(TestCommandesTableau)
#include "table_commands_test.moc"
