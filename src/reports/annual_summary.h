#pragma once

#include "ledger/store.h"
#include "reports/category_totals.h"
#include "reports/report_rows.h"

#include <string>
#include <vector>

// "Bilan annuel": the year's spending and income per category over every account.

// "Bilan " and the year.
std::string TitreBilan(int annee);

// One row per category, in the list's order: the name and both totals right-aligned in 21
// characters, a zero total leaving its cell empty. A row counts when the year of its store key
// is the year and its category text is the category's exactly, letter case included, in any
// account and month, pending postings included.
// The totals behind those rows, by category of the list.
TotauxPostes TotauxBilan(const Ecritures& store, const std::vector<std::string>& postes, int annee);
std::vector<RangeeRapport> Bilan(const Ecritures& store, const std::vector<std::string>& postes, int annee);
