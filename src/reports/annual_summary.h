#pragma once

#include "ledger/store.h"
#include "reports/category_totals.h"
#include "reports/report_rows.h"

#include <string>
#include <string_view>
#include <vector>

// "Bilan annuel": the year's spending and income per category over every account.

// "Bilan " and the year; with the accounts counted when not every one: "Bilan 1998 - Banque".
std::string TitreBilan(int annee, std::string_view comptes = {});

// One row per category, in the list's order: the name and both totals right-aligned in 21
// characters, a zero total leaving its cell empty. A row counts when the year of its store key
// is the year and its category text is the category's exactly, letter case included, in any
// account and month, pending postings included.
// The totals behind those rows, by category of the list.
// What a row names that no category of the list is (a category missing from Budget.pst, or a
// case the list does not have) goes to "Autres postes", so that the totals are the ledger's.
TotauxPostes TotauxBilan(const Ecritures& store, const std::vector<std::string>& postes, int annee,
                         const FiltreComptes& comptes = FiltreComptes::Tous());
inline constexpr std::string_view AutresPostes = "Autres postes";
// The category rows, then "Autres postes" when it holds anything.
std::vector<RangeeRapport> RangeesBilan(const TotauxPostes& totaux, const std::vector<std::string>& postes);
std::vector<RangeeRapport> Bilan(const Ecritures& store, const std::vector<std::string>& postes, int annee);
