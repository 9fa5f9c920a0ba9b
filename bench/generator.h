#pragma once

#include <string>
#include <vector>

// A ledger of `entrees` entries over decades and 21 accounts, in store order as a family fills
// it month after month: each month's rows of six cells as the ledger writes them back (dates,
// categories, descriptions, amounts padded to 15 with a decimal comma, some reconciliation
// marks), and now and then a pending posting of five lines.
std::vector<std::string> GenereLedger(std::size_t entrees);
// The ledger file of `base` (Windows-1252, CR LF) with the matching accounts and categories.
void EcritDonnees(const std::string& base, const std::vector<std::string>& lignes);

std::vector<std::string> ComptesBench();
