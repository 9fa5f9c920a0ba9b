// The lock over a scratch folder. The lock reads one thing of Budget.lck, its holder's process,
// host and user, and only when the system's own lock is taken or missing; what else decides is
// the kind of thing that bears the name. So the input picks that kind (a file, one a live lock
// holds, a folder, a FIFO, a link to a file, a dangling link, nothing, a folder that refuses
// writing) and the bytes the file holds. Whatever they are: the holder's words never crash nor
// hang it; a plain file is taken over and ends holding this process's words, read-only to
// others, and gone once let go; one another lock holds is left byte for byte; anything else
// that bears the name is left as it is, the file a link points to included; a folder that
// refuses writing gets nothing made in it.
#include "fuzz_support.h"

#include "app/data_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum Sorte { Fichier, Tenu, Dossier, Fifo, Lien, LienMort, Rien, Refus, NbSortes };

std::string Hote()
{
    char nom[256] = {};
    ::gethostname(nom, sizeof nom - 1);
    return nom;
}

std::string Contenu(const std::string& chemin)
{
    std::string r;
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    char tampon[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, tampon, sizeof tampon)) > 0;)
        r.append(tampon, static_cast<std::size_t>(n));
    if (fd >= 0)
        ::close(fd);
    return r;
}

void EcritFichier(const std::string& chemin, const std::string& octets)
{
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    fuzz::Verifie(fd >= 0, "the scratch file is made");
    fuzz::Verifie(::write(fd, octets.data(), octets.size()) == static_cast<ssize_t>(octets.size()),
                  "the scratch file is written");
    ::close(fd);
}

void Vide(const fs::path& dossier)
{
    std::error_code ignore;
    for (const auto& e : fs::directory_iterator(dossier, ignore))
        fs::remove_all(e.path(), ignore);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the kind, the others are the file's.
    const auto sorte = static_cast<Sorte>(size > 0 ? data[0] % NbSortes : Rien);
    const std::string octets = size > 1 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";

    // The holder's words alone, whatever they are.
    const VerrouDonnees::Occupant o = VerrouDonnees::LitOccupant(octets);
    fuzz::Verifie(o.hote.size() <= VerrouDonnees::TailleLue, "the host read within the bytes read");
    fuzz::Verifie(o.hote.find('\n') == std::string::npos, "the host is one line");
    fuzz::Verifie(o.uid >= -1 || octets.find('-') != std::string::npos, "a negative user is written so");

    const fs::path& dossier = fuzz::Dossier();
    Vide(dossier);
    const std::string chemin = (dossier / "Budget.lck").string();
    const std::string cible = (dossier / "cible").string();
    int tenu = -1;
    switch (sorte) {
    case Fichier:
        EcritFichier(chemin, octets);
        break;
    case Tenu:
        EcritFichier(chemin, octets);
        tenu = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
        fuzz::Verifie(tenu >= 0 && ::flock(tenu, LOCK_EX | LOCK_NB) == 0, "the harness holds the lock");
        break;
    case Dossier:
        fuzz::Verifie(::mkdir(chemin.c_str(), 0700) == 0, "the folder is made");
        break;
    case Fifo:
        fuzz::Verifie(::mkfifo(chemin.c_str(), 0600) == 0, "the FIFO is made");
        break;
    case Lien:
        EcritFichier(cible, octets);
        fuzz::Verifie(::symlink("cible", chemin.c_str()) == 0, "the link is made");
        break;
    case LienMort:
        fuzz::Verifie(::symlink("absente", chemin.c_str()) == 0, "the link is made");
        break;
    case Rien:
        break;
    case Refus:
        VerrouDonnees::PanneOuverture(octets.empty() ? EROFS : static_cast<unsigned char>(octets[0]) + 1);
        break;
    case NbSortes:
        break;
    }

    const std::string mots =
        std::to_string(::getpid()) + "\n" + Hote() + "\n" + std::to_string(::getuid()) + "\n";
    {
        VerrouDonnees verrou;
        const VerrouDonnees::Etat etat = verrou.Prend(chemin);
        struct stat st;
        const bool la = ::lstat(chemin.c_str(), &st) == 0;
        switch (sorte) {
        case Fichier:
        case Rien:
            // Another computer's words (a sync service brought the file) are never taken over
            // without the user's word.
            if (sorte == Fichier && !o.hote.empty() && o.hote != Hote()) {
                fuzz::Verifie(etat == VerrouDonnees::Etat::AutreOrdinateur ||
                                  etat == VerrouDonnees::Etat::AutreOrdinateurAbandonne,
                              "another computer's lock is not taken");
                fuzz::Verifie(la && Contenu(chemin) == octets,
                              "another computer's lock is left byte for byte");
                fuzz::Verifie(verrou.Prend(chemin, true) == VerrouDonnees::Etat::Pris,
                              "taken when the user says so");
            } else {
                fuzz::Verifie(etat == VerrouDonnees::Etat::Pris, "a plain file or none is taken over");
            }
            fuzz::Verifie(::lstat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                              (st.st_mode & 0777) == 0600,
                          "the lock is the user's alone");
            fuzz::Verifie(Contenu(chemin).starts_with(mots), "the lock holds this process's words");
            verrou.Libere();
            fuzz::Verifie(::lstat(chemin.c_str(), &st) != 0, "the lock let go is gone");
            break;
        case Tenu:
            fuzz::Verifie(etat == VerrouDonnees::Etat::AutreExemplaire ||
                              etat == VerrouDonnees::Etat::AutreProgramme,
                          "a lock held elsewhere is not taken");
            fuzz::Verifie(etat == VerrouDonnees::Etat::AutreProgramme || o.pid > 0,
                          "only a holder that names a process is a live copy");
            fuzz::Verifie(octets != mots || etat == VerrouDonnees::Etat::AutreExemplaire,
                          "this process's own words name a live copy");
            fuzz::Verifie(la && Contenu(chemin) == octets, "a lock held elsewhere is left byte for byte");
            break;
        case Dossier:
        case Fifo:
        case Lien:
        case LienMort:
            fuzz::Verifie(etat == VerrouDonnees::Etat::PasUnFichier, "what is not a plain file is refused");
            fuzz::Verifie(la && (sorte != Dossier || S_ISDIR(st.st_mode)) &&
                              (sorte != Fifo || S_ISFIFO(st.st_mode)) &&
                              (sorte < Lien || S_ISLNK(st.st_mode)),
                          "what bears the name is left as it is");
            fuzz::Verifie(sorte != Lien || Contenu(cible) == octets, "the file a link points to is left");
            fuzz::Verifie(sorte != LienMort || ::access((dossier / "absente").c_str(), F_OK) != 0,
                          "no file is made through a link");
            break;
        case Refus:
            fuzz::Verifie(etat != VerrouDonnees::Etat::Pris, "a folder that refuses writing is not locked");
            fuzz::Verifie(fs::is_empty(dossier), "nothing is made in a folder that refuses writing");
            break;
        case NbSortes:
            break;
        }
    }
    if (tenu >= 0)
        ::close(tenu);
    return 0;
}
