#pragma once

#include "common/date.h"

#include <array>
#include <string>

// The month calendar's rules: the grid of a month and the steps from month to month.

// 0 for Sunday ... 6 for Saturday (Gregorian calendar).
int JourDeLaSemaine(const Date& date);

// Six weeks of seven days from Sunday: the days of the month in their places, 0 in the cells
// outside the month.
using GrilleMois = std::array<std::array<int, 7>, 6>;
GrilleMois Grille(int annee, int mois);

// The calendar's month steps are MoisPrecedent and MoisSuivant of common/date.h.

// The month's name, two spaces and the year in four digits: "Octobre  1998".
std::string TitreCalendrier(const Date& date);
