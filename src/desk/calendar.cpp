/*
 * Computes weekdays with whole-number arithmetic and uses the weekday of the 1st to lay out a
 * month's days in a grid.
 */
#include "desk/calendar.h"

#include <cstdio>

int JourDeLaSemaine(const Date& date)
{
    // Zeller's congruence, with January and February counted as months 13 and 14 of the
    // year before; it gives 0 for Saturday.
    int m = date.mois;
    int a = date.annee;
    if (m < 3) {
        m += 12;
        --a;
    }
    const int k = a % 100;
    const int j = a / 100;
    // 5 * j stands for -2 * j modulo 7 and keeps the sum positive. For 1 October 1998 the sum is
    // 250, h is 5, and the result 4 is Thursday.
    const int h = (date.jour + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
    return (h + 6) % 7;
}

GrilleMois Grille(int annee, int mois)
{
    GrilleMois grille{};
    const int premier = JourDeLaSemaine({annee, mois, 1});
    const int jours = JoursDuMois(annee, mois);
    for (int jour = 1; jour <= jours; ++jour) {
        // A 31-day month starting on Saturday ends at place 6 + 30 = 36, in the sixth row.
        const int place = premier + jour - 1;
        grille[static_cast<std::size_t>(place / 7)][static_cast<std::size_t>(place % 7)] = jour;
    }
    return grille;
}

std::string TitreCalendrier(const Date& date)
{
    char annee[16];
    std::snprintf(annee, sizeof annee, "%04d", date.annee);
    return NomMois(date.mois) + "  " + annee;
}
