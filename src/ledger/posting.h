#pragma once

#include "common/date.h"
#include "ledger/store.h"
#include "recurring/chosen_days.h"

#include <string>
#include <string_view>
#include <vector>

// The posting of the recurring operations at start-up, when the ledger file exists. A posting
// appends a pending row (row "999", columns 0 to 4) in the month of the due date, and moves the
// record's dates one month on, so that each start posts at most one occurrence per record.
// Nothing here throws: a record that cannot be posted is skipped and stays as it is.

// dd/mm/yyyy one month later; a day the new month lacks becomes its last day (31/01 gives
// 28/02 or 29/02). `jour`, the day chosen for a date that stands on the last day of a shorter
// month, is the day it comes back to (28/02 and 31 give 31/03); for any other date the date's
// own day is kept. A text that is not a date comes back as it is.
std::string EcheanceSuivante(std::string_view date, int jour = 0);
// The day to keep beside EcheanceSuivante(date, jour): 0 when the new date holds it.
int JourAGarder(std::string_view date, int jour);
// Digits in the dd/mm/yyyy shape but no such day (31/02/2026, 00/13/2026).
bool DateImpossible(std::string_view date);

// Spent minus received over every row of the account whose date key is not after `cle`
// (yyyymmdd), in every month, pending postings included. A row whose amount does not read
// adds nothing; a missing neighbour cell counts 0.
double CalculTot(const Ecritures& store, std::string_view nomCompte, std::string_view cle);

// What a pass did, for the start-up: whether it posted anything, and its message: a line for
// each posting under the first, then every due record it left out and why, a record whose date
// does not exist among them; empty when there is nothing to say.
struct Passage
{
    bool poste = false;
    std::string message;
};

// Posts every due transfer (account, category, date, label, spending, income) and rewrites it
// in `virements`. A due transfer whose account is not one of `comptes` (the account names) is
// not posted: its lines would go to a ledger no one can open. `jours`, one per record (see
// JoursChoisis), is read and brought up to date with the dates.
Passage VirAuto(Ecritures& store, std::vector<std::string>& virements, const Date& aujourdhui,
                const std::vector<std::string>& comptes, std::vector<JoursFiche>* jours = nullptr);

// Posts every due deferred debit (account A, account B, closing date, debit date): account A's
// total up to the closing date goes to A's "Recettes" and B's "Dépenses" on the debit date
// (the other way round when the total is negative), and both dates move on. A due record
// whose A or B is not one of `comptes`, or whose A and B keep the same ledger lines, is not
// posted: the same spending would come back every month. `jours` as for VirAuto: [0] for the
// closing date, [1] for the debit date.
Passage Differe(Ecritures& store, std::vector<std::string>& debits, const Date& aujourdhui,
                const std::vector<std::string>& comptes, std::vector<JoursFiche>* jours = nullptr);
