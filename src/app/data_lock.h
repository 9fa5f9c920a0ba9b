#pragma once

#include <functional>
#include <string>
#include <string_view>

// The lock that keeps a second copy of the program away from a data folder while one runs: a
// file beside the data files, readable by the user alone, locked by the system for as long as
// its process lives, so that a lock left by a crash, a power cut or another machine never
// keeps the data closed.
class VerrouDonnees
{
public:
    enum class Etat {
        Pris,
        // A live copy of this user on this host holds it.
        AutreExemplaire,
        // A live process holds it, but another user's or another host's.
        AutreProgramme,
        // Written by a copy on another computer (a folder kept in step by a sync service, which
        // carries no system lock): refreshed less than ten minutes ago, it is open there now;
        // older, the program did not end there. Not taken: the user chooses (Prend with
        // `forcer`), see Tenant.
        AutreOrdinateur,
        AutreOrdinateurAbandonne,
        // It could not be made: the folder is read-only, full, not writable, or the name is
        // taken by something that is not a regular file.
        LectureSeule,
        Plein,
        Interdit,
        PasUnFichier,
        AutreErreur,
    };

    VerrouDonnees() = default;
    ~VerrouDonnees() { Libere(); }
    VerrouDonnees(const VerrouDonnees&) = delete;
    VerrouDonnees& operator=(const VerrouDonnees&) = delete;

    // Never waits, and writes nothing in a folder the user may not write to: a read-only
    // folder is told before any file is made there. A lock handed over by the copy that started
    // this one (see Transmet) is taken as it stands, when the descriptor named is that very file
    // and holds its lock.
    // `forcer`: the user chose to open the data here as well, over another computer's lock.
    Etat Prend(const std::string& chemin, bool forcer = false);
    // Writes the time again, so that another computer can tell the copy is still running
    // (every minute while it runs). False when it could not be written.
    bool Rafraichit();
    // Hands the lock over to the copy of the program that `lance` starts: its descriptor stays
    // open across that start, its number in the environment variable VARNEL_VERROU, so that the
    // folder is never unlocked in between. When `lance` succeeds this copy lets go of its
    // descriptor, the file left in place; otherwise it keeps the lock. Returns what `lance` did.
    bool Transmet(const std::function<bool()>& lance);
    // The system's error number behind AutreErreur.
    int Erreur() const { return erreur_; }
    void Libere();

    // The test seam: the next lock file cannot be opened, failing with `erreur` as a read-only,
    // full or forbidden folder would make it fail (0: none), before anything is made or written
    // in the folder. Tests run as an administrator, whom no folder refuses.
    static void PanneOuverture(int erreur);

    // What a holder wrote in the file: its process, host, user id, user name, the time it took
    // the lock and the time it last refreshed it (seconds since 1970), one a line (format in
    // docs/sync.md). Whatever the bytes, the numbers are 0 (the user -1) where they do not
    // read; a lock of an earlier version has the first three lines only.
    struct Occupant
    {
        long pid = 0;
        std::string hote;
        long uid = -1;
        std::string utilisateur;
        long long pris = 0, rafraichi = 0;
    };
    // The holder named by the file when Prend answered AutreOrdinateur or AutreOrdinateurAbandonne.
    const Occupant& Tenant() const { return tenant_; }
    // Refreshed within this many seconds, another computer's lock is one in use there.
    static constexpr long long Fraicheur = 10 * 60;
    static constexpr int SecondesEntreRafraichissements = 60;
    // The test seam: the clock the lock reads, in seconds since 1970 (0: the system's).
    static void FixeMaintenant(long long secondes);
    // Only the first `TailleLue` bytes of the file are read.
    static Occupant LitOccupant(std::string_view texte);
    static constexpr std::size_t TailleLue = 512;

private:
    bool Ecrit(int fd);

    std::string chemin_;
    Occupant tenant_;
    long long pris_ = 0;
    int fd_ = -1;
    int erreur_ = 0;
};
