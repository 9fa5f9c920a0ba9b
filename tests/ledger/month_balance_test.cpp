#include "common/amount.h"
#include "common/errors.h"
#include "common/text.h"
#include "ledger/balances.h"
#include "ledger/budget.h"
#include "undo/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Pointe(1, MarquePointage);

// A stored row of six lines, as a write-back makes it.
void Rangee(Ecritures& store, const std::string& code, int annee, int mois, int rangee,
            const std::string& date, const std::string& depense, const std::string& recette,
            const std::string& marque = {})
{
    const std::string cle = CleMois(code, annee, mois) + NumeroRangee(rangee);
    const std::string cellules[] = {date, "Poste", "desc", depense, recette, marque};
    for (int c = 0; c < 6; ++c)
        store.Ajoute(cle + static_cast<char>('0' + c) + cellules[c]);
}

// Banque (code 25C) from January to April 2027: spent, received, pointed or not, a pending
// posting, another account's row, and an amount that does not read.
struct SoldesDuMoisAffiche : ::testing::Test
{
    Budget budget{2027, 2};
    void SetUp() override
    {
        Ecritures& s = budget.Registre();
        Rangee(s, "25C", 2027, 1, 0, "05/01/2027", "         100,00", "", Pointe);
        Rangee(s, "25C", 2027, 1, 1, "20/01/2027", "", "        2000,00", Pointe);
        Rangee(s, "25C", 2027, 1, 2, "25/01/2027", "          12,34", "");
        Rangee(s, "25C", 2027, 2, 0, "03/02/2027", "          50,00", "", Pointe);
        Rangee(s, "25C", 2027, 2, 1, "10/02/2027", "abc", "", Pointe); // skipped, as in every balance
        Rangee(s, "25C", 2027, 3, 0, "01/03/2027", "          40,00", "");
        Rangee(s, "25C", 2027, 4, 0, "15/04/2027", "", "          10,00", Pointe);
        Rangee(s, "584", 2027, 1, 0, "05/01/2027", "         999,00", "", Pointe);
        // A pending posting of February: five lines, never pointed.
        for (int c = 0; c < 5; ++c)
            s.Ajoute(CleMois("25C", 2027, 2) + "999" + static_cast<char>('0' + c) +
                     (c == 0   ? "28/02/2027"
                      : c == 3 ? "7,5"
                               : ""));
        budget.SetCompte("Banque", true);
    }
};

} // namespace

TEST(SoldeOuverture, TheFirstLineOfTheNameItsBalanceRead)
{
    const std::vector<std::string> comptes = {"Banque\xA0\xA0\xA0"
                                              "1000,50",
                                              "Livret\xA0"
                                              "abc",
                                              "Banque\xA0"
                                              "3,00",
                                              "Seul"};
    EXPECT_EQ(SoldeOuverture(comptes, "Banque"), 1000.5);
    EXPECT_EQ(SoldeOuverture(comptes, "Livret"), std::nullopt);
    EXPECT_EQ(SoldeOuverture(comptes, "Seul"), std::nullopt); // no balance at all
    EXPECT_EQ(SoldeOuverture(comptes, "Autre"), std::nullopt);
}

TEST_F(SoldesDuMoisAffiche, MonthEndCountsEveryMonthUpToItPointedEveryPointedRow)
{
    // 1000 - 100 + 2000 - 12,34 (January) - 50 - 7,50 (February, the posting included).
    const SoldesMois fevrier = budget.SoldesDuMois(1000);
    EXPECT_DOUBLE_EQ(fevrier.fin, 2830.16);
    // Pointed: -100 + 2000 - 50 + 10 (April, later months too); never the other account's.
    EXPECT_DOUBLE_EQ(fevrier.pointe, 2860);
    budget.AllerA(2027, 1);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).fin, 1887.66);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).pointe, 1860);
    budget.AllerA(2026, 12);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(-5).fin, -5);
    budget.AllerA(2027, 4);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).fin, 1800.16);
}

TEST_F(SoldesDuMoisAffiche, ThePointedBalanceOfAStatementKeepsTheRowsDatedUpToIt)
{
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0, 20270119).pointe, -100);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0, 20270120).pointe, 1900);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0, 20270331).pointe, 1850);
}

TEST_F(SoldesDuMoisAffiche, TheMonthOnScreenCountsAsItStandsThere)
{
    Mois& m = budget.MoisAffiche();
    ASSERT_EQ(m.NbLignes(), 3); // two stored rows and the posting
    ASSERT_TRUE(m.Valide({"27/02/2027", "Poste", "ajout", "", "100"}));
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).fin, 1930.16);
    m.SetPointage(true);
    m.Marque(ColPointage, 0); // the 03/02 row unmarked
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).pointe, 1910);
    ASSERT_EQ(m.Cellule(ColDescription, 2), "ajout"); // sorted by day: 03, 10, 27, 28
    m.Marque(ColPointage, 2);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).pointe, 2010);
    m.Supprime(3);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).fin, 1937.66); // the posting's 7,50 no longer spent
}

