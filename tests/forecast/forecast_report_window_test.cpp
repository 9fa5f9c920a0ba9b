#include "forecast/forecast_list.h"
#include "forecast/forecast_report_window.h"
#include "ledger/store.h"
#include "support/form_layout.h"
#include "support/scripted.h"
#include "support/visible_text.h"
#include "tables/categories.h"
#include "ui/table_commands.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The report over a store of three rows in March 1998 and a forecast for Auto and Loyer;
// today is 15/03/1998.
struct Fenetre
{
    MessagesScriptes messages;
    HorlogeFixe horloge;
    Ecritures store;
    Postes postes;
    Previsions previsions;
    TEtatP etat{messages, horloge, store, postes, previsions};

    Fenetre()
    {
        for (const char* c : {"Auto", "Loyer", "Salaire", "Voyage"})
            postes.Ajoute(c);
        Rangee("25C", "199803", 0, "Loyer", "     450,00", "");
        Rangee("584", "199803", 0, "auto", "      12,50", "");
        Rangee("25C", "199803", 1, "Salaire", "", "    1500,00");
        Rangee("25C", "199804", 0, "Voyage", "     300,00", "");
        previsions.Ecrit(1998, "Auto", {"", "", "20"});
        previsions.Ecrit(1998, "Loyer", {"", "", "500", "500"});
    }
    void Rangee(const char* code, const char* periode, int rangee, const char* poste, const char* depense,
                const char* recette)
    {
        const std::string cle = std::string(code) + periode + NumeroRangee(rangee);
        const char* cellules[] = {"01/01/1998", poste, "x", depense, recette, ""};
        for (int c = 0; c < 6; ++c)
            store.Ajoute(cle + std::to_string(c) + cellules[c]);
    }
    bool Ouvre()
    {
        etat.show();
        etat.activateWindow();
        return QTest::qWaitForWindowActive(&etat);
    }
    QTableView* Grille() { return etat.findChild<QTableView*>(QStringLiteral("grilleRapport")); }
    QString Cellule(int rangee, int colonne)
    {
        return Grille()->model()->index(rangee, colonne).data().toString();
    }
    QString Entete(int colonne) { return Grille()->model()->headerData(colonne, Qt::Horizontal).toString(); }
    QString Titre() { return etat.findChild<QLabel*>(QStringLiteral("titre"))->text(); }
    QPushButton* Bouton(const char* nom) { return etat.findChild<QPushButton*>(QString::fromLatin1(nom)); }
    QToolButton* Fleche(const char* nom) { return etat.findChild<QToolButton*>(QString::fromLatin1(nom)); }
    QStringList Rangees()
    {
        QStringList r;
        for (int i = 0; i < Grille()->model()->rowCount(); ++i) {
            QStringList cellules;
            for (int c = 0; c < 3; ++c)
                cellules.append(Cellule(i, c));
            r.append(cellules.join(QLatin1Char('|')));
        }
        return r;
    }
};

QString Prevu(const char* t)
{
    return QString::fromLatin1(t).rightJustified(22);
}
QString Realise(const char* t)
{
    return QString::fromLatin1(t).rightJustified(20);
}
QString Rangee(const char* poste, const QString& prevu, const QString& realise)
{
    return QString::fromUtf8(poste) + QLatin1Char('|') + prevu + QLatin1Char('|') + realise;
}

} // namespace

class TestEtatP : public QObject
{
    Q_OBJECT
private slots:
    void prevuEtRealiseDuMois();
    void moisChoisisParBoutonsEtTouches();
    void unPrevuIllisibleArreteLeCalculUneFois();
    void chaqueOuvertureReprendLesCopies();
    void lesGrandsMontantsSeLisentEnEntier();
    void uneSommeAuDemiSArronditCommeUneSeuleEcriture();
    void grilleGrandieAvecLaFenetre();
    void pdfTotauxDesDepensesEtDesRecettes();
    void detailDUnPoste();
};

// Enter on a category asks for its entries of the month in every account; a total line has
// none of its own.
void TestEtatP::detailDUnPoste()
{
    Fenetre f;
    std::vector<DetailRapport> demandes;
    f.etat.SurDetail([&](const DetailRapport& d) { demandes.push_back(d); });
    QVERIFY(f.Ouvre());
    f.Grille()->setFocus();
    f.Grille()->setCurrentIndex(f.Grille()->model()->index(1, 0));
    QTest::keyClick(f.Grille(), Qt::Key_Return);
    f.Grille()->setCurrentIndex(f.Grille()->model()->index(4, 0));
    QTest::keyClick(f.Grille(), Qt::Key_Return);
    QCOMPARE(demandes.size(), std::size_t{1});
    QVERIFY(demandes[0].comptes.empty());
    QCOMPARE(demandes[0].poste, std::string("loyer"));
    QVERIFY(demandes[0].debut == Periode(1998, 3));
    QCOMPARE(demandes[0].nombreMois, 1);
    QVERIFY(demandes[0].posteSansCasse);
    QVERIFY(f.etat.isVisible());
}

