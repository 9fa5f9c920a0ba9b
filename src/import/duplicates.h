#pragma once

#include "import/history.h"
#include "import/memory.h"
#include "import/statement.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Whether an imported transaction is already in the account: its bank id was imported before
// (or comes twice in the file), or an entry of the same date and amount has a similar
// description. Each entry of the ledger stands for one transaction only, so two equal
// payments on one day are two duplicates only when the ledger holds both.
class Doublons
{
public:
    Doublons(const Historique& historique, const MemoireImport& memoire, std::string compteBanque);
    // Why it is a duplicate, or empty. A match is used up.
    std::string Raison(const Operation& op, const std::string& normalise);
    // The same for each of the `n` lines of a statement, read where the statement holds them.
    // Entries of the very same description are matched first, over the whole statement: a line
    // only like the entry of another line never takes it from that line, so a statement
    // imported twice is all duplicates the second time.
    std::vector<std::string> Raisons(std::size_t n,
                                     const std::function<const Operation&(std::size_t)>& operation,
                                     const std::function<const std::string&(std::size_t)>& normalise);

private:
    std::string ParId(const Operation& op);
    // `exact`: only an entry of the same normalised description.
    std::string ParContenu(const Operation& op, const std::string& normalise, bool exact);

    const Historique& historique_;
    const MemoireImport& memoire_;
    std::string compteBanque_;
    std::set<std::string> idsDuFichier_;
    // (yyyymmdd, cents) -> the matching entries not used yet.
    std::map<std::pair<int, std::int64_t>, std::vector<int>> libres_;
};

// Same words for the most part, or one description holds the other (a cut one).
bool LibellesSemblables(const std::string& a, const std::string& b);
