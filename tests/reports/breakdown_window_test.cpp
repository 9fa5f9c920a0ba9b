#include "report_helpers.h"

#include "reports/annual_summary_window.h"
#include "reports/breakdown_window.h"
#include "support/form_layout.h"
#include "support/scripted.h"
#include "support/visible_text.h"

#include "ui/table_commands.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <memory>

// The month and year reports over one small store: Banque in January, March and December
// 1998 and January 1999, many categories so that the grid can scroll.
class TestRapportsPeriodiques : public QObject
{
    Q_OBJECT

    MessagesScriptes messages;
    HorlogeFixe horloge; // 15/03/1998
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<Postes> postes;
    std::unique_ptr<Ecritures> store;

    template <class T> static T* Controle(QWidget& w, const char* nom)
    {
        auto* c = w.findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    static QString Titre(QWidget& w) { return Controle<QLabel>(w, "titre")->text(); }
    static QString LigneLoyer(QWidget& w)
    {
        const QStringList g = Grille(Controle<QTableView>(w, "grilleRapport"));
        for (const QString& l : g)
            if (l.startsWith(QStringLiteral("Loyer|")))
                return l;
        return QStringLiteral("(absent)");
    }
    static void Ouvre(QDialog& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }

private slots:
    void init()
    {
        dossier = std::make_unique<QTemporaryDir>();
        postes = std::make_unique<Postes>();
        QByteArray fichier = "Loyer\r\nSalaire\r\n";
        for (int i = 0; i < 40; ++i)
            fichier += "poste " + QByteArray::number(100 + i) + "\r\n";
        ChargePostes(*postes, *dossier, fichier);
        store = std::make_unique<Ecritures>();
        AjouteRangee(*store, "Banque", 1998, 1, "000", {"05/01/1998", "Loyer", "", "     100,00", "", ""});
        AjouteRangee(*store, "Banque", 1998, 3, "000", {"05/03/1998", "Loyer", "", "     300,00", "", ""});
        AjouteRangee(*store, "Banque", 1998, 12, "000", {"05/12/1998", "Loyer", "", "    1200,00", "", ""});
        AjouteRangee(*store, "Banque", 1999, 1, "000", {"05/01/1999", "Loyer", "", "      10,00", "", ""});
    }

    void repartitionOuvreSurLeMoisDuJour();
    void pageBasConsommeeSurLaGrille();
    void janvierGardeLAnnee();
    void rouvertureSurLeDernierMoisRecalcule();
    void bilanParAnnee();
    void entreeNeFermePasEchapFerme();
    void lesGrandsTotauxSeLisentEnEntier();
    void grilleGrandieAvecLaFenetre();
    void fichiersNommesDApresLeRapport();
    void detailDUneRangee();
};

// A double-click or Enter on a row asks for the entries behind it: the breakdown's in its
// account and month, the annual summary's over the year; the total's, every category.
void TestRapportsPeriodiques::detailDUneRangee()
{
    std::vector<DetailRapport> demandes;
    auto garde = [&](const DetailRapport& d) { demandes.push_back(d); };
    TRepartition r(*store, *postes, horloge);
    r.SetCompte("Banque");
    r.SurDetail(garde);
    Ouvre(r);
    auto* grille = Controle<QTableView>(r, "grilleRapport");
    const QModelIndex loyer = grille->model()->index(0, 1);
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(loyer).center());
    QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(loyer).center());
    grille->setFocus();
    grille->setCurrentIndex(grille->model()->index(grille->model()->rowCount() - 1, 0));
    QTest::keyClick(grille, Qt::Key_Return);
    QVERIFY(r.isVisible());
    TBilan b(*store, *postes, horloge);
    b.SurDetail(garde);
    Ouvre(b);
    auto* grilleBilan = Controle<QTableView>(b, "grilleRapport");
    grilleBilan->setFocus();
    grilleBilan->setCurrentIndex(grilleBilan->model()->index(0, 0));
    QTest::keyClick(grilleBilan, Qt::Key_Enter);

    QCOMPARE(demandes.size(), std::size_t{3});
    auto texte = [](const DetailRapport& d) {
        QStringList comptes;
        for (const auto& c : d.comptes)
            comptes << QString::fromStdString(c);
        return QStringLiteral("%1|%2|%3-%4|%5|%6")
            .arg(comptes.join(QLatin1Char(',')), VersQ(d.poste))
            .arg(d.debut.Annee())
            .arg(d.debut.NumeroMois())
            .arg(d.nombreMois)
            .arg(d.posteSansCasse);
    };
    QCOMPARE(texte(demandes[0]), QStringLiteral("Banque|Loyer|1998-3|1|1"));
    QCOMPARE(texte(demandes[1]), QStringLiteral("Banque|Tous les postes|1998-3|1|1"));
    QCOMPARE(texte(demandes[2]), QStringLiteral("|Loyer|1998-1|12|0"));
}

