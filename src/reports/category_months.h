#pragma once

#include "export/table_export.h"
#include "ledger/store.h"
#include "reports/period.h"
#include "reports/search.h"

#include <optional>
#include <string>
#include <vector>

// "D\xE9penses par poste": each category's spending month by month over a range of months, in
// every account or in a chosen few, with the totals of each category, of each month and of
// the whole table.

struct DepensesParPoste
{
    Periode debut{2000, 1};
    int nombreMois = 0;
    // The categories that spent in the range, in the list's order; names that differ only in
    // the case of a to z share one row, under the first of them.
    std::vector<std::string> postes;
    // montants[row][month]
    std::vector<std::vector<double>> montants;
    std::vector<double> totauxPostes, totauxMois;
    double total = 0;
};

// The spending cells of the rows whose category cell lies in one of the `nombreMois` months
// from `debut` and whose account is one of `comptes` (account names; empty: every account),
// pending postings included. A row counts for a category when its text matches the category's
// with only a to z folded to upper case; the spending cell counts when it stands two lines
// after the category cell in the same row, and a spending text that does not read is left
// out. One pass over the store.
DepensesParPoste CalculeDepensesParPoste(const Ecritures& store, const std::vector<std::string>& postes,
                                         const std::vector<std::string>& comptes, const Periode& debut,
                                         int nombreMois);

// The months' headers: "03/1998".
std::vector<std::string> EntetesMois(const Periode& debut, int nombreMois);

// The table as the window shows and prints it: "Poste", the months, "Total"; one row per
// category, its amounts in the program's form (an empty cell for zero), then the totals'
// row "Total".
TableauExport TableauDepensesParPoste(const DepensesParPoste& depenses);

// The entries behind a cell of that table (its category rows, then the totals' row; column 0
// the category, then the months, then "Total"): the row's category (every one on the totals'
// row, and only a to z folded, as the table matches them) in the column's month (every month of
// the range in the first and the last columns), in `comptes` (none: every account). Nothing
// outside the table.
std::optional<DetailRapport> DetailDepensesParPoste(const DepensesParPoste& depenses, std::size_t rangee,
                                                    std::size_t colonne,
                                                    const std::vector<std::string>& comptes);
