#pragma once

#include "ledger/store.h"
#include "reports/category_totals.h"
#include "reports/period.h"
#include "reports/report_rows.h"

#include <string>
#include <string_view>
#include <vector>

// "Répartition par postes": one account's spending and income per category for one month.

// The account, " - ", the month's name, " ", the year ("Banque - Mars 1998").
std::string TitreRepartition(std::string_view compte, const Periode& periode);

// One row per category, in the list's order: the name, the spending total right-aligned in 20
// characters, the income total in 18, a zero total leaving its cell empty. A row counts when
// its category cell belongs to the account (by its code), the year and the month, whatever its
// row number (pending postings included), and its text matches the category with only the
// letters a to z folded to upper case.
// The totals behind those rows, by category of the list.
TotauxPostes TotauxRepartition(const Ecritures& store, const std::vector<std::string>& postes,
                               std::string_view compte, const Periode& periode);
// The same over several accounts, or every one.
TotauxPostes TotauxRepartition(const Ecritures& store, const std::vector<std::string>& postes,
                               const FiltreComptes& comptes, const Periode& periode);
std::vector<RangeeRapport> Repartition(const Ecritures& store, const std::vector<std::string>& postes,
                                       std::string_view compte, const Periode& periode);
