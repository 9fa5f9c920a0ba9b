#include "common/errors.h"
#include "ledger/balances.h"
#include "ledger/budget.h"
#include "ledger/month.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Saisies : ::testing::Test
{
    Mois mois{1998, 3};
    void SetUp() override { mois.SetNomCompte("Banque"); }

    void Entre(const std::string& date, const std::string& description, const std::string& depense = "1",
               const std::string& recette = "")
    {
        ASSERT_TRUE(mois.Valide({date, "Poste", description, depense, recette}));
    }
    std::vector<std::string> Descriptions() const
    {
        std::vector<std::string> r;
        for (int i = 0; i < mois.NbLignes(); ++i)
            r.push_back(mois.Cellule(ColDescription, i));
        return r;
    }
};

} // namespace

TEST_F(Saisies, ValidationFormatsTheAmountsAndAddsARow)
{
    ASSERT_TRUE(mois.Valide({"05/03/1998", "loyer", "mars", "12.5", "3,1"}));
    EXPECT_EQ(mois.NbLignes(), 1);
    EXPECT_EQ(mois.Cellule(ColDepenses, 0), "          12,50");
    EXPECT_EQ(mois.Cellule(ColRecettes, 0), "           3,10");
    EXPECT_EQ(mois.Cellule(ColPoste, 0), "loyer");
    EXPECT_TRUE(mois.MoisModifie());
    // No digit lost when the amount does not fit the padded width.
    Entre("06/03/1998", "gros", "12345678901234,5");
    EXPECT_EQ(mois.Cellule(ColDepenses, 1), "12345678901234,50");
    // Fifteen digits are kept as typed; rounding to the cent is no alteration.
    Entre("07/03/1998", "gros", "1234567890123,45");
    EXPECT_EQ(mois.Cellule(ColDepenses, 2), "1234567890123,45");
    Entre("08/03/1998", "rond", "2,675");
    EXPECT_EQ(mois.Cellule(ColDepenses, 3), "           2,68");
}

TEST_F(Saisies, RefusedValidationsWriteNothing)
{
    EXPECT_FALSE(mois.Valide({"05/03/1998", "P", "", "", ""}));
    EXPECT_FALSE(mois.MoisModifie());
    try {
        mois.Valide({"05/03/1998", "P", "", "1.234.5", ""});
        ADD_FAILURE();
    } catch (const ErreurConversion& e) {
        EXPECT_STREQ(e.what(), "'1,234.5' n'est pas une valeur flottante correcte");
    }
    EXPECT_THROW(mois.Valide({"05/03/1998", "P", "", "1", "x"}), ErreurConversion);
    // An amount a double cannot keep is refused, never stored altered.
    for (const char* trop :
         {"99999999999999999", "1234567890123456,78", "123456789012345678e2", "-1234567890123456,7"}) {
        SCOPED_TRACE(trop);
        try {
            mois.Valide({"05/03/1998", "P", "", trop, ""});
            ADD_FAILURE();
        } catch (const ErreurConversion& e) {
            EXPECT_EQ(e.what(),
                      "Le montant " + std::string(trop) +
                          " a trop de chiffres pour \xEAtre enregistr\xE9 tel quel : 15 chiffres au plus.");
        }
    }
    EXPECT_EQ(mois.NbLignes(), 0);
    EXPECT_EQ(mois.Cellule(ColDate, 0), "");
    EXPECT_FALSE(mois.MoisModifie());
}

TEST_F(Saisies, AFullMonthRefusesAnotherEntry)
{
    for (int i = 0; i < NbRangees; ++i)
        Entre("01/03/1998", "r");
    EXPECT_THROW(mois.Valide({"01/03/1998", "P", "", "1", ""}), std::runtime_error);
    EXPECT_EQ(mois.NbLignes(), NbRangees);
    // A correction still has its row.
    ASSERT_TRUE(mois.Corrige(3));
    Entre("02/03/1998", "corrige");
    EXPECT_EQ(mois.Cellule(ColDescription, NbRangees - 1), "corrige");
}

TEST_F(Saisies, SortByDayIsTheSwapSortNotAStableOne)
{
    Entre("03/03/1998", "A");
    Entre("10/03/1998", "10");
    Entre("03/03/1998", "B");
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"A", "B", "10"}));

    Saisies::TearDown();
    mois = Mois(1998, 3);
    Entre("03/03/1998", "A");
    Entre("03/03/1998", "B");
    Entre("01/03/1998", "01");
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"01", "B", "A"}));
}