// The file offered is named after the report, the account and the period it shows.
void TestRapportsPeriodiques::fichiersNommesDApresLeRapport()
{
    QTemporaryDir dossier;
    QStringList proposes;
    RemplaceChoixFichier([&](QWidget*, const QString&, const QString&) {
        proposes << NomPropose();
        return dossier.filePath(proposes.last());
    });
    TRepartition r(*store, *postes, horloge);
    r.AjouteCommandes(messages);
    r.SetCompte("Compte courant");
    Ouvre(r);
    r.findChild<QAction*>(QStringLiteral("actionCsv"))->trigger();
    TBilan b(*store, *postes, horloge);
    b.AjouteCommandes(messages);
    Ouvre(b);
    b.findChild<QAction*>(QStringLiteral("actionPdf"))->trigger();
    RemplaceChoixFichier({});
    QCOMPARE(proposes, (QStringList{QStringLiteral("Repartition-Compte_courant-1998-03.csv"),
                                    QStringLiteral("Bilan-1998.pdf")}));
    QVERIFY(QFile::exists(dossier.filePath(proposes.first())));
    QVERIFY(messages.recus.isEmpty());
    // The screen's total line is printed once, as the total, not also as a row.
    QProcess texte;
    texte.start(QStringLiteral("pdftotext"), {dossier.filePath(proposes.last()), QStringLiteral("-")});
    QVERIFY(texte.waitForFinished(30000));
    const QString lu = QString::fromUtf8(texte.readAllStandardOutput());
    QCOMPARE(lu.count(QStringLiteral("Total")), 1);
}

void TestRapportsPeriodiques::repartitionOuvreSurLeMoisDuJour()
{
    TRepartition r(*store, *postes, horloge);
    r.SetCompte("Banque");
    Ouvre(r);
    QCOMPARE(Titre(r), QStringLiteral("Banque - Mars 1998"));
    const QStringList g = Grille(Controle<QTableView>(r, "grilleRapport"));
    QCOMPARE(g.size(), 44); // the header, every category and the total
    QCOMPARE(g[0], QStringLiteral("Poste|Dépenses|Recettes"));
    QCOMPARE(g[1], QStringLiteral("Loyer|") + Droite(QStringLiteral("300,00"), 20) + QStringLiteral("|"));
    QCOMPARE(g[2], QStringLiteral("poste 100||"));
    QCOMPARE(g[42], QStringLiteral("Salaire||"));
    QCOMPARE(g[43], QStringLiteral("Total|") + Droite(QStringLiteral("300,00"), 20) + QStringLiteral("|"));
}

