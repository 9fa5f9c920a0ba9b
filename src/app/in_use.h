#pragma once

#include <string>
#include <string_view>
#include <vector>

class Ecritures;

// Whether a name is in use, judged by fact over the tables that name it, not by a mark: what
// deleting it would leave pointing at nothing.

// An account: the ledger holds lines under its code, or a transfer (its account) or a
// deferred-debit card (either account) names it.
bool CompteEmploye(std::string_view nom, const Ecritures& store, const std::vector<std::string>& virements,
                   const std::vector<std::string>& debits);

// A category: an entry, a transfer or a forecast names it, in any case ("assurances" as a
// posted transfer writes it is "Assurances" of the list).
bool PosteEmploye(std::string_view nom, const Ecritures& store, const std::vector<std::string>& virements,
                  const std::vector<std::string>& previsions);

// The same name whatever the case of its letters, accented ones included (Windows-1252).
bool MemeNom(std::string_view a, std::string_view b);