TEST_F(Saisies, ACorrectionReplacesItsRowAndKeepsTheMark)
{
    Entre("05/03/1998", "avant", "10");
    mois.SetPointage(true);
    mois.Marque(ColPointage, 0);
    const auto saisie = mois.Corrige(0);
    ASSERT_TRUE(saisie);
    EXPECT_EQ(*saisie, (Saisie{"05/03/1998", "Poste", "avant", "10,00", ""}));
    EXPECT_TRUE(mois.EnModif());
    Entre("06/03/1998", "apres", "11");
    EXPECT_FALSE(mois.EnModif());
    EXPECT_EQ(mois.NbLignes(), 1);
    EXPECT_EQ(mois.Cellule(ColDescription, 0), "apres");
    EXPECT_EQ(mois.Cellule(ColPointage, 0), "\xD7");
    EXPECT_FALSE(mois.Corrige(1)); // nothing to correct below the entries
    EXPECT_FALSE(mois.EnModif());
}

TEST_F(Saisies, ACorrectionGivenBackAsOfferedKeepsTheRowsOwnAmounts)
{
    // Amounts from a file written elsewhere: unpadded, or not even a number.
    struct Cas
    {
        std::string stocke, rendu, ecrit;
    };
    const Cas cas[] = {
        {"500", "500", "500"},
        {"  12,5", "12,5", "  12,5"},
        {"douze", "douze", "douze"},
        {"500", "600", "         600,00"},
        {"  12,5", "12,50", "          12,50"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.stocke + " -> " + c.rendu);
        Ecritures store;
        store.Ajoute("25C1998030000"
                     "05/03/1998");
        store.Ajoute("25C1998030003" + c.stocke);
        mois.LitMois(store);
        const auto offerte = mois.Corrige(0);
        ASSERT_TRUE(offerte);
        Saisie s = *offerte;
        s.depense = c.rendu;
        ASSERT_TRUE(mois.Valide(s));
        EXPECT_EQ(mois.Cellule(ColDepenses, 0), c.ecrit);
        // Not in a correction, the same text is the user's and takes the ledger's form.
        if (c.ecrit == c.stocke && c.rendu != "douze") {
            s.date = "06/03/1998";
            ASSERT_TRUE(mois.Valide(s));
            EXPECT_NE(mois.Cellule(ColDepenses, 1), c.stocke);
        }
    }
}

TEST_F(Saisies, ACorrectionGoesOnAfterTheMonthIsReadAgain)
{
    Budget budget(1998, 3);
    budget.SetCompte("Banque", true);
    auto& m = budget.MoisAffiche();
    ASSERT_TRUE(m.Valide({"05/03/1998", "P", "a", "1", ""}));
    ASSERT_TRUE(m.Valide({"06/03/1998", "P", "b", "2", ""}));
    ASSERT_TRUE(m.Corrige(1));
    budget.RelitMois();
    EXPECT_TRUE(m.EnModif());
    EXPECT_EQ(m.LigneModif(), 1);
    ASSERT_TRUE(m.Valide({"06/03/1998", "P", "b", "3", ""}));
    EXPECT_EQ(m.NbLignes(), 2);
    EXPECT_EQ(m.Cellule(ColDepenses, 1), "           3,00");

    // The row it was correcting now stands elsewhere: the correction follows it; gone, it ends.
    ASSERT_TRUE(m.Corrige(1));
    const auto avant = m.Cellules(1);
    m.ReprendCorrection(0, avant);
    EXPECT_EQ(m.LigneModif(), 1);
    budget.LitMois();
    auto autre = avant;
    autre[ColDescription] = "c";
    m.ReprendCorrection(1, autre);
    EXPECT_FALSE(m.EnModif());
}

TEST_F(Saisies, DeletingShiftsRowsUpAndKeepsACorrectionOnItsRow)
{
    Entre("01/03/1998", "a");
    Entre("02/03/1998", "b");
    Entre("03/03/1998", "c");
    ASSERT_TRUE(mois.Corrige(2));
    EXPECT_FALSE(mois.Supprime(0));
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(mois.LigneModif(), 1); // still "c"
    EXPECT_TRUE(mois.Supprime(1));   // the row being corrected: the correction ends
    EXPECT_FALSE(mois.EnModif());
    EXPECT_TRUE(mois.Supprime(0) == false && mois.NbLignes() == 0);
    EXPECT_EQ(mois.Cellule(ColDate, 0), "");
}

