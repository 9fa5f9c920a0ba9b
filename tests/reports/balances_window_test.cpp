#include "report_helpers.h"

#include "ledger/balances.h"
#include "reports/balances_window.h"
#include "support/form_layout.h"
#include "support/scripted.h"
#include "tables/accounts.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

class TestSoldes : public QObject
{
    Q_OBJECT

    static QStringList Affiche(TSoldes& s)
    {
        return Grille(s.findChild<QTableView*>(QStringLiteral("grilleRapport")));
    }
    static std::string Item(const std::string& nom, const std::string& solde) { return nom + '\0' + solde; }

private slots:
    void rangeesRemplaceesAChaqueInit();
    void entreeNeFermePasEchapFerme();
    void grilleGrandieAvecLaFenetre();
    void soldesAuJourChoisi();
};

// Beside the balances of every entry, those on a day: today at first, the entries dated
// after it left out, and the day chosen by the keyboard.
void TestSoldes::soldesAuJourChoisi()
{
    HorlogeFixe horloge; // 15/03/1998
    Ecritures store;
    AjouteRangee(store, "Banque", 1998, 3, "000", {"10/03/1998", "Loyer", "", "     100,00", "", ""});
    AjouteRangee(store, "Banque", 1998, 3, "001", {"20/03/1998", "Salaire", "", "", "     500,00", ""});
    AjouteRangee(store, "Livret", 1998, 4, "000", {"02/04/1998", "Loyer", "", "      10,00", "", ""});
    Comptes comptes;
    comptes.Ajoute("Banque", "1000,00");
    comptes.Ajoute("Livret", "-50,00");
    std::vector<std::string> soldes = comptes.Lignes();
    Soldes(soldes, store);
    TSoldes s(horloge);
    s.AuJour(store, comptes);
    s.Init(soldes);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    auto ligne = [](const char* compte, const char* debit, const char* credit, const char* jour) {
        auto cellule = [](const char* t) { return *t ? Droite(QString::fromLatin1(t), 12) : QString(); };
        return QStringList{QString::fromLatin1(compte), cellule(debit), cellule(credit), cellule(jour)}.join(
            QLatin1Char('|'));
    };
    QCOMPARE(Affiche(s),
             (QStringList{QStringLiteral("Compte|    Débit|    Crédit|Au 15/03/1998"),
                          ligne("Banque", "", "1400,00", "900,00"), ligne("Livret", "-60,00", "", "-50,00"),
                          ligne("Patrimoine", "", "1340,00", "850,00")}));
    // The day's column is shown whole beside the others.
    auto* grille = s.findChild<QTableView*>(QStringLiteral("grilleRapport"));
    QVERIFY(grille->columnViewportPosition(3) + grille->columnWidth(3) <= grille->viewport()->width());
    QVERIFY(grille->columnWidth(3) >
            grille->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Au 15/03/1998")));

    auto* jour = s.findChild<QDateEdit*>(QStringLiteral("jourSoldes"));
    QVERIFY(jour);
    jour->setFocus();
    jour->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(jour, Qt::Key_Up);
    QCOMPARE(Affiche(s),
             (QStringList{QStringLiteral("Compte|    Débit|    Crédit|Au 15/04/1998"),
                          ligne("Banque", "", "1400,00", "1400,00"), ligne("Livret", "-60,00", "", "-60,00"),
                          ligne("Patrimoine", "", "1340,00", "1340,00")}));
    // The next opening starts on today again.
    s.Init(soldes);
    QCOMPARE(jour->date(), QDate(1998, 3, 15));
    QCOMPARE(Affiche(s).value(1), ligne("Banque", "", "1400,00", "900,00"));
}

void TestSoldes::grilleGrandieAvecLaFenetre()
{
    HorlogeFixe horloge;
    TSoldes s(horloge);
    s.Init({Item("Banque", "-1234567,00")});
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    VerifieGrilleExtensible(s, QSize(509, 268), s.findChild<QTableView*>(QStringLiteral("grilleRapport")), 0);
}

void TestSoldes::rangeesRemplaceesAChaqueInit()
{
    HorlogeFixe horloge;
    TSoldes s(horloge);
    std::vector<std::string> liste;
    for (int i = 0; i < 70; ++i)
        liste.push_back(Item("compte " + std::to_string(i), std::to_string(i) + ",00"));
    liste.push_back(Item("Banque", "-9,50"));
    s.Init(liste);
    // Every account gets a row, beyond the 63 of a fixed grid.
    QStringList g = Affiche(s);
    QCOMPARE(g.size(), 73);
    QCOMPARE(g[0], QStringLiteral("Compte|    Débit|    Crédit"));
    QCOMPARE(g[70], QStringLiteral("compte 69||") + Droite(QStringLiteral("69,00"), 12));
    QCOMPARE(g[71], QStringLiteral("Banque|") + Droite(QStringLiteral("-9,50"), 12) + QStringLiteral("|"));
    // Under the accounts, their net total: 0 + 1 + ... + 69 - 9,50.
    QCOMPARE(g[72], QStringLiteral("Patrimoine||") + Droite(QStringLiteral("2405,50"), 12));

    horloge.date = {2001, 12, 31};
    s.Init({Item("Caisse d'\xE9pargne", "0,00")});
    QCOMPARE(s.findChild<QLabel*>(QStringLiteral("titre"))->text(), QStringLiteral("Soldes au 31/12/2001"));
    QCOMPARE(Affiche(s),
             QStringList({QStringLiteral("Compte|    Débit|    Crédit"),
                          QStringLiteral("Caisse d'épargne||") + Droite(QStringLiteral("0,00"), 12),
                          QStringLiteral("Patrimoine||") + Droite(QStringLiteral("0,00"), 12)}));
    s.Init({});
    QCOMPARE(Affiche(s).size(), 1);
}

void TestSoldes::entreeNeFermePasEchapFerme()
{
    HorlogeFixe horloge;
    TSoldes s(horloge);
    s.Init({Item("Banque", "1,00")});
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    auto* fermer = s.findChild<QPushButton*>(QStringLiteral("boutonFermer"));
    QCOMPARE(s.focusWidget(), fermer);
    QTest::keyClick(fermer, Qt::Key_Return);
    QTest::keyClick(fermer, Qt::Key_Enter);
    QVERIFY(s.isVisible());
    QTest::keyClick(fermer, Qt::Key_Escape);
    QVERIFY(!s.isVisible());
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QTest::mouseClick(fermer, Qt::LeftButton);
    QVERIFY(!s.isVisible());
}

QTEST_MAIN(TestSoldes)
#include "balances_window_test.moc"
