#include "reports/report_rows.h"
#include "support/scripted.h"
#include "ui/grid.h"
#include "ui/table_commands.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QPdfWriter>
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

    // A search's table: the account, the date, the category and the amounts short, the
    // descriptions of `longues` rows from `depuis` on long enough to overflow an A4 page.
    static TableauExport Recherche(std::size_t rangees, std::size_t depuis, const std::string& longue)
    {
        TableauExport t;
        t.titre = "Rechercher";
        t.periode = "Du 01/01/2025 au 31/12/2025";
        t.entetes = {"Compte", "Date", "Poste", "Description", "D\xE9penses", "Recettes"};
        t.chiffres = {false, false, false, false, true, true};
        for (std::size_t r = 0; r < rangees; ++r)
            t.rangees.push_back({"Compte courant", "03/01/2025", "V\xEAtements",
                                 r >= depuis ? longue : "chemise " + std::to_string(r), "          123,45",
                                 ""});
        return t;
    }

    QString PdfDe(const TableauExport& t, QTemporaryDir& dossier)
    {
        QDialog fenetre;
        fenetre.setWindowTitle(QStringLiteral("Rechercher"));
        CommandesTableau c(
            &fenetre, [&] { return t; }, horloge, messages);
        const QString pdf = dossier.filePath(QStringLiteral("recherche.pdf"));
        if (!c.EcritPdf(pdf))
            return {};
        return Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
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
        // Without a name of its own, the table is named after its title.
        QCOMPARE(NomPropose(), QStringLiteral("Repartition_par_postes.pdf"));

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

    // Page one short, later descriptions long: the short columns stay whole on every page and
    // only the description gives way, on two lines, cut after the second.
    void rechercheColonnesCourtesEntieres_data()
    {
        QTest::addColumn<int>("mots");
        QTest::addColumn<bool>("coupee");
        QTest::addRow("deux lignes") << 18 << false;
        QTest::addRow("au-delà de deux lignes") << 60 << true;
    }
    void rechercheColonnesCourtesEntieres()
    {
        QFETCH(int, mots);
        QFETCH(bool, coupee);
        std::string longue = "d\xE9"
                             "but";
        for (int k = 1; k < mots; ++k)
            longue += " mot" + std::to_string(k);
        longue += " fin";
        QTemporaryDir dossier;
        const QString texte = PdfDe(Recherche(2600, 2500, longue), dossier);
        QVERIFY2(!texte.isEmpty(), qPrintable(texte));
        QVERIFY(messages.recus.isEmpty());
        const QStringList pages = texte.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const QString derniere = pages.last();
        for (const QString& page : {pages.first(), derniere}) {
            QVERIFY2(page.contains(QStringLiteral("Compte courant")), qPrintable(page));
            QVERIFY(page.contains(QStringLiteral("03/01/2025")));
            QVERIFY(page.contains(QStringLiteral("Vêtements")));
            QVERIFY(page.contains(QStringLiteral("123,45")));
            QVERIFY(!page.contains(QStringLiteral("Compte c…")));
        }
        QVERIFY(!pages.first().contains(QStringLiteral("…")));
        QVERIFY2(derniere.contains(QStringLiteral("début mot1 mot2")), qPrintable(derniere));
        QVERIFY2(derniere.contains(QStringLiteral("mot12 mot13")), qPrintable(derniere));
        QCOMPARE(derniere.contains(QStringLiteral("fin")), !coupee);
        QCOMPARE(derniere.contains(QStringLiteral("…")), coupee);
        // Each long description takes two lines: the 100 of them need more pages than the
        // short rows alone.
        const QString courtes = PdfDe(Recherche(2600, 2600, longue), dossier);
        QVERIFY(pages.size() > courtes.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size());
    }

    // 500,000 rows measured in one pass, the one long description far down found.
    void miseEnPageDeToutesLesRangees()
    {
        std::string longue;
        for (int k = 0; k < 40; ++k)
            longue += "description longue ";
        TableauExport t = Recherche(500000, 500000, longue);
        t.rangees[400000][3] = longue;
        t.rangees[450000][2] = "Remboursements divers";
        QTemporaryDir dossier;
        QPdfWriter pdf(dossier.filePath(QStringLiteral("x.pdf")));
        QFont police(QStringLiteral("Liberation Sans"));
        police.setPointSizeF(9);
        QFont gras = police;
        gras.setBold(true);
        const QFontMetricsF fm(police, &pdf), fmGras(gras, &pdf);
        const double largeur = pdf.pageLayout().paintRectPixels(pdf.logicalDpiX()).width();
        QElapsedTimer chrono;
        chrono.start();
        const MiseEnPageTableau m = MiseEnPage(t, {}, fm, fmGras, largeur, 10);
        qInfo("Mise en page de 500000 rangées : %lld ms", static_cast<long long>(chrono.elapsed()));
        QCOMPARE(m.souple, std::size_t{3});
        // Measured, or the estimate when it is wider: never narrower than the text.
        for (const auto& [colonne, texte] : {std::pair{0, QStringLiteral("Compte courant")},
                                             std::pair{2, QStringLiteral("Remboursements divers")}}) {
            const double exacte = fm.horizontalAdvance(texte) + 10;
            QVERIFY2(m.largeurs[colonne] >= exacte && m.largeurs[colonne] <= exacte * 1.02,
                     qPrintable(texte));
        }
        double total = 0;
        for (const double l : m.largeurs)
            total += l;
        QVERIFY(total <= largeur + 0.01);
        QCOMPARE(m.lignes.size(), t.rangees.size());
        QCOMPARE(m.lignes[400000], std::uint8_t{2});
        QCOMPARE(static_cast<std::size_t>(std::count(m.lignes.begin(), m.lignes.end(), 2)), std::size_t{1});
    }

    // Each page told as it is drawn; stopped, the PDF leaves no file and no message.
    void pdfSuiviEtAnnule()
    {
        auto f = Cree(150);
        QTemporaryDir dossier;
        const QString pdf = dossier.filePath(QStringLiteral("rapport.pdf"));
        QStringList vues;
        f->commandes->SuitDessin([&](int page, int pages) {
            vues << QStringLiteral("%1/%2").arg(page).arg(pages);
            return true;
        });
        QVERIFY(f->commandes->EcritPdf(pdf));
        QCOMPARE(vues, (QStringList{QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
        QVERIFY(QFile::exists(pdf));
        QVERIFY(QFile::remove(pdf));

        f->commandes->SuitDessin([](int page, int) { return page < 2; });
        QVERIFY(!f->commandes->EcritPdf(pdf));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".tmp")));
        QVERIFY(messages.recus.isEmpty());
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList());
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