void TestRapportsPeriodiques::pageBasConsommeeSurLaGrille()
{
    TRepartition r(*store, *postes, horloge);
    r.SetCompte("Banque");
    Ouvre(r);
    auto* grille = Controle<QTableView>(r, "grilleRapport");
    grille->setFocus();
    grille->setCurrentIndex(grille->model()->index(0, 0));
    QVERIFY(grille->verticalScrollBar()->maximum() > 0);

    QTest::keyClick(grille, Qt::Key_PageDown);
    QCOMPARE(Titre(r), QStringLiteral("Banque - Avril 1998"));
    QCOMPARE(LigneLoyer(r), QStringLiteral("Loyer||"));
    QCOMPARE(grille->verticalScrollBar()->value(), 0);

    QTest::keyClick(grille, Qt::Key_PageUp);
    QTest::keyClick(grille, Qt::Key_PageUp);
    QCOMPARE(Titre(r), QStringLiteral("Banque - Février 1998"));
    QCOMPARE(grille->verticalScrollBar()->value(), 0);
}

void TestRapportsPeriodiques::janvierGardeLAnnee()
{
    TRepartition r(*store, *postes, horloge);
    r.SetCompte("Banque");
    Ouvre(r);
    QTest::mouseClick(Controle<QPushButton>(r, "boutonMois12"), Qt::LeftButton);
    QCOMPARE(Titre(r), QStringLiteral("Banque - Décembre 1998"));
    QCOMPARE(LigneLoyer(r),
             QStringLiteral("Loyer|") + Droite(QStringLiteral("1200,00"), 20) + QStringLiteral("|"));
    QTest::mouseClick(Controle<QPushButton>(r, "boutonMois1"), Qt::LeftButton);
    QCOMPARE(Titre(r), QStringLiteral("Banque - Janvier 1998"));
    QCOMPARE(LigneLoyer(r),
             QStringLiteral("Loyer|") + Droite(QStringLiteral("100,00"), 20) + QStringLiteral("|"));
    // Back from January: December of the year before.
    QTest::mouseClick(Controle<QToolButton>(r, "boutonPrecedent"), Qt::LeftButton);
    QCOMPARE(Titre(r), QStringLiteral("Banque - Décembre 1997"));
}

void TestRapportsPeriodiques::rouvertureSurLeDernierMoisRecalcule()
{
    TRepartition r(*store, *postes, horloge);
    r.SetCompte("Banque");
    Ouvre(r);
    QTest::mouseClick(Controle<QPushButton>(r, "boutonMois1"), Qt::LeftButton); // January 1998
    r.close();
    // While closed: an entry is added, a category removed, and another account chosen.
    AjouteRangee(*store, "Banque", 1998, 1, "001", {"06/01/1998", "Loyer", "", "       5,00", "", ""});
    ChargePostes(*postes, *dossier, "Loyer\r\n");
    r.SetCompte("Livret");
    AjouteRangee(*store, "Livret", 1998, 1, "000", {"07/01/1998", "Loyer", "", "      70,00", "", ""});
    Ouvre(r);
    QCOMPARE(Titre(r), QStringLiteral("Livret - Janvier 1998"));
    QCOMPARE(
        Grille(Controle<QTableView>(r, "grilleRapport")),
        QStringList({QStringLiteral("Poste|Dépenses|Recettes"),
                     QStringLiteral("Loyer|") + Droite(QStringLiteral("70,00"), 20) + QStringLiteral("|"),
                     QStringLiteral("Total|") + Droite(QStringLiteral("70,00"), 20) + QStringLiteral("|")}));
    r.close();
    r.SetCompte("Banque");
    Ouvre(r);
    QCOMPARE(LigneLoyer(r),
             QStringLiteral("Loyer|") + Droite(QStringLiteral("105,00"), 20) + QStringLiteral("|"));
}

