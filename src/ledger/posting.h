#pragma once

#include "common/date.h"
#include "ledger/store.h"

#include <string>
#include <string_view>
#include <vector>

// The posting of the recurring operations at start-up, when the ledger file exists. A posting
// appends a pending row (row "999", columns 0 to 4) in the month of the due date, and moves the
// record's dates one month on, so that each start posts at most one occurrence per record.
// Nothing here throws: a record that cannot be posted is skipped and stays as it is.

// dd/mm/yyyy one month later; a day the new month lacks becomes its last day (31/01 gives
// 28/02 or 29/02). A text that is not a date comes back as it is.
std::string EcheanceSuivante(std::string_view date);

// Spent minus received over every row of the account whose date key is not after `cle`
// (yyyymmdd), in every month, pending postings included. A row whose amount does not read
// adds nothing; a missing neighbour cell counts 0.
double CalculTot(const Ecritures& store, std::string_view nomCompte, std::string_view cle);

// What a pass did, for the start-up: whether it posted anything, and its message, which
// names every due record it left out and why; empty when there is nothing to say.
struct Passage
{
    bool poste = false;
    std::string message;
};

// Posts every due transfer (account, category, date, label, spending, income) and rewrites it
// in `virements`. A due transfer whose account is not one of `comptes` (the account names) is
// not posted: its lines would go to a ledger no one can open.
Passage VirAuto(Ecritures& store, std::vector<std::string>& virements, const Date& aujourdhui,
                const std::vector<std::string>& comptes);

// Posts every due deferred debit (account A, account B, closing date, debit date): account A's
// total up to the closing date goes to A's "Recettes" and B's "Dépenses" on the debit date
// (the other way round when the total is negative), and both dates move on. A due record
// whose A or B is not one of `comptes`, or whose A and B keep the same ledger lines, is not
// posted: the same spending would come back every month.
Passage Differe(Ecritures& store, std::vector<std::string>& debits, const Date& aujourdhui,
                const std::vector<std::string>& comptes);
