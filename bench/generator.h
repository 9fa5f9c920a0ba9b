#pragma once

#include <string>
#include <vector>

// A ledger of about `lignes` store lines: several accounts over decades, each month holding
// rows of six cells as the ledger writes them back.
std::vector<std::string> GenereLedger(std::size_t lignes);
// Writes it as the ledger file of `base` in Windows-1252 with CR LF line ends.
void EcritLedger(const std::string& base, const std::vector<std::string>& lignes);

inline const std::vector<std::string> ComptesBench = {"Banque", "Compte courant", "Livret", "Caisse"};
