#pragma once

#include "forecast/comparison.h"
#include "ledger/store.h"
#include "reports/period.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The figures the charts draw, computed from the store as the reports compute their grids.

// One category's bar pair.
struct Barre
{
    std::string libelle;
    double depenses = 0, recettes = 0;
};

// The breakdown of one account's month: the categories with spending or income, the largest
// spending first, then by income, ties in the list's order. Categories that share a total
// (the same name in another letter case) stand once, under the first of their names.
std::vector<Barre> BarresRepartition(const Ecritures& store, const std::vector<std::string>& postes,
                                     std::string_view compte, const Periode& periode);

// The shares of the spending, for a pie: the categories that spent, the largest first, each
// with its amount and its share in percent; those under 2 % of the whole stand together as
// "Autres postes" (when there are two or more of them), so that no slice is too thin to read.
struct Part
{
    std::string libelle;
    double montant = 0, pourcentage = 0;
};
std::vector<Part> PartsDepenses(const std::vector<Barre>& barres);

// The year's spending and income per category over every account, in the same order.
std::vector<Barre> BarresBilan(const Ecritures& store, const std::vector<std::string>& postes, int annee);

struct MoisBilan
{
    double depenses = 0, recettes = 0;
    double Net() const { return recettes - depenses; }
};

// The year's twelve months: what the annual summary counts (rows of a listed category, every
// account), month by month.
std::array<MoisBilan, 12> BilanParMois(const Ecritures& store, const std::vector<std::string>& postes,
                                       int annee);

struct BarreEtat
{
    // What the forecast against actual's marks tell.
    enum class Ecart { Aucun, Depasse, EnDeca };
    std::string poste;
    // Both without sign, as the report shows them; the actual with its cents.
    double prevu = 0, realise = 0;
    // The category received more than it spent.
    bool recette = false;
    // A spending category over its forecast, an income one under it, the two whole amounts
    // compared as the report shows them; none without a forecast.
    Ecart Marque() const;
};

// The forecast against actual's rows as figures: the planned amount (an empty cell is zero)
// and the net booked amount without its sign, on the side of that sign.
std::vector<BarreEtat> BarresEtat(const Etat& etat);

struct CourbeSolde
{
    std::string compte;
    // The balance at the end of each month of the period.
    std::vector<double> soldes;
};

struct SoldesMensuels
{
    Periode debut{2000, 1};
    int nombreMois = 0;
    std::vector<CourbeSolde> courbes;
};

// Each account's balance at the end of each of `nombreMois` months from `debut`: its opening
// balance, less what was spent and plus what was received in its lines up to that month's
// end, pending postings included, as the balances window counts them. `comptes` holds the
// account lines (name, no-break spaces, opening balance). One pass over the store. An
// opening balance that does not read throws the conversion error.
SoldesMensuels SoldesParMois(const Ecritures& store, const std::vector<std::string>& comptes,
                             const Periode& debut, int nombreMois);

// The period the balances start from by default: the 24 months that end with `fin`.
Periode DebutParDefaut(const Periode& fin, int nombreMois = 24);
