#pragma once

#include "calc/table.h"
#include "common/date.h"

#include <string>

// The loan calculator's fields as typed (Windows-1252 bytes); the duration already read.
struct SaisieEmprunt
{
    std::string montant;
    std::string interets;
    int duree = 24;
    std::string mensualites;
};

// The constant monthly payment and the amortisation table, from the month after today. A
// typed payment takes the place of the duration. Throws ErreurConversion for a field that is
// not a number and ErreurCalcul for a figure that cannot be computed.
Calcul CalculeEmprunt(const SaisieEmprunt& saisie, const Date& aujourdhui);
