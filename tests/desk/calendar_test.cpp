/*
 * Checks the calendar's date arithmetic without a window: the month grid, the weekday, the step
 * from month to month and the title. The tables concentrate on the places where such code breaks:
 * leap and century years, months that start on the first or last column, short months and the turn
 * of the year. Weekdays count from Sunday as 0, which is also the grid's first column.
 */
#include "desk/calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The grid one week a line, "." for a cell outside the month.
std::vector<std::string> Semaines(int annee, int mois)
{
    std::vector<std::string> lignes;
    for (const auto& semaine : Grille(annee, mois)) {
        std::string ligne;
        for (int jour : semaine) {
            if (!ligne.empty())
                ligne += ' ';
            // The grid marks a cell outside the month with 0, which no real day can be.
            ligne += jour ? std::to_string(jour) : ".";
        }
        lignes.push_back(ligne);
    }
    return lignes;
}

// Dates are compared in this form as well as traced, so a failure shows both of them in readable
// text.
std::string Texte(const Date& d)
{
    return std::to_string(d.jour) + "/" + std::to_string(d.mois) + "/" + std::to_string(d.annee);
}

} // namespace

TEST(Calendrier, GrillesDesMois)
{
    const struct
    {
        int annee;
        int mois;
        std::vector<std::string> semaines;
    } cas[] = {
        // Starts on a Sunday: the first column's first cell, four whole weeks.
        {1998,
         2,
         {"1 2 3 4 5 6 7", "8 9 10 11 12 13 14", "15 16 17 18 19 20 21", "22 23 24 25 26 27 28",
          ". . . . . . .", ". . . . . . ."}},
        // Leap year: divisible by 400.
        {2000,
         2,
         {". . 1 2 3 4 5", "6 7 8 9 10 11 12", "13 14 15 16 17 18 19", "20 21 22 23 24 25 26",
          "27 28 29 . . . .", ". . . . . . ."}},
        // Not a leap year: divisible by 100 only.
        {1900,
         2,
         {". . . . 1 2 3", "4 5 6 7 8 9 10", "11 12 13 14 15 16 17", "18 19 20 21 22 23 24",
          "25 26 27 28 . . .", ". . . . . . ."}},
        // Starts on a Saturday: 31 days spread over six weeks.
        {1998,
         8,
         {". . . . . . 1", "2 3 4 5 6 7 8", "9 10 11 12 13 14 15", "16 17 18 19 20 21 22",
          "23 24 25 26 27 28 29", "30 31 . . . . ."}},
        {1999,
         1,
         {". . . . . 1 2", "3 4 5 6 7 8 9", "10 11 12 13 14 15 16", "17 18 19 20 21 22 23",
          "24 25 26 27 28 29 30", "31 . . . . . ."}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.mois) + "/" + std::to_string(c.annee));
        EXPECT_EQ(Semaines(c.annee, c.mois), c.semaines);
    }
}

TEST(Calendrier, JourDeLaSemaine)
{
    // The pair around 29 February 2000 checks that the leap day moves the weekday by one. 1 March
    // 1600 falls on the same weekday as 1 March 2000, because 400 Gregorian years are 146097 days,
    // exactly 20871 weeks.
    const struct
    {
        Date date;
        int jour;
    } cas[] = {
        {{1998, 3, 15}, 0},  {{1900, 1, 1}, 1}, {{2000, 2, 29}, 2}, {{2000, 3, 1}, 3},
        {{1999, 12, 31}, 5}, {{2000, 1, 1}, 6}, {{2024, 2, 29}, 4}, {{1600, 3, 1}, 3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(Texte(c.date));
        EXPECT_EQ(JourDeLaSemaine(c.date), c.jour);
    }
}

TEST(Calendrier, PasDeMoisGardeLeJourOuPrendLeDernier)
{
    // The day is kept if the target month has it, and otherwise becomes that month's last day. A
    // last day is not carried over as such: 30 June goes to 30 July, not to the 31st.
    const struct
    {
        Date depuis;
        bool suivant;
        Date attendu;
    } cas[] = {
        {{1999, 1, 31}, true, {1999, 2, 28}},  {{2000, 1, 31}, true, {2000, 2, 29}},
        {{1900, 1, 30}, true, {1900, 2, 28}},  {{1998, 3, 31}, false, {1998, 2, 28}},
        {{2000, 3, 31}, false, {2000, 2, 29}}, {{1998, 5, 31}, true, {1998, 6, 30}},
        {{1998, 6, 30}, true, {1998, 7, 30}},  {{1999, 1, 15}, false, {1998, 12, 15}},
        {{1998, 12, 31}, true, {1999, 1, 31}}, {{2000, 2, 29}, true, {2000, 3, 29}},
        {{2000, 2, 29}, false, {2000, 1, 29}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(Texte(c.depuis) + (c.suivant ? " +1" : " -1"));
        const Date d = c.suivant ? MoisSuivant(c.depuis) : MoisPrecedent(c.depuis);
        EXPECT_EQ(Texte(d), Texte(c.attendu));
    }
}

TEST(Calendrier, TitreNomDuMoisDeuxEspacesEtAnnee)
{
    // Split so that the c is not read as part of the hex escape. The title does not depend on the
    // day given.
    EXPECT_EQ(TitreCalendrier({1998, 12, 1}), "D\xE9"
                                              "cembre  1998");
    EXPECT_EQ(TitreCalendrier({1998, 10, 31}), "Octobre  1998");
    EXPECT_EQ(TitreCalendrier({2000, 8, 15}), "Ao\xFBt  2000");
    EXPECT_EQ(TitreCalendrier({2001, 2, 1}), "F\xE9vrier  2001");
    // The year is padded to four digits.
    EXPECT_EQ(TitreCalendrier({999, 1, 1}), "Janvier  0999");
}