TEST_F(SoldesDuMoisAffiche, OnePassOverTheStorePerChangeOfTheStoreOrOfAccount)
{
    budget.SoldesDuMois(0);
    const int passes = budget.PassesSoldes();
    budget.AllerA(2027, 3); // nothing written back: the store is the same
    budget.SoldesDuMois(0);
    budget.MoisAffiche().SetPointage(true);
    budget.MoisAffiche().Marque(ColPointage, 0);
    budget.SoldesDuMois(0); // a mark on screen reads the grid, not the store
    EXPECT_EQ(budget.PassesSoldes(), passes);
    budget.AllerA(2027, 4); // March written back: that month alone is read again
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).pointe, 1820);
    EXPECT_EQ(budget.PassesSoldes(), passes);
    // What a fresh pass finds, month by month.
    MouvementsCompte frais;
    for (int mois = 1; mois <= 4; ++mois) {
        const auto a = CalculeSoldes(frais.Pour(budget.Registre(), "25C"), 2027, mois, 0, nullptr);
        budget.AllerA(2027, mois);
        EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).fin, a.fin) << mois;
        EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).pointe, a.pointe) << mois;
    }
    // Any other change of the store is read again whole.
    Rangee(budget.Registre(), "25C", 2026, 12, 0, "01/12/2026", "", "           5,00", Pointe);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).pointe, 1825);
    EXPECT_EQ(budget.PassesSoldes(), passes + 1);
    budget.SetCompte("Compte courant", true);
    EXPECT_DOUBLE_EQ(budget.SoldesDuMois(0).pointe, -999);
    EXPECT_EQ(budget.PassesSoldes(), passes + 2);
}

TEST(EcartReleve, ToTheCentZeroWhenReconciled)
{
    EXPECT_DOUBLE_EQ(EcartReleve(1234.56, 1200), 34.56);
    EXPECT_DOUBLE_EQ(EcartReleve(-10, 5.25), -15.25);
    EXPECT_TRUE(ReleveRapproche(0.1 + 0.2, 0.3));
    EXPECT_FALSE(ReleveRapproche(100, 99.99));
    EXPECT_TRUE(ReleveRapproche(-0.004, 0));
}

namespace {

struct Classement : ::testing::Test
{
    Budget budget{2027, 1};
    PileAnnulation pile;
    void SetUp() override
    {
        budget.SetCompte("Banque", true);
        budget.Suit(&pile);
    }
    std::vector<std::string> Descriptions() const
    {
        std::vector<std::string> r;
        for (int i = 0; i < budget.MoisAffiche().NbLignes(); ++i)
            r.push_back(budget.MoisAffiche().Cellule(ColDescription, i));
        return r;
    }
};

} // namespace

TEST_F(Classement, AnotherMonthsDateIsOnlyForACalendarDateElsewhere)
{
    EXPECT_EQ(budget.AutreMois("15/03/2027"), (std::pair{2027, 3}));
    EXPECT_EQ(budget.AutreMois("15/01/2026"), (std::pair{2026, 1}));
    EXPECT_EQ(budget.AutreMois("31/01/2027"), std::nullopt);
    EXPECT_EQ(budget.AutreMois("31/02/2027"), std::nullopt); // no such day: refused elsewhere
    EXPECT_EQ(budget.AutreMois("  /  /    "), std::nullopt);
}

TEST_F(Classement, TheEntryGoesToItsMonthWhichIsShownAndOneUndoTakesItBack)
{
    ASSERT_TRUE(budget.Valide({"05/01/2027", "Poste", "janvier", "10", ""}));
    budget.ClasseDansSonMois({"15/03/2027", "Poste", "mars", "12.5", ""});
    EXPECT_EQ(budget.MoisAffiche().NumeroMois(), 3);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"mars"}));
    EXPECT_EQ(budget.MoisAffiche().Cellule(ColDepenses, 0), "          12,50");
    budget.AllerA(2027, 1);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"janvier"}));
    budget.AllerA(2027, 3);

    ASSERT_TRUE(pile.Annule());
    budget.AllerA(2027, 3);
    EXPECT_TRUE(Descriptions().empty());
    budget.AllerA(2027, 1);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"janvier"}));
    ASSERT_TRUE(pile.Retablit());
    budget.AllerA(2027, 3);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"mars"}));
}

TEST_F(Classement, ACorrectionLeavesItsRowAndKeepsItsMark)
{
    ASSERT_TRUE(budget.Valide({"05/01/2027", "Poste", "a", "10", ""}));
    ASSERT_TRUE(budget.Valide({"06/01/2027", "Poste", "b", "20", ""}));
    budget.MoisAffiche().SetPointage(true);
    budget.MoisAffiche().Marque(ColPointage, 1);
    ASSERT_TRUE(budget.MoisAffiche().Corrige(1));
    budget.ClasseDansSonMois({"02/02/2027", "Poste", "b", "20", ""});
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(budget.MoisAffiche().Cellule(ColPointage, 0), Pointe);
    EXPECT_FALSE(budget.MoisAffiche().EnModif());
    budget.AllerA(2027, 1);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"a"}));
}

TEST_F(Classement, ARefusalThereChangesNothingHere)
{
    ASSERT_TRUE(budget.Valide({"05/01/2027", "Poste", "a", "10", ""}));
    const auto avant = budget.MoisAffiche().Cliche();
    EXPECT_THROW(budget.ClasseDansSonMois({"15/03/2027", "Poste", "x", "1.2.3", ""}), ErreurConversion);
    budget.AllerA(2027, 3);
    for (int i = 0; i < NbRangees; ++i)
        ASSERT_TRUE(budget.MoisAffiche().Valide({"01/03/2027", "Poste", "plein", "1", ""}));
    budget.AllerA(2027, 1);
    const auto janvier = budget.MoisAffiche().Cliche();
    EXPECT_THROW(budget.ClasseDansSonMois({"15/03/2027", "Poste", "x", "1", ""}), std::runtime_error);
    EXPECT_EQ(budget.MoisAffiche().Cliche(), janvier);
    EXPECT_EQ(avant.cellules, janvier.cellules);
}
