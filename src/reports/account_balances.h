#pragma once

#include "common/date.h"
#include "ledger/store.h"
#include "reports/report_rows.h"

#include <string>
#include <vector>

// "Soldes des comptes": the layout of the balances the ledger computed.

// "Soldes au " and today's date, dd/mm/yyyy.
std::string TitreSoldes(const Date& aujourdhui);

// From each item of the balance list (the name, a character of code 0, the balance text),
// one row: the name, then the balance right-aligned in 12 characters (a longer text kept
// whole) in the debit column when it begins with "-", in the credit column otherwise.
std::vector<RangeeRapport> RangeesSoldes(const std::vector<std::string>& soldes);
// "Patrimoine": the sum of every balance, in the column and width of a balance.
RangeeRapport LignePatrimoine(const std::vector<std::string>& soldes);

// The balances on a day as their column shows them: one per account, then their sum for the
// "Patrimoine" row, each signed and right-aligned in 12 characters (a longer text kept whole).
std::vector<std::string> ColonneSoldesAuJour(const std::vector<double>& soldes);

// Each account's balance on `jour`, from the account lines (name, no-break spaces, opening
// balance): the opening balance, less what was spent and plus what was received in the rows
// dated on or before that day, pending postings included, so that the bank's figure can be
// told from the balance of every entry. A row is dated by its date cell; one whose date cell is
// missing or does not read counts by its month. An opening balance that does not read throws
// the conversion error. One pass over the store.
std::vector<double> SoldesAuJour(const std::vector<std::string>& comptes, const Ecritures& store,
                                 const Date& jour);
