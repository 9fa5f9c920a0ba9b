#pragma once

#include "export/table_export.h"
#include "ledger/store.h"
#include "reports/search.h"

#include <array>

#include <optional>
#include <string>
#include <vector>

// One category's row of the forecast against actual: empty cells stand for zero.
struct LigneEtat
{
    std::string poste;
    std::string prevu;   // the planned text as stored, right-aligned to 22
    std::string realise; // the net booked amount, rounded, without sign, right-aligned to 20
    double net = 0;      // the same, spending less income, with its sign and cents (for the chart)
};

struct Etat
{
    // In the order of the categories, up to the one whose planned amount does not read.
    std::vector<LigneEtat> lignes;
    // The conversion message of that planned amount.
    std::optional<std::string> erreur;
};

// For each category, the first forecast line of the month and what every account booked
// under it in that month, spending net of income, summed in cents as the ledger shows each
// entry, so that an exact half rounds to even. The store is read once for all the
// categories; a neighbour cell that is missing or out of its row is left out, and a row whose
// amounts do not read is left out from the first bad one on.
Etat CalculeEtat(const Ecritures& store, const std::vector<std::string>& postes,
                 const std::vector<std::string>& previsions, int annee, int mois);

// The actual amount's cell text: |round(net)|, halves to even, as digits; empty for zero and
// for a value that is not finite.
std::string TexteRealise(double net);

// The month's totals, spending categories and income ones apart: a category counts on the
// side of its net (one whose net is zero, whose side cannot be told, among the spending), its
// planned amount and its actual amount as the report shows them, both without sign.
struct TotauxEtat
{
    long long prevuDepenses = 0, realiseDepenses = 0;
    long long prevuRecettes = 0, realiseRecettes = 0;
};
TotauxEtat Totalise(const Etat& etat);

// The two total rows in the grid's form: "Total des d\xE9penses" and "Total des recettes", the
// planned and actual sums as whole numbers, right-aligned as their columns.
std::vector<std::vector<std::string>> RangeesTotaux(const Etat& etat);

// The forecast against actual over a year: each category's planned and actual amounts month
// by month, as the month report shows each of them, with the year's sums and the difference.
struct LigneEtatAnnuel
{
    std::string poste;
    std::array<long long, 12> prevus{};
    // Spending less income, with its sign and cents.
    std::array<double, 12> nets{};
    long long PrevuAnnee() const;
    // |round(the year's net)|, as the month report rounds a month's.
    long long RealiseAnnee() const;
    bool Recette() const;
};
struct EtatAnnuel
{
    int annee = 0;
    // In the order of the categories, up to the one whose planned amount does not read.
    std::vector<LigneEtatAnnuel> lignes;
    std::optional<std::string> erreur;
};

// The month report's rules, for the twelve months of `annee` in one pass over the store.
EtatAnnuel CalculeEtatAnnuel(const Ecritures& store, const std::vector<std::string>& postes,
                             const std::vector<std::string>& previsions, int annee);

// The table as the window shows and prints it: "Poste", "", the months "Jan" to "D\xE9c",
// "Ann\xE9e", "\xC9cart"; per category a "Pr\xE9vu" row and a "R\xE9alis\xE9" row, whole
// numbers (an empty cell for zero), the difference (actual less planned, signed) on the second;
// the totals of the spending and of the income categories apart under them (their side told
// by the year's net, as in the month report).
TableauExport TableauEtatAnnuel(const EtatAnnuel& etat);

// The entries behind a cell of that table: the category of the row's pair (every one on the
// four totals' rows, which follow the pairs), matched as the month report matches it, in the
// column's month (the whole year in the columns that are no month), in every account. Nothing
// outside the table.
std::optional<DetailRapport> DetailEtatAnnuel(const EtatAnnuel& etat, std::size_t rangee,
                                              std::size_t colonne);
