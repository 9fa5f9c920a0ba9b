#pragma once

#include "ledger/store.h"

#include <string>
#include <string_view>
#include <vector>

// Turns each account line (name, no-break spaces, opening balance) into the name, a
// character of code 0 and the balance "0.00": the opening balance minus every amount spent
// plus every amount received in all the account's store lines, pending postings included.
// Amounts that do not read are skipped; an opening balance that does not read throws the
// conversion error and leaves the list as it was.
// EssaieLitMontant, with the same result, but quick on the amounts the ledger writes
// ("   1234,56"): a balance or a report reads a million of them.
bool LitMontantLedger(std::string_view texte, double& valeur);

void Soldes(std::vector<std::string>& comptes, const Ecritures& store);
