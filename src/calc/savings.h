#pragma once

#include "calc/table.h"
#include "common/date.h"

#include <string>

// The longest savings plan the window shows.
inline constexpr int DureeMaxPlacement = 1200;

// The savings calculator's fields as typed (Windows-1252 bytes); the duration already read.
struct SaisiePlacement
{
    std::string apport;
    std::string interets;
    int duree = 24;
    std::string mensualites;
};

// The capital reached month by month, from the month after today, with a deposit paid at the
// end of every month. Throws ErreurConversion for a field that is not a number and
// ErreurCalcul for a figure that cannot be computed.
Calcul CalculePlacement(const SaisiePlacement& saisie, const Date& aujourdhui);
