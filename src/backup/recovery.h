#pragma once

#include "backup/backups.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The recovery of unsaved work: a few seconds after each change, the changes not yet saved are
// written to a small file in the data folder, so that a crash or a power cut loses at most
// those seconds. It holds the changed small tables whole, and of the ledger only what changed
// since its file was read or written (see Ecritures::Retraits). Its format is in
// docs/backups.md.

struct Reprise
{
    Instant instant;
    // The size of the ledger file these changes apply to; -1 when there was none.
    std::int64_t tailleLedger = -1;
    // Changed data files other than the ledger, whole.
    std::vector<FichierGarde> tables;
    // Of the ledger: the keys removed from its file's lines, then the lines to append.
    std::vector<std::string> retraits;
    std::vector<std::string> ajouts;
    bool Vide() const { return tables.empty() && retraits.empty() && ajouts.empty(); }
    // The same changes, whenever they were seen.
    bool MemesChangements(const Reprise& o) const
    {
        return tailleLedger == o.tailleLedger && retraits == o.retraits && ajouts == o.ajouts &&
               tables.size() == o.tables.size() &&
               std::equal(tables.begin(), tables.end(), o.tables.begin(), [](const auto& a, const auto& b) {
                   return a.nom == b.nom && a.contenu == b.contenu;
               });
    }
};

class Budget;
class Ecritures;
class FichiersDonnees;

// The changes not yet saved: the tables a save would write, whole, as it would write them; of the ledger only
// what changed since its file, the month on screen included.
Reprise Changements(FichiersDonnees& donnees, const Budget& ledger, const Instant& quand);
// The ledger file's lines with the recovered changes replayed: the store as it was.
void Rejoue(Ecritures& store, const Reprise& r);
// The size of a file, -1 when there is none.
std::int64_t TailleFichier(const std::string& chemin);

std::string FormateReprise(const Reprise& r);
// False when the bytes are not a whole recovery file of this program.
bool LitReprise(std::string_view octets, Reprise& r);

// Removes what EcritFichierEntier left beside `chemin` when it was stopped halfway.
void RetireTemporaires(const std::string& chemin);
// Writes the bytes to a temporary file beside `chemin`, flushes it, renames it over `chemin`
// and flushes the folder, through the file layer. Throws ErreurFichier::Creation.
void EcritFichierEntier(const std::string& chemin, std::string_view octets);

// Writes the recovery file on a thread of its own, so that typing never waits for the disk.
// Only the latest bytes handed over are written; Retire cancels what waits, waits for a write
// in progress and removes the file.
class EcrivainReprise
{
public:
    explicit EcrivainReprise(std::string chemin);
    ~EcrivainReprise();
    EcrivainReprise(const EcrivainReprise&) = delete;
    EcrivainReprise& operator=(const EcrivainReprise&) = delete;

    void Confie(std::string octets);
    // Waits until what was handed over is on disk (for the tests and before quitting).
    void Attend();
    void Retire();
    // The error of the last write, if it failed (the file then stays as it was).
    bool EnEchec() const;

private:
    void Boucle();
    std::string chemin_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<std::string> attente_;
    bool occupe_ = false, fin_ = false, echec_ = false;
    std::thread fil_;
};

// Follows the changes for the recovery file, from the frame's tick of about a second: a change
// seen starts the wait again, and after `Delai` seconds without one (or `Plafond` seconds after
// the first change not yet written, for someone who never stops typing) the changes go to the
// file, written on the writer's thread. Building them takes the small tables and the ledger's
// changes only, well under a millisecond.
class SuiviReprise
{
public:
    // `avant`: run before the changes are taken for the file (the ledger hands its categories'
    // marks back).
    SuiviReprise(FichiersDonnees& donnees, const Budget& ledger, std::function<void()> avant = {});
    void Tic(const Instant& maintenant);
    // After a save, a refusal or a choice to quit without saving: no recovery file.
    void Retire();
    // Waits for the file to be on disk.
    void Attend() { ecrivain_.Attend(); }
    static std::string Chemin(const FichiersDonnees& donnees);

    static constexpr std::int64_t Delai = 3;
    static constexpr std::int64_t Plafond = 30;

private:
    FichiersDonnees& donnees_;
    const Budget& ledger_;
    std::function<void()> avant_;
    EcrivainReprise ecrivain_;
    Reprise vue_, ecrite_;
    bool enAttente_ = false;
    std::int64_t dernierChangement_ = 0, premierChangement_ = 0;
};
