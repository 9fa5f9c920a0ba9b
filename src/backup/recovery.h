#pragma once

#include "backup/backups.h"
#include "common/gathered_write.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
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
    // The computer they were made on, empty for a file of an earlier version: a folder kept in
    // step by a sync service carries another computer's file too.
    std::string hote;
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
class Proprietaire;

// What the recovery needs of the data files: their owners in order, which of them loaded, where
// they stand and what a save may replace, and the one save that writes recovered changes over
// them. The list of the data files gives it, so the recovery never includes that list.
class FichiersSuivis
{
public:
    virtual ~FichiersSuivis() = default;
    virtual const std::vector<Proprietaire*>& Proprietaires() const = 0;
    virtual bool Charge(const Proprietaire& p) const = 0;
    // Whether a save writes that owner's file (see FichiersDonnees::AEcrire).
    virtual bool AEcrire(const Proprietaire& p) const = 0;
    virtual const std::string& FichierBase() const = 0;
    virtual std::string Dossier() const = 0;
    virtual std::set<std::string> Cibles() const = 0;
    virtual bool Modifie() const = 0;
    virtual void Reprend(const Reprise& reprise) = 0;
};

// The changes not yet saved: the tables a save would write, whole, as it would write them; of the ledger only
// what changed since its file, the month on screen included.
Reprise Changements(FichiersSuivis& donnees, const Budget& ledger, const Instant& quand);
// The ledger file's lines with the recovered changes replayed: the store as it was.
void Rejoue(Ecritures& store, const Reprise& r);
// Whether the ledger `fichier` (as read from its file) is what replaying the changes gives on
// some earlier file: its lines end with the lines added, and none before them stands under a
// removed key. Then replaying them again would only repeat them.
bool DejaRejoue(const Ecritures& fichier, const Reprise& r);
// The size of a file, -1 when there is none.
std::int64_t TailleFichier(const std::string& chemin);

std::string FormateReprise(const Reprise& r);
// False when the bytes are not a whole recovery file of this program.
bool LitReprise(std::string_view octets, Reprise& r);

// Removes what EcritFichierEntier left beside `chemin` when it was stopped halfway: only files of
// the save's temporary shape ("Budget.rec.~varnel-N-Ab12Cd"), never a user's "Budget.rec.backup".
void RetireTemporaires(const std::string& chemin);
// Writes the bytes to a temporary file beside `chemin`, flushes it, renames it over `chemin`
// and flushes the folder. Throws ErreurFichier::Creation with the system's error.
void EcritFichierEntier(const std::string& chemin, std::string_view octets);

// What start-up finds in the recovery file's place.
enum class EtatReprise {
    Aucune,
    // Not a file this program could have written: a folder, a named pipe, anything else (a
    // device, a socket, a link not to be followed). Left as it is.
    Dossier,
    Fifo,
    PasUnFichier,
    // It cannot be read (`erreur`), or it is not a whole recovery file of this program.
    Illisible,
    Abimee,
    // The data files already hold these changes: a save went through before the file was removed.
    DejaEnregistree,
    // The ledger file changed since they were taken: they cannot be replayed on it.
    Perimee,
    // To be taken back, or kept as a backup.
    Offerte,
};

struct ConstatReprise
{
    EtatReprise etat = EtatReprise::Aucune;
    // From DejaEnregistree on.
    Reprise reprise;
    int erreur = 0;
};

// After the save's recovery and before the load: removes the writer's leftover temporaries,
// reads the recovery file of the data files and says what it is. Never waits on a named pipe.
ConstatReprise ExamineReprise(const FichiersSuivis& donnees);
// Takes the changes back through the save (the files they replace kept as a backup), then
// removes the file. Throws ErreurFichier, the file then kept for the next start.
void ReprendReprise(FichiersSuivis& donnees, const Reprise& r);
// Keeps the changes as a backup of their own, dated when they were seen, holding the data files
// as they would be with the changes taken back, then removes the file; its name. Throws
// ErreurFichier, the file then kept for the next start.
std::string GardeReprise(const FichiersSuivis& donnees, const Reprise& r);
// Removes the recovery file once reported (damaged, out of date, already saved). Only a
// regular file or a link of its name is removed.
void OublieReprise(const FichiersSuivis& donnees);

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
    // Its system error number (0 when unknown or when the last write went through).
    int Erreur() const;
    // Writes that failed since the writer was made.
    int Echecs() const;

private:
    void Boucle();
    std::string chemin_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<std::string> attente_;
    bool occupe_ = false, fin_ = false, echec_ = false;
    int erreur_ = 0, echecs_ = 0;
    std::thread fil_;
};

// Follows the changes for the recovery file, ticked every `Pas` milliseconds: the changes go to
// the file, written on the writer's thread, at most `Delai` seconds after the last one seen and
// at most `Plafond` seconds after the first one not yet written, for someone who never stops
// typing. Building them takes the small tables and the ledger's changes only, well under a
// millisecond even on a ledger of decades.
class SuiviReprise
{
public:
    SuiviReprise(FichiersSuivis& donnees, const Budget& ledger);
    void Tic(const Instant& maintenant);
    // Before a save: the changes go to the file now, waited for, so that a save stopped before
    // it removes the file leaves the very changes it wrote, seen as saved at the next start.
    void EcritMaintenant(const Instant& maintenant);
    // After a save, a refusal or a choice to quit without saving: no recovery file.
    void Retire();
    // Waits for the file to be on disk.
    void Attend() { ecrivain_.Attend(); }
    static std::string Chemin(const FichiersSuivis& donnees);

    // What the frame is to tell of the writes since the last call: the first failure of the run
    // (once, for a box), a failure while one is shown, or that the file is written again.
    enum class Avis { Rien, PremierEchec, Echec, Retabli };
    Avis Nouvelles();
    // The reason of the last failure, for the messages ("disque plein").
    std::string Raison() const;

    static constexpr std::int64_t Delai = 2;
    static constexpr std::int64_t Plafond = 10;
    // The clock reads whole seconds, so a change seen in one second may have come up to a tick
    // before it began: the file is due one second earlier than the bounds, which then hold for
    // any tick up to half a second.
    static constexpr int Pas = 250;

private:
    FichiersSuivis& donnees_;
    const Budget& ledger_;
    EcrivainReprise ecrivain_;
    // The changes last seen and last handed to the writer, by their digest only: after a large
    // import they are megabytes of lines, which two copies kept for a comparison would double.
    // None: no change (an empty file is none to write).
    std::optional<Empreinte128> vue_, ecrite_;
    // When the changes last seen were first seen: the file says so.
    Instant instantVu_{};
    bool enAttente_ = false;
    std::int64_t dernierChangement_ = 0, premierChangement_ = 0;
    int echecsVus_ = 0;
    bool signale_ = false, enEchec_ = false;
};