TEST_F(Saisies, TotalsCoverEveryRow)
{
    auto [vide1, vide2] = mois.Total();
    EXPECT_EQ(vide1, "           0,00");
    EXPECT_EQ(vide2, "           0,00");
    Entre("01/03/1998", "a", "10");
    Entre("02/03/1998", "b", "2,5", "100");
    auto [depenses, recettes] = mois.Total();
    EXPECT_EQ(depenses, "          12,50");
    EXPECT_EQ(recettes, "         100,00");
}

TEST_F(Saisies, MarksToggleOnlyInColumnFiveWithTheModeOn)
{
    Entre("01/03/1998", "a");
    mois.SetPointage(true);
    mois.Marque(ColDescription, 0);
    EXPECT_EQ(mois.Cellule(ColPointage, 0), "");
    mois.Marque(ColPointage, 0);
    EXPECT_EQ(mois.Cellule(ColPointage, 0), "\xD7");
    mois.Marque(ColPointage, 0);
    EXPECT_EQ(mois.Cellule(ColPointage, 0), "");
}

TEST(Navigation, MonthsWrapAroundTheYearWritingBackFirst)
{
    Budget budget(1998, 12);
    budget.SetCompte("Banque", true);
    budget.MoisAffiche().Valide({"24/12/1998", "P", "", "5", ""});
    budget.MoisSuivant();
    EXPECT_EQ(budget.MoisAffiche().Titre(), "Banque - Janvier 1999");
    EXPECT_EQ(budget.MoisAffiche().NbLignes(), 0);
    budget.MoisPrecedent();
    EXPECT_EQ(budget.MoisAffiche().Titre(), "Banque - D\xE9"
                                            "cembre 1998");
    EXPECT_EQ(budget.MoisAffiche().Cellule(ColDate, 0), "24/12/1998");
    EXPECT_TRUE(budget.Modifie());

    // Changing account writes back too; an account that cannot be kept leaves things as they are.
    budget.SetCompte("Caisse", true);
    EXPECT_EQ(budget.MoisAffiche().Titre(), "Caisse - D\xE9"
                                            "cembre 1998");
    EXPECT_THROW(budget.SetCompte(std::string(17, '\xFF'), true), std::runtime_error);
    EXPECT_EQ(budget.MoisAffiche().NomCompte(), "Caisse");
}

TEST(Soldes, OpeningBalanceMinusSpentPlusReceivedOverEveryMonth)
{
    Budget budget(1998, 1);
    budget.SetCompte("Banque", true);
    budget.MoisAffiche().Valide({"10/01/1998", "P", "", "250", "50"});
    budget.MoisSuivant();
    budget.MoisAffiche().Valide({"10/02/1998", "P", "", "100", ""});
    budget.EcritMois();
    budget.SetCompte("Caisse", true);
    budget.MoisAffiche().Valide({"10/02/1998", "P", "", "9999", ""});
    budget.EcritMois();

    std::vector<std::string> comptes{"Banque\xA0\xA0\xA0"
                                     "1000,00",
                                     "Caisse\xA0"
                                     "0"};
    budget.Soldes(comptes);
    EXPECT_EQ(comptes[0], std::string("Banque") + '\0' + "700,00");
    EXPECT_EQ(comptes[1], std::string("Caisse") + '\0' + "-9999,00");

    // A pending posting counts before its month is shown; a bad amount line is skipped.
    budget.Registre().Ajoute("25C1998059993"
                             "40,00");
    budget.Registre().Ajoute("25C1998059994"
                             "n'importe");
    std::vector<std::string> banque{"Banque\xA0"
                                    "1000,00"};
    budget.Soldes(banque);
    EXPECT_EQ(banque[0], std::string("Banque") + '\0' + "660,00");

    std::vector<std::string> mauvais{"Banque\xA0"
                                     "1,0,0",
                                     "Caisse\xA0"
                                     "0"};
    const auto avant = mauvais;
    EXPECT_THROW(budget.Soldes(mauvais), ErreurConversion);
    EXPECT_EQ(mauvais, avant);
}
