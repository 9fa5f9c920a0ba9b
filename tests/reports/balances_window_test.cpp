#include "report_helpers.h"

#include "reports/balances_window.h"
#include "support/form_layout.h"
#include "support/scripted.h"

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
};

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
