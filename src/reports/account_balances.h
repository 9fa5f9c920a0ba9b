#pragma once

#include "common/date.h"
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