// The printed totals: spending and income apart, whole numbers as in their columns.
void TestEtatP::pdfTotauxDesDepensesEtDesRecettes()
{
    Fenetre f;
    f.previsions.Ecrit(1998, "Salaire", {"", "", "1600"});
    QVERIFY(f.Ouvre());
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("etat.pdf"));
    RemplaceChoixFichier([&](QWidget*, const QString&, const QString&) { return pdf; });
    auto* action = f.etat.findChild<QAction*>(QStringLiteral("actionPdf"));
    QVERIFY(action);
    action->trigger();
    RemplaceChoixFichier({});
    QVERIFY(f.messages.recus.isEmpty());
    QProcess texte;
    texte.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(texte.waitForFinished(30000));
    const QString lu = QString::fromUtf8(texte.readAllStandardOutput()).simplified();
    QVERIFY2(lu.contains(QStringLiteral("loyer 500 450")), qPrintable(lu));
    QVERIFY2(lu.contains(QStringLiteral("Total des dépenses 520 462")), qPrintable(lu));
    QVERIFY2(lu.contains(QStringLiteral("Total des recettes 1600 1500")), qPrintable(lu));
    QVERIFY2(!lu.contains(QLatin1Char(',')), qPrintable(lu));
    QCOMPARE(NomPropose(), QStringLiteral("Previsions-1998-03.pdf"));
}

void TestEtatP::grilleGrandieAvecLaFenetre()
{
    Fenetre f;
    QVERIFY(f.Ouvre());
    VerifieGrilleExtensible(f.etat, QSize(552, 385), f.Grille(), 0);
}

void TestEtatP::prevuEtRealiseDuMois()
{
    Fenetre f;
    QVERIFY(f.Ouvre());
    QCOMPARE(f.etat.windowTitle(), QStringLiteral("Etat des prévisions"));
    QCOMPARE(f.Titre(), QStringLiteral("Mars 1998"));
    QCOMPARE(f.Entete(0), QStringLiteral("Poste"));
    QCOMPARE(f.Entete(1), QStringLiteral("Prévu"));
    QCOMPARE(f.Entete(2), QStringLiteral("Réalisé"));
    QCOMPARE(f.Grille()->columnWidth(0), 233);
    QCOMPARE(f.Grille()->columnWidth(1), 124);
    QCOMPARE(f.Grille()->columnWidth(2), 117);
    QCOMPARE(f.Rangees(), (QStringList{Rangee("auto", Prevu("20"), Realise("12")),
                                       Rangee("loyer", Prevu("500"), Realise("450")),
                                       Rangee("salaire", QString(), Realise("1500")),
                                       Rangee("voyage", QString(), QString()),
                                       // Spending and income apart, under the categories.
                                       Rangee("Total des dépenses", Prevu("520"), Realise("462")),
                                       Rangee("Total des recettes", Prevu("0"), Realise("1500"))}));
    QVERIFY(f.Bouton("boutonFermer")->hasFocus());
    QVERIFY(f.messages.recus.isEmpty());
}

void TestEtatP::moisChoisisParBoutonsEtTouches()
{
    Fenetre f;
    QVERIFY(f.Ouvre());
    // On "Fermer", the Page keys do nothing.
    QTest::keyClick(f.Bouton("boutonFermer"), Qt::Key_PageDown);
    QCOMPARE(f.Titre(), QStringLiteral("Mars 1998"));

    // On the grid they page, and the grid does not move.
    f.Grille()->setFocus();
    f.Grille()->setCurrentIndex(f.Grille()->model()->index(0, 0));
    QTest::keyClick(f.Grille(), Qt::Key_PageDown);
    QCOMPARE(f.Titre(), QStringLiteral("Avril 1998"));
    QCOMPARE(f.Grille()->currentIndex().row(), 0);
    QCOMPARE(
        f.Rangees(),
        (QStringList{Rangee("auto", QString(), QString()), Rangee("loyer", Prevu("500"), QString()),
                     Rangee("salaire", QString(), QString()), Rangee("voyage", QString(), Realise("300")),
                     Rangee("Total des dépenses", Prevu("500"), Realise("300")),
                     Rangee("Total des recettes", Prevu("0"), Realise("0"))}));
    QTest::keyClick(f.Grille(), Qt::Key_PageUp);
    QTest::keyClick(f.Grille(), Qt::Key_PageUp);
    QCOMPARE(f.Titre(), QStringLiteral("Février 1998"));

    // A month button chooses its month of the year shown, and takes the Page keys too.
    QTest::mouseClick(f.Bouton("boutonMois1"), Qt::LeftButton);
    QCOMPARE(f.Titre(), QStringLiteral("Janvier 1998"));
    QTest::keyClick(f.Bouton("boutonMois1"), Qt::Key_PageUp);
    QCOMPARE(f.Titre(), QStringLiteral("Décembre 1997"));
    QTest::mouseClick(f.Fleche("boutonSuivant"), Qt::LeftButton);
    QCOMPARE(f.Titre(), QStringLiteral("Janvier 1998"));
    QTest::mouseClick(f.Bouton("boutonMois3"), Qt::LeftButton);
    QCOMPARE(f.Titre(), QStringLiteral("Mars 1998"));
    QCOMPARE(f.Rangees()[1], Rangee("loyer", Prevu("500"), Realise("450")));
    QTest::mouseClick(f.Bouton("boutonFermer"), Qt::LeftButton);
    QVERIFY(!f.etat.isVisible());
}