void TestRapportsPeriodiques::bilanParAnnee()
{
    TBilan b(*store, *postes, horloge);
    Ouvre(b);
    QCOMPARE(Titre(b), QStringLiteral("Bilan 1998"));
    QCOMPARE(LigneLoyer(b),
             QStringLiteral("Loyer|") + Droite(QStringLiteral("1600,00"), 21) + QStringLiteral("|"));
    QVERIFY(!b.findChild<QPushButton*>(QStringLiteral("boutonMois1")));
    auto* grille = Controle<QTableView>(b, "grilleRapport");
    grille->setFocus();
    QTest::keyClick(grille, Qt::Key_PageDown);
    QCOMPARE(Titre(b), QStringLiteral("Bilan 1999"));
    QCOMPARE(LigneLoyer(b),
             QStringLiteral("Loyer|") + Droite(QStringLiteral("10,00"), 21) + QStringLiteral("|"));
    QCOMPARE(grille->verticalScrollBar()->value(), 0);
    // Page Up with the focus on "Fermer" too; the buttons change the year, not the month.
    auto* fermer = Controle<QPushButton>(b, "boutonFermer");
    fermer->setFocus();
    QTest::keyClick(fermer, Qt::Key_PageUp);
    QTest::mouseClick(Controle<QToolButton>(b, "boutonPrecedent"), Qt::LeftButton);
    QCOMPARE(Titre(b), QStringLiteral("Bilan 1997"));
    QCOMPARE(LigneLoyer(b), QStringLiteral("Loyer||"));
    QVERIFY(b.isVisible());
    // Reopened on the year last shown.
    b.close();
    Ouvre(b);
    QCOMPARE(Titre(b), QStringLiteral("Bilan 1997"));
}

void TestRapportsPeriodiques::lesGrandsTotauxSeLisentEnEntier()
{
    // Forty years of a family's income: nine digits before the comma.
    AjouteRangee(*store, "Banque", 1998, 3, "001", {"06/03/1998", "Salaire", "", "", "  123456789,50", ""});
    TBilan b(*store, *postes, horloge);
    Ouvre(b);
    auto* grille = Controle<QTableView>(b, "grilleRapport");
    int salaire = 0;
    while (salaire < grille->model()->rowCount() &&
           grille->model()->index(salaire, 0).data().toString() != QStringLiteral("Salaire"))
        ++salaire;
    QVERIFY(salaire < grille->model()->rowCount());
    // Only leading spaces may fall outside the cell, never a digit.
    QVERIFY2(TexteVisible(grille, salaire, 2).endsWith(QStringLiteral("123456789,50")),
             qPrintable(TexteVisible(grille, salaire, 2)));
}

void TestRapportsPeriodiques::entreeNeFermePasEchapFerme()
{
    TRepartition r(*store, *postes, horloge);
    Ouvre(r);
    for (const char* nom : {"grilleRapport", "boutonFermer", "boutonMois4"}) {
        auto* w = Controle<QWidget>(r, nom);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QVERIFY2(r.isVisible(), nom);
    }
    QCOMPARE(Titre(r), QStringLiteral(" - Mars 1998"));
    QTest::keyClick(Controle<QWidget>(r, "grilleRapport"), Qt::Key_Escape);
    QVERIFY(!r.isVisible());
}

void TestRapportsPeriodiques::grilleGrandieAvecLaFenetre()
{
    TRepartition r(*store, *postes, horloge);
    Ouvre(r);
    auto* mois = Controle<QWidget>(r, "panneauMois");
    const int largeurMois = mois->width();
    VerifieGrilleExtensible(r, QSize(552, 385), Controle<QTableView>(r, "grilleRapport"), 0);
    if (QTest::currentTestFailed())
        return;
    // The month buttons keep their column beside the grid, every one inside it.
    r.resize(800, 600);
    QTRY_COMPARE(r.width(), 800);
    QCOMPARE(mois->width(), largeurMois);
    QVERIFY(Controle<QWidget>(r, "boutonMois12")->geometry().bottom() < mois->height());

    TBilan b(*store, *postes, horloge);
    Ouvre(b);
    VerifieGrilleExtensible(b, QSize(502, 351), Controle<QTableView>(b, "grilleRapport"), 0);
}

QTEST_MAIN(TestRapportsPeriodiques)
#include "breakdown_window_test.moc"
