#pragma once

#include "charts/series.h"
#include "ledger/store.h"
#include "reports/category_totals.h"
#include "reports/period.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The reports' figures as the charts draw them, computed as the reports compute their grids.

// One bar per distinct total of the list, under the first name that leads to it, empty ones
// left out: the largest spending first, then by income, ties in the list's order.
std::vector<Barre> BarresDesTotaux(const TotauxPostes& totaux, const std::vector<std::string>& postes);

// The breakdown of one account's month: the categories with spending or income, the largest
// spending first, then by income, ties in the list's order. Categories that share a total
// (the same name in another letter case) stand once, under the first of their names.
std::vector<Barre> BarresRepartition(const Ecritures& store, const std::vector<std::string>& postes,
                                     std::string_view compte, const Periode& periode);

// The year's spending and income per category over the accounts (every one by default), in
// the same order.
std::vector<Barre> BarresBilan(const Ecritures& store, const std::vector<std::string>& postes, int annee,
                               const FiltreComptes& comptes = FiltreComptes::Tous());

// The year's twelve months: what the annual summary counts (rows of a listed category, every
// account by default), month by month.
std::array<MoisBilan, 12> BilanParMois(const Ecritures& store, const std::vector<std::string>& postes,
                                       int annee, const FiltreComptes& comptes = FiltreComptes::Tous());

// Each account's balance at the end of each of `nombreMois` months from `debut`: its opening
// balance, less what was spent and plus what was received in its lines up to that month's
// end, pending postings included, as the balances window counts them. `comptes` holds the
// account lines (name, no-break spaces, opening balance). One pass over the store. An
// opening balance that does not read throws the conversion error.
SoldesMensuels SoldesParMois(const Ecritures& store, const std::vector<std::string>& comptes,
                             const Periode& debut, int nombreMois);

// The period the balances start from by default: the 24 months that end with `fin`.
Periode DebutParDefaut(const Periode& fin, int nombreMois = 24);
