#pragma once

#include "ledger/month.h"

#include <string>

// What tells a result's entry from its neighbours in the ledger: its row number in its month
// (999 for a pending posting) and its cells as stored.
struct EcritureTrouvee
{
    int rangee = -1;
    std::string date, poste, description, depense, recette;
};

// The row of the month on screen that shows that entry: its own row when that row holds all
// its cells, else the nearest row that does (the month's rows close up behind a row without
// a date, pending postings follow the entries); -1 when no row holds them all. Amounts match
// by value, as a pending posting shows its amounts in a form of its own.
int RangeeEcriture(const Mois& mois, const EcritureTrouvee& ecriture);
