#pragma once

#include "common/date.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The automatic backups: before a save replaces the data files, the set it replaces is kept,
// compressed, in the folder "sauvegardes" beside them, one file per save. Their format and
// their schedule are described in docs/backups.md.

// Seconds since 01/01/1970 of a local time of the clock, for ages and orderings.
std::int64_t Secondes(const Instant& q);

// One data file of a set: its bare name in the data folder and its bytes. A file that did not
// exist when the set was taken is absent from it.
struct FichierGarde
{
    std::string nom;
    std::string contenu;
};

// What the list of backups shows, read from a backup's header without decompressing it.
struct InfoSauvegarde
{
    std::string fichier; // bare name in the backups folder
    Instant instant;
    std::uint64_t ecritures = 0;   // entries of the ledger
    std::string derniere;          // the ledger's last entry date, dd/mm/yyyy, or empty
    std::uint64_t taille = 0;      // bytes the file really holds on disk (its blocks)
    int rang = 1;                  // 1, then the "-n" of a later backup of the same second
    std::uint64_t nombre = 0;      // files held
    std::vector<std::string> noms; // their names, when the header gives them (not before)
};

// The ledger's entries and its last entry date, from the ledger file's bytes.
void CompteEcritures(std::string_view ledger, std::uint64_t& ecritures, std::string& derniere);

// The same count from the bytes handed piece after piece, cut anywhere, so that a ledger of
// decades is counted on its way to the compressor without being whole in memory.
class CompteurEcritures
{
public:
    void Ajoute(std::string_view morceau);
    // After the last piece: counts a last line that has no line end.
    void Termine();

    std::uint64_t ecritures = 0;
    std::string derniere; // dd/mm/yyyy, or empty

private:
    // A line's first characters, all that the count looks at: key, column, date.
    static constexpr std::size_t Utile = 23;
    void Ligne(std::string_view debut, std::size_t longueur);
    std::string cleMax_;
    // A line cut by the end of a piece: its first characters and its length so far.
    bool enCours_ = false;
    std::string debut_;
    std::size_t longueur_ = 0;
};

// A backup file's bytes: a short text header, then the files in one zstd frame.
std::string Archive(const Instant& quand, const std::vector<FichierGarde>& fichiers);
// The header of a backup's bytes; false when they are not a backup of this program.
bool LitEnTete(std::string_view octets, InfoSauvegarde& info);
// The files of a backup, unpacked a piece at a time. Only bare names among `permis` are taken.
// Each file's announced size is checked against its load bound (TailleMaxFichier) and against
// `plafond`, before any of its bytes are unpacked, and its bytes are kept only as they really
// come out of the frame: a few bytes claiming gigabytes take no memory. Anything else, a
// damaged frame, or a frame holding less or more than it announces is refused with an
// ErreurFichier naming the backup and saying why.
std::vector<FichierGarde> Desarchive(std::string_view octets, const std::string& nom,
                                     const std::vector<std::string>& permis,
                                     std::uint64_t plafond = std::numeric_limits<std::uint64_t>::max());

// The backups folder of a data folder.
class Sauvegardes
{
public:
    // `dossier`: the data folder ("." for the current one).
    explicit Sauvegardes(std::string dossier);

    const std::string& Dossier() const { return dossier_; }
    // "…/sauvegardes".
    std::string Chemin() const;

    // Writes the set as a new backup, flushed to disk with its folder entry before it
    // returns. Throws ErreurFichier::Creation naming the backup, nothing left behind.
    std::string Ecrit(const Instant& quand, const std::vector<FichierGarde>& fichiers) const;
    // Reads, compresses and writes the named files of the data folder that exist.
    std::string EcritDepuisDisque(const Instant& quand, const std::vector<std::string>& noms) const;
    // The backups, newest first. Files of another shape are not listed, nor anything through a
    // folder that Verifie refuses.
    std::vector<InfoSauvegarde> Liste() const;
    // Throws ErreurFichier, saying why, when the folder is a link that is not followed (one
    // put there by another user: see LienSuivi), the rule of writing, listing and reading alike.
    void Verifie() const;
    // The files of one listed backup (see Desarchive), read from the file a piece at a time:
    // the peak memory is the files restored and a few small buffers.
    std::vector<FichierGarde> Lit(const std::string& fichier, const std::vector<std::string>& permis,
                                  std::uint64_t plafond = std::numeric_limits<std::uint64_t>::max()) const;
    // Removes what the schedule no longer keeps; the names removed.
    std::vector<std::string> Elague(const Instant& maintenant, std::uint64_t limite = LimiteOctets) const;

    // The space the backups may take in all; the newest ones are kept whatever their size.
    static constexpr std::uint64_t LimiteOctets = std::uint64_t{1} << 30;
    // The newest backups that no pruning removes, whatever their dates or sizes.
    static constexpr std::size_t GardeesToujours = 10;

private:
    std::string dossier_;
};

// The schedule: which of the backups (any order) are kept at `maintenant`. Every backup of the
// last 7 days; then the newest of each week for 8 weeks, the newest of each month for 24 months;
// then, oldest first, what exceeds `limite` bytes is dropped. The 10 newest are always kept. A
// backup dated more than a day after `maintenant` is kept and counts for nothing: not in the
// order, not in the weeks and months, not in the size. A clock more than 31 days past the
// newest backup dated before it (a clock set forward, or a long absence) keeps everything.
std::vector<bool> AGarder(const std::vector<InfoSauvegarde>& liste, const Instant& maintenant,
                          std::uint64_t limite);

// A backup taken on another core while the save writes its temporaries: started before them,
// waited for before the renames. Attend throws the backup's error, if any.
class SauvegardeParallele
{
public:
    SauvegardeParallele(const Sauvegardes& ou, const Instant& quand, std::vector<std::string> noms);
    ~SauvegardeParallele();
    SauvegardeParallele(const SauvegardeParallele&) = delete;
    SauvegardeParallele& operator=(const SauvegardeParallele&) = delete;
    // The backup's name.
    std::string Attend();

private:
    struct Etat;
    std::unique_ptr<Etat> etat_;
};
