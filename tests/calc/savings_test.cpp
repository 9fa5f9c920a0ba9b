/*
 * Pins down what CalculePlacement returns for a savings plan and how LitDuree turns text into
 * months. The placement tests pass their input through Saisie and compare the resulting Calcul:
 * issue, message, rows, rewritten monthly deposit and optional duration. VerifieTableau checks the
 * row count, blank row and totals first, and VerifieNumeros then walks the month rows. The
 * outcomes kept apart are a filled table, a table with no rows, silence, a refusal with a message,
 * and an exception.
 */
#include "calc/savings.h"
#include "common/errors.h"
#include "table_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const Date Mars1998{1998, 3, 15};

SaisiePlacement Saisie(const char* apport, const char* interets, int duree, const char* mensualites)
{
    return {apport, interets, duree, mensualites};
}

} // namespace

// Figures worked out by hand: each month the interest on the capital at its start, then the
// capital plus the deposit and the interest.
TEST(Placement, SavingsTables)
{
    // A rate of 6 means 0.5 % a month: 1000 earns 5,00, giving 1105,00, and then 1105 earns 5,525,
    // shown as 5,53. The starting day is repeated unchanged, hence 30/02/2027 and 31/02/2027 among
    // the expected dates.
    const struct
    {
        const char* nom;
        SaisiePlacement saisie;
        Date aujourdhui;
        const char* mensualite;
        int mois;
        // Row numbers include the blank row, so a 12-month plan has its totals at 14. Only the
        // listed rows are compared cell by cell.
        std::vector<LigneAttendue> lignes;
    } cas[] = {
        {"a year across the year end",
         Saisie("1000", "6", 12, "100"),
         Date{2026, 10, 15},
         "100,00",
         12,
         {
             {1, {"1", "15/11/2026", "1105,00", "5,00", "100,00"}},
             {2, {"2", "15/12/2026", "1210,53", "5,53", "100,00"}},
             {3, {"3", "15/01/2027", "1316,58", "6,05", "100,00"}},
             {4, {"4", "15/02/2027", "1423,16", "6,58", "100,00"}},
             {5, {"5", "15/03/2027", "1530,28", "7,12", "100,00"}},
             {6, {"6", "15/04/2027", "1637,93", "7,65", "100,00"}},
             {7, {"7", "15/05/2027", "1746,12", "8,19", "100,00"}},
             {8, {"8", "15/06/2027", "1854,85", "8,73", "100,00"}},
             {9, {"9", "15/07/2027", "1964,12", "9,27", "100,00"}},
             {10, {"10", "15/08/2027", "2073,94", "9,82", "100,00"}},
             {11, {"11", "15/09/2027", "2184,31", "10,37", "100,00"}},
             {12, {"12", "15/10/2027", "2295,23", "10,92", "100,00"}},
             {14, {"", "Totaux", "2295,23", "95,23", "1200,00"}},
         }},
        {"no deposit, rate of 0",
         Saisie("", "0", 3, "50"),
         Date{2026, 11, 30},
         "50,00",
         3,
         {
             {1, {"1", "30/12/2026", "50,00", "0,00", "50,00"}},
             {2, {"2", "30/01/2027", "100,00", "0,00", "50,00"}},
             {3, {"3", "30/02/2027", "150,00", "0,00", "50,00"}},
             {5, {"", "Totaux", "150,00", "0,00", "150,00"}},
         }},
        {"the 31st",
         Saisie("500", "12", 3, "100"),
         Date{2026, 12, 31},
         "100,00",
         3,
         {
             {1, {"1", "31/01/2027", "605,00", "5,00", "100,00"}},
             {2, {"2", "31/02/2027", "711,05", "6,05", "100,00"}},
             {3, {"3", "31/03/2027", "818,16", "7,11", "100,00"}},
             {5, {"", "Totaux", "818,16", "18,16", "300,00"}},
         }},
        {"the longest plan",
         Saisie("1000", "6", 1200, "100"),
         Mars1998,
         "100,00",
         1200,
         {
             {1, {"1", "15/04/1998", "1105,00", "5,00", "100,00"}},
             {1199, {"1199", "15/02/2098", "8284764,87", "41217,24", "100,00"}},
             {1200, {"1200", "15/03/2098", "8326288,69", "41423,82", "100,00"}},
             {1202, {"", "Totaux", "8326288,69", "8205288,69", "120000,00"}},
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Calcul calcul = CalculePlacement(c.saisie, c.aujourdhui);
        EXPECT_EQ(calcul.mensualite, c.mensualite);
        EXPECT_EQ(calcul.duree, c.mois);
        VerifieTableau(calcul, c.mois + 2, c.lignes);
        // The ASSERTs in VerifieTableau leave only that helper, so without this test
        // VerifieNumeros could index rows that do not exist. The flag covers the whole test: after
        // one fatal failure the later cases skip the numbering check too.
        if (!testing::Test::HasFatalFailure())
            VerifieNumeros(calcul, c.mois);
    }
}

// With a duration below zero no month is computed, and the capital of 1000 does not reach the
// totals. Row 1 is the blank one, row 2 the totals.
TEST(Placement, NegativeDurationGivesOnlyZeroTotals)
{
    const Calcul c = CalculePlacement(Saisie("1000", "6", -3, "100"), Mars1998);
    VerifieTableau(c, 2, {{2, {"", "Totaux", "0,00", "0,00", "0,00"}}});
    EXPECT_EQ(c.mensualite, "100,00");
    EXPECT_EQ(c.duree, std::nullopt);
}

TEST(Placement, NoDepositClearsTheTable)
{
    for (const char* mensualites : {"", "0", "-5"}) {
        SCOPED_TRACE(mensualites);
        const Calcul c = CalculePlacement(Saisie("1000", "6", 12, mensualites), Mars1998);
        // The issue is still Tableau, not Rien: a table without rows makes the window clear its
        // grid, where Rien leaves the old one in place.
        EXPECT_EQ(c.issue, Calcul::Tableau);
        EXPECT_EQ(c.mensualite, *mensualites == '-' ? "-5,00" : "0,00");
        EXPECT_TRUE(c.lignes.empty());
        EXPECT_EQ(c.duree, std::nullopt);
    }
}

TEST(Placement, SilencesAndRefusals)
{
    const struct
    {
        const char* nom;
        // A lone comma raises an error when it is read as an amount, so the zero-duration case
        // shows that the months are checked before the deposit.
        SaisiePlacement saisie;
        Calcul::Issue issue;
        std::string message;
    } cas[] = {
        {"no rate", Saisie("1000", "", 12, "100"), Calcul::Rien, ""},
        {"duration of 0, the deposit not even read", Saisie("1000", "6", 0, ","), Calcul::Rien, ""},
        {"duration above 1200", Saisie("1000", "6", 1201, "100"), Calcul::Refus,
         "La dur\xE9"
         "e ne peut d\xE9passer 1200 mois"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Calcul calcul = CalculePlacement(c.saisie, Mars1998);
        EXPECT_EQ(calcul.issue, c.issue);
        EXPECT_EQ(calcul.message, c.message);
        EXPECT_TRUE(calcul.lignes.empty());
        EXPECT_EQ(calcul.mensualite, "");
    }
}

TEST(Placement, ErrorsStopTheCalculation)
{
    // The first case leaves the rate empty, which by itself would end in silence, so the error
    // proves the capital is read first. 1e308 plus 1e308 passes the largest double, about 1.8e308.
    // A yearly 1000 % multiplies the capital by about 1.83 a month and overflows only after more
    // than 1100 months.
    const struct
    {
        const char* nom;
        SaisiePlacement saisie;
        std::string message;
    } cas[] = {
        {"bad deposit read before the rate", Saisie(",", "", 12, "100"),
         "',' n'est pas une valeur flottante correcte"},
        {"two commas in the rate", Saisie("", "1,,2", 12, "100"),
         "'1,,2' n'est pas une valeur flottante correcte"},
        {"pasted letter in the monthly deposit", Saisie("", "6", 12, "a"),
         "'a' n'est pas une valeur flottante correcte"},
        {"capital overflowing", Saisie("1e308", "6", 12, "1e308"), "Calcul impossible"},
        {"interest overflowing late", Saisie("100", "1000", 1200, "100"), "Calcul impossible"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            CalculePlacement(c.saisie, Mars1998);
            ADD_FAILURE() << "computed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(Duree, ReadsWholeNumbersElseZero)
{
    const struct
    {
        // 2147483647 is the largest int, so the next number up no longer fits and gives 0, like
        // text that is not a whole number.
        const char* texte;
        int duree;
    } cas[] = {{"24", 24}, {"-3", -3}, {"2147483647", 2147483647}, {"", 0}, {"-", 0}, {"2147483648", 0},
               {"12a", 0}, {"1,5", 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(LitDuree(c.texte), c.duree);
    }
}
