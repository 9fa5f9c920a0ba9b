#pragma once

#include "import/import.h"

#include <string>
#include <string_view>
#include <vector>

class Budget;
class MemoireImport;
class Postes;

// "Fichier > Reprendre une copie en conflit..." in the core: the entries that a conflict copy
// of the ledger (the other computer's work) holds and this ledger lacks, account by account,
// judged by the statement import's rules (the same date and amount with a similar description
// is a duplicate, each entry of this ledger standing for one only), then filed as an import
// files them, in one step of the undo list. The copy is only read.

struct CompteRepris
{
    std::string compte; // the account's name in this ledger
    // Its entries as the import previews them: the duplicates unticked, the copy's own
    // category kept.
    Apercu apercu;
};

// `copie`: the copy's bytes; `comptes`: this folder's account names (an account of the copy that
// is not one of them is left out, its lines could not be shown); `postes`: the categories.
std::vector<CompteRepris> PrepareReprise(std::string_view copie, const Ecritures& store,
                                         const std::vector<std::string>& comptes,
                                         const std::vector<std::string>& postes,
                                         const MemoireImport& memoire);
// The ticked entries filed into the ledger, the month on screen and every month filed into kept
// in one step of the ledger's undo list. Throws, nothing changed, as Importe does. The number of
// entries filed.
int ReprendCopie(const std::vector<CompteRepris>& choix, Budget& budget, Postes& postes,
                 MemoireImport& memoire);
