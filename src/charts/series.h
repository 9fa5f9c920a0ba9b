#pragma once

#include <string>
#include <vector>

// The figures the charts draw. The reports and the forecasts compute them from the store, as
// they compute their grids (reports/chart_series.h, forecast/forecast_series.h).

// One category's bar pair.
struct Barre
{
    std::string libelle;
    double depenses = 0, recettes = 0;
};

// The shares of the spending, for a pie: the categories that spent, the largest first, each
// with its amount and its share in percent; those under 2 % of the whole stand together as
// "Autres postes" (when there are two or more of them), so that no slice is too thin to read.
struct Part
{
    std::string libelle;
    double montant = 0, pourcentage = 0;
};
std::vector<Part> PartsDepenses(const std::vector<Barre>& barres);

struct MoisBilan
{
    double depenses = 0, recettes = 0;
    double Net() const { return recettes - depenses; }
};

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

struct CourbeSolde
{
    std::string compte;
    // The balance at the end of each month of the period.
    std::vector<double> soldes;
};

struct SoldesMensuels
{
    // The first month of the period.
    int anneeDebut = 2000, moisDebut = 1;
    int nombreMois = 0;
    std::vector<CourbeSolde> courbes;
};