void TestEtatP::unPrevuIllisibleArreteLeCalculUneFois()
{
    Fenetre f;
    f.previsions.Ecrit(1998, "Salaire", {"", "", "45O"});
    QVERIFY(f.Ouvre());
    QCOMPARE(f.messages.Textes(), QStringList{QStringLiteral("'45O' n'est pas une valeur entière correcte")});
    QCOMPARE(f.Rangees(), (QStringList{Rangee("auto", Prevu("20"), Realise("12")),
                                       Rangee("loyer", Prevu("500"), Realise("450")), QStringLiteral("||"),
                                       QStringLiteral("||"),
                                       // The totals of the rows computed before the stop.
                                       Rangee("Total des dépenses", Prevu("520"), Realise("462")),
                                       Rangee("Total des recettes", Prevu("0"), Realise("0"))}));
    // The box going away gives the window back its activation, which computes nothing.
    QWidget boite;
    boite.show();
    boite.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&boite));
    f.etat.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.etat));
    QCOMPARE(f.messages.recus.size(), 1);
    QTest::mouseClick(f.Fleche("boutonSuivant"), Qt::LeftButton);
    QCOMPARE(f.messages.recus.size(), 1);
    QCOMPARE(f.Rangees()[3], Rangee("voyage", QString(), Realise("300")));
}

void TestEtatP::chaqueOuvertureReprendLesCopies()
{
    Fenetre f;
    QVERIFY(f.Ouvre());
    QTest::mouseClick(f.Fleche("boutonPrecedent"), Qt::LeftButton);
    f.etat.reject();
    f.previsions.Ecrit(1998, "Voyage", {"", "90"});
    f.postes.Ajoute("Banque");
    QVERIFY(f.Ouvre());
    // The month last shown, with what changed meanwhile.
    QCOMPARE(f.Titre(), QStringLiteral("Février 1998"));
    QCOMPARE(f.Rangees(),
             (QStringList{Rangee("auto", QString(), QString()), Rangee("banque", QString(), QString()),
                          Rangee("loyer", QString(), QString()), Rangee("salaire", QString(), QString()),
                          Rangee("voyage", Prevu("90"), QString()),
                          Rangee("Total des dépenses", Prevu("90"), Realise("0")),
                          Rangee("Total des recettes", Prevu("0"), Realise("0"))}));
}

void TestEtatP::lesGrandsMontantsSeLisentEnEntier()
{
    Fenetre f;
    // The widest planned amount the forecast table takes, and an actual amount of ten digits.
    f.previsions.Ecrit(1998, "Salaire", {"", "", "999999999"});
    f.Rangee("25C", "199803", 2, "Voyage", "1234567890,00", "");
    QVERIFY(f.Ouvre());
    QCOMPARE(f.Cellule(2, 1), Prevu("999999999"));
    QCOMPARE(f.Cellule(3, 2), Realise("1234567890"));
    // Only leading spaces may fall outside the cell, never a digit.
    for (const auto& [rangee, colonne, chiffres] :
         {std::tuple{2, 1, "999999999"}, std::tuple{3, 2, "1234567890"}}) {
        const QString visible = TexteVisible(f.Grille(), rangee, colonne);
        QVERIFY2(visible.endsWith(QString::fromLatin1(chiffres)), qPrintable(visible));
    }
}

void TestEtatP::uneSommeAuDemiSArronditCommeUneSeuleEcriture()
{
    Fenetre f;
    // 249,50 in three entries for Voyage; for Salaire, one entry net of its 1500,00.
    f.Rangee("25C", "199803", 2, "Voyage", "      76,07", "");
    f.Rangee("584", "199803", 1, "Voyage", "      85,02", "");
    f.Rangee("25C", "199803", 3, "Voyage", "      88,41", "");
    f.Rangee("25C", "199803", 4, "Salaire", "    1749,50", "");
    QVERIFY(f.Ouvre());
    QCOMPARE(f.Rangees()[2], Rangee("salaire", QString(), Realise("250")));
    QCOMPARE(f.Rangees()[3], Rangee("voyage", QString(), Realise("250")));
    QVERIFY(TexteVisible(f.Grille(), 3, 2).endsWith(QStringLiteral("250")));
}

QTEST_MAIN(TestEtatP)
#include "forecast_report_window_test.moc"
