/*
 * Checks the loan calculation by itself, without a window: text as typed goes in with a fixed
 * date, and the payment, the duration and the monthly rows that come back are compared with
 * expected values. Three outcomes are kept apart: a table, a refusal (silent or with a message)
 * returned as a result, and an exception for input that cannot be read or computed. The cases are
 * entries of local arrays run by a loop, so a new case needs only a new entry.
 */
#include "calc/loan.h"
#include "common/errors.h"
#include "table_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Year, month, day. A fixed date keeps the rows independent of the clock.
const Date Mars1998{1998, 3, 15};

// Takes the values in the order of the fields they fill; three are strings, so two exchanged
// arguments would still compile. An empty `mensualites` has the payment worked out from the
// duration.
SaisieEmprunt Saisie(const char* montant, const char* interets, int duree, const char* mensualites)
{
    return {montant, interets, duree, mensualites};
}

} // namespace

// Figures worked out by hand: i = R / 1200, payment C i / (1 - (1 + i)^-n), each month
// interest on the balance at its start, the last month clearing the balance once it is below
// the payment.
TEST(Emprunt, AmortisationTables)
{
    // The cases fix when a table ends. A payment of 1000 on 1000 at 12 % is a regular month: it
    // repays 990,00 and leaves 10,00 for a second one. A rest of 0,50, 0,66 or exactly 0,70 after
    // a regular month ends the table unpaid, while 3,50 gets one more month. At 292 months the
    // table stops with 98099,83 still owed.
    const struct
    {
        const char* nom;
        SaisieEmprunt saisie;
        // The first row is dated one month after this. The day number is carried along unchanged
        // while the month wraps into the next year: 31/10/2026 gives 31/11/2026, 31/12/2026, then
        // 31/01/2027.
        Date aujourdhui;
        // The payment as shown afterwards, with two decimals: a typed 90 becomes 90,00. The rows
        // use the unrounded figures: in the first case 9629,2653 less 374,4421 gives 9254,82,
        // where the rounded cells would give 9254,83.
        const char* mensualite;
        // The number of months in the table, which replaces the duration typed: 24 typed with a
        // payment of 90 on 1000 comes back as 12.
        int mois;
        // Each entry is a line number and its five cells: month, date, capital, interest, balance.
        // The last cell of the totals is capital plus interest, not a balance: 10000,00 + 1297,63
        // = 11297,63. Long tables list only some of their lines.
        std::vector<LigneAttendue> lignes;
    } cas[] = {
        {"payment from the duration",
         Saisie("10000", "12", 24, ""),
         Mars1998,
         "470,73",
         24,
         {
             {1, {"1", "15/04/1998", "370,73", "100,00", "9629,27"}},
             {2, {"2", "15/05/1998", "374,44", "96,29", "9254,82"}},
             {3, {"3", "15/06/1998", "378,19", "92,55", "8876,64"}},
             {4, {"4", "15/07/1998", "381,97", "88,77", "8494,67"}},
             {5, {"5", "15/08/1998", "385,79", "84,95", "8108,88"}},
             {6, {"6", "15/09/1998", "389,65", "81,09", "7719,23"}},
             {7, {"7", "15/10/1998", "393,54", "77,19", "7325,69"}},
             {8, {"8", "15/11/1998", "397,48", "73,26", "6928,21"}},
             {9, {"9", "15/12/1998", "401,45", "69,28", "6526,76"}},
             {10, {"10", "15/01/1999", "405,47", "65,27", "6121,29"}},
             {11, {"11", "15/02/1999", "409,52", "61,21", "5711,77"}},
             {12, {"12", "15/03/1999", "413,62", "57,12", "5298,16"}},
             {13, {"13", "15/04/1999", "417,75", "52,98", "4880,40"}},
             {14, {"14", "15/05/1999", "421,93", "48,80", "4458,47"}},
             {15, {"15", "15/06/1999", "426,15", "44,58", "4032,32"}},
             {16, {"16", "15/07/1999", "430,41", "40,32", "3601,91"}},
             {17, {"17", "15/08/1999", "434,72", "36,02", "3167,19"}},
             {18, {"18", "15/09/1999", "439,06", "31,67", "2728,13"}},
             {19, {"19", "15/10/1999", "443,45", "27,28", "2284,68"}},
             {20, {"20", "15/11/1999", "447,89", "22,85", "1836,79"}},
             {21, {"21", "15/12/1999", "452,37", "18,37", "1384,42"}},
             {22, {"22", "15/01/2000", "456,89", "13,84", "927,53"}},
             {23, {"23", "15/02/2000", "461,46", "9,28", "466,07"}},
             {24, {"24", "15/03/2000", "466,07", "4,66", "0,00"}},
             {26, {"", "Totaux", "10000,00", "1297,63", "11297,63"}},
         }},
        // A second "Calculer" reads the rounded payment back and ignores the duration.
        {"the rounded payment typed back",
         Saisie("10000", "12", 7, "470,73"),
         Mars1998,
         "470,73",
         24,
         {
             {1, {"1", "15/04/1998", "370,73", "100,00", "9629,27"}},
             {22, {"22", "15/01/2000", "456,88", "13,85", "927,65"}},
             {23, {"23", "15/02/2000", "461,45", "9,28", "466,20"}},
             {24, {"24", "15/03/2000", "466,20", "4,66", "0,00"}},
             {26, {"", "Totaux", "10000,00", "1297,65", "11297,65"}},
         }},
        // The rounded rows would add up to 999,99 and 65,41: totals come from the figures.
        {"typed payment",
         Saisie("1000", "12", 24, "90"),
         Mars1998,
         "90,00",
         12,
         {
             {1, {"1", "15/04/1998", "80,00", "10,00", "920,00"}},
             {2, {"2", "15/05/1998", "80,80", "9,20", "839,20"}},
             {3, {"3", "15/06/1998", "81,61", "8,39", "757,59"}},
             {4, {"4", "15/07/1998", "82,42", "7,58", "675,17"}},
             {5, {"5", "15/08/1998", "83,25", "6,75", "591,92"}},
             {6, {"6", "15/09/1998", "84,08", "5,92", "507,84"}},
             {7, {"7", "15/10/1998", "84,92", "5,08", "422,92"}},
             {8, {"8", "15/11/1998", "85,77", "4,23", "337,15"}},
             {9, {"9", "15/12/1998", "86,63", "3,37", "250,52"}},
             {10, {"10", "15/01/1999", "87,49", "2,51", "163,02"}},
             {11, {"11", "15/02/1999", "88,37", "1,63", "74,65"}},
             {12, {"12", "15/03/1999", "74,65", "0,75", "0,00"}},
             {14, {"", "Totaux", "1000,00", "65,40", "1065,40"}},
         }},
        {"the smallest payment accepted",
         Saisie("1000", "12", 24, "11,10"),
         Mars1998,
         "11,10",
         233,
         {
             {1, {"1", "15/04/1998", "1,10", "10,00", "998,90"}},
             {2, {"2", "15/05/1998", "1,11", "9,99", "997,79"}},
             {232, {"232", "15/07/2017", "10,96", "0,14", "3,50"}},
             {233, {"233", "15/08/2017", "3,50", "0,04", "0,00"}},
             {235, {"", "Totaux", "1000,00", "1578,74", "2578,74"}},
         }},
        // Not below the payment: a regular month, which leaves the interest owed.
        {"payment equal to the balance",
         Saisie("1000", "12", 24, "1000"),
         Mars1998,
         "1000,00",
         2,
         {
             {1, {"1", "15/04/1998", "990,00", "10,00", "10,00"}},
             {2, {"2", "15/05/1998", "10,00", "0,10", "0,00"}},
             {4, {"", "Totaux", "1000,00", "10,10", "1010,10"}},
         }},
        {"payment equal to the balance, the rest left unpaid",
         Saisie("50", "12", 24, "50"),
         Mars1998,
         "50,00",
         1,
         {
             {1, {"1", "15/04/1998", "49,50", "0,50", "0,50"}},
             {3, {"", "Totaux", "49,50", "0,50", "50,00"}},
         }},
        {"0,66 left after a regular month",
         Saisie("1000", "12", 24, "58,02"),
         Mars1998,
         "58,02",
         19,
         {
             {1, {"1", "15/04/1998", "48,02", "10,00", "951,98"}},
             {18, {"18", "15/09/1999", "56,87", "1,15", "58,10"}},
             {19, {"19", "15/10/1999", "57,44", "0,58", "0,66"}},
             {21, {"", "Totaux", "999,34", "103,04", "1102,38"}},
         }},
        {"exactly 0,70 left after a regular month",
         Saisie("2,40", "10", 24, "1,72"),
         Mars1998,
         "1,72",
         1,
         {
             {1, {"1", "15/04/1998", "1,70", "0,02", "0,70"}},
             {3, {"", "Totaux", "1,70", "0,02", "1,72"}},
         }},
        {"not repaid after 292 months",
         Saisie("100000", "12", 24, "1001,10"),
         Mars1998,
         "1001,10",
         292,
         {
             {1, {"1", "15/04/1998", "1,10", "1000,00", "99998,90"}},
             {2, {"2", "15/05/1998", "1,11", "999,99", "99997,79"}},
             {291, {"291", "15/06/2022", "19,71", "981,39", "98119,73"}},
             {292, {"292", "15/07/2022", "19,90", "981,20", "98099,83"}},
             {294, {"", "Totaux", "1900,17", "290421,03", "292321,20"}},
         }},
        {"the 31st across a year end",
         Saisie("1000", "12", 24, "300"),
         Date{2026, 10, 31},
         "300,00",
         4,
         {
             {1, {"1", "31/11/2026", "290,00", "10,00", "710,00"}},
             {2, {"2", "31/12/2026", "292,90", "7,10", "417,10"}},
             {3, {"3", "31/01/2027", "295,83", "4,17", "121,27"}},
             {4, {"4", "31/02/2027", "121,27", "1,21", "0,00"}},
             {6, {"", "Totaux", "1000,00", "22,48", "1022,48"}},
         }},
        {"the lowest rate accepted",
         Saisie("1000", "1", 12, ""),
         Date{2026, 12, 1},
         "83,79",
         12,
         {
             {1, {"1", "01/01/2027", "82,95", "0,83", "917,05"}},
             {11, {"11", "01/11/2027", "83,65", "0,14", "83,72"}},
             {12, {"12", "01/12/2027", "83,72", "0,07", "0,00"}},
             {14, {"", "Totaux", "1000,00", "5,42", "1005,42"}},
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Calcul calcul = CalculeEmprunt(c.saisie, c.aujourdhui);
        EXPECT_EQ(calcul.mensualite, c.mensualite);
        // `duree` is an optional: compared with an int, an empty one is simply unequal, so a
        // missing duration fails here without being read.
        EXPECT_EQ(calcul.duree, c.mois);
        // 24 months make 26 lines: the months, an empty line and the totals.
        VerifieTableau(calcul, c.mois + 2, c.lignes);
        // A table already found wrong by a fatal check is not examined further. The flag belongs
        // to the whole test, so after one fatal failure the later cases skip this check as well.
        if (!testing::Test::HasFatalFailure())
            VerifieNumeros(calcul, c.mois);
    }
}

// Cases that give no table and throw nothing. They also fix the order of the checks: an empty
// amount ends the work before a rate of "," is read, and a rate of 0,999 is refused although the
// payment of 500 is well above the minimum.
TEST(Emprunt, RefusalsAndSilences)
{
    // The minimum is the first month's interest plus 1,10: 1000 at 12 % gives 10,00 + 1,10, so
    // 11,10 passes and 11,09 does not. It also applies to a payment worked out from the duration:
    // 1000 months give about 10,0005 and -12 months about -78,85, both refused.
    const struct
    {
        const char* nom;
        SaisieEmprunt saisie;
        Calcul::Issue issue;
        // Accented letters are single bytes, E9 for é and EA for ê, not UTF-8; the escapes keep
        // them independent of the encoding of this source file.
        std::string message;
    } cas[] = {
        {"no amount, the rate not even read", Saisie("", ",", 24, ""), Calcul::Rien, ""},
        {"no rate", Saisie("1000", "", 24, ""), Calcul::Rien, ""},
        {"rate below 1", Saisie("10000", "0,5", 24, ""), Calcul::Refus, "Taux d'int\xE9r\xEAt insufisant"},
        {"rate of 0", Saisie("10000", "0", 24, ""), Calcul::Refus, "Taux d'int\xE9r\xEAt insufisant"},
        {"rate just below 1", Saisie("10000", "0,999", 24, "500"), Calcul::Refus,
         "Taux d'int\xE9r\xEAt insufisant"},
        {"typed payment below the minimum", Saisie("1000", "12", 24, "11,09"), Calcul::Refus,
         "La mensualit\xE9 doit \xEAtre > 11,10"},
        {"payment of 0", Saisie("1000", "12", 24, "0"), Calcul::Refus,
         "La mensualit\xE9 doit \xEAtre > 11,10"},
        {"negative duration", Saisie("1000", "12", -12, ""), Calcul::Refus,
         "La mensualit\xE9 doit \xEAtre > 11,10"},
        {"the lowest duration", Saisie("1000", "12", INT_MIN, ""), Calcul::Refus,
         "La mensualit\xE9 doit \xEAtre > 11,10"},
        // The payment comes within 1,10 of the first month's interest.
        {"duration too long", Saisie("1000", "12", 1000, ""), Calcul::Refus,
         "La mensualit\xE9 doit \xEAtre > 11,10"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Calcul calcul = CalculeEmprunt(c.saisie, Mars1998);
        EXPECT_EQ(calcul.issue, c.issue);
        EXPECT_EQ(calcul.message, c.message);
        EXPECT_TRUE(calcul.lignes.empty());
        // Even a payment that was typed is not handed back: after a refused 11,09 this is empty.
        EXPECT_EQ(calcul.mensualite, "");
        EXPECT_EQ(calcul.duree, std::nullopt);
    }
}

// A pasted negative amount lowers the minimum below 0: the payment is shown, no table.
TEST(Emprunt, PaymentNotAboveZeroGivesNoRows)
{
    // Interest of -10,00 plus 1,10 puts the minimum at -8,90, so a payment of 0 passes that check
    // and is formatted as 0,00. With no month paid, the duration stays empty rather than 0.
    const Calcul c = CalculeEmprunt(Saisie("-1000", "12", 24, "0"), Mars1998);
    EXPECT_EQ(c.issue, Calcul::Tableau);
    EXPECT_EQ(c.mensualite, "0,00");
    EXPECT_TRUE(c.lignes.empty());
    EXPECT_EQ(c.duree, std::nullopt);
}

// Input that is not a number, or that leaves the range of a double, throws instead of returning a
// result. A duration of 0 makes the divisor 1 - (1 + i)^0 equal to 0. The minimum has to be
// checked for overflow too: -1e308 times 12 goes to minus infinity, and a plain comparison would
// let the payment of 1e308 pass.
TEST(Emprunt, ErrorsStopTheCalculation)
{
    const struct
    {
        const char* nom;
        SaisieEmprunt saisie;
        std::string message;
    } cas[] = {
        {"lone comma in the amount", Saisie(",", "12", 24, ""),
         "',' n'est pas une valeur flottante correcte"},
        {"two commas in the rate", Saisie("1000", "1,2,3", 24, ""),
         "'1,2,3' n'est pas une valeur flottante correcte"},
        {"pasted letters in the payment", Saisie("1000", "12", 24, "12a"),
         "'12a' n'est pas une valeur flottante correcte"},
        {"duration of 0 without a payment", Saisie("1000", "12", 0, ""), "Division par z\xE9ro"},
        {"minimum overflowing", Saisie("1e307", "100", 24, "5"), "Calcul impossible"},
        {"minimum overflowing below zero", Saisie("-1e308", "12", 24, "1e308"), "Calcul impossible"},
        {"payment overflowing", Saisie("1e308", "1e10", 24, ""), "Calcul impossible"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            CalculeEmprunt(c.saisie, Mars1998);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "computed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // A typed payment needs no duration.
    EXPECT_EQ(CalculeEmprunt(Saisie("1000", "12", 0, "90"), Mars1998).duree, 12);
}
