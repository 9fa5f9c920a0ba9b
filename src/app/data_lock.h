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
    Etat Prend(const std::string& chemin);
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

    // What a holder wrote in the file: its process, host and user, one a line. Whatever the
    // bytes, the process and user are 0 and -1 where they do not read.
    struct Occupant
    {
        long pid = 0;
        std::string hote;
        long uid = -1;
    };
    // Only the first `TailleLue` bytes of the file are read.
    static Occupant LitOccupant(std::string_view texte);
    static constexpr std::size_t TailleLue = 512;

private:
    std::string chemin_;
    int fd_ = -1;
    int erreur_ = 0;
};
