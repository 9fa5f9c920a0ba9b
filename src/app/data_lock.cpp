#include "app/data_lock.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

int panneOuverture = 0;

std::string Hote()
{
    char nom[256] = {};
    ::gethostname(nom, sizeof nom - 1);
    return nom;
}

VerrouDonnees::Etat Cause(int erreur)
{
    switch (erreur) {
    case EROFS:
        return VerrouDonnees::Etat::LectureSeule;
    case ENOSPC:
    case EDQUOT:
        return VerrouDonnees::Etat::Plein;
    case EACCES:
    case EPERM:
        return VerrouDonnees::Etat::Interdit;
    case EISDIR:
    case ELOOP:
    case ENXIO:
    case ETXTBSY:
        return VerrouDonnees::Etat::PasUnFichier;
    default:
        return VerrouDonnees::Etat::AutreErreur;
    }
}

VerrouDonnees::Occupant Lit(int fd)
{
    char tampon[VerrouDonnees::TailleLue];
    const ssize_t n = ::pread(fd, tampon, sizeof tampon, 0);
    return VerrouDonnees::LitOccupant(std::string_view(tampon, n > 0 ? static_cast<std::size_t>(n) : 0));
}

long Nombre(const std::string& texte, long sinon)
{
    // strtol saturates rather than overflows; anything after the digits is ignored.
    char* fin = nullptr;
    errno = 0;
    const long n = std::strtol(texte.c_str(), &fin, 10);
    return fin == texte.c_str() || errno == ERANGE ? sinon : n;
}

// The folder the lock goes in: what precedes the last slash, the current one without any.
std::string DossierDe(const std::string& chemin)
{
    const auto barre = chemin.rfind('/');
    if (barre == std::string::npos)
        return ".";
    return barre == 0 ? "/" : chemin.substr(0, barre);
}

bool ExemplaireVivant(const VerrouDonnees::Occupant& o)
{
    // A number past the process ids would wrap to -1, which kill() takes as every process.
    return o.pid > 0 && o.pid <= std::numeric_limits<pid_t>::max() &&
           o.uid == static_cast<long>(::getuid()) && o.hote == Hote() &&
           (::kill(static_cast<pid_t>(o.pid), 0) == 0 || errno == EPERM);
}

} // namespace

VerrouDonnees::Occupant VerrouDonnees::LitOccupant(std::string_view texte)
{
    texte = texte.substr(0, TailleLue);
    std::size_t p = 0;
    auto ligne = [&] {
        const auto lf = texte.find('\n', p);
        std::string l(texte.substr(p, lf == std::string_view::npos ? std::string_view::npos : lf - p));
        p = lf == std::string_view::npos ? texte.size() : lf + 1;
        return l;
    };
    Occupant o;
    o.pid = Nombre(ligne(), 0);
    o.hote = ligne();
    o.uid = Nombre(ligne(), -1);
    return o;
}

VerrouDonnees::Etat VerrouDonnees::Prend(const std::string& chemin)
{
    Libere();
    erreur_ = 0;
    // A folder on a read-only disk, or one the user may not write to, even when a lock file
    // left there could still be opened: the data could not be saved there.
    if (panneOuverture != 0 || ::access(DossierDe(chemin).c_str(), W_OK) != 0) {
        erreur_ = panneOuverture != 0 ? std::exchange(panneOuverture, 0) : errno;
        return Cause(erreur_);
    }
    for (int essai = 0; essai < 10; ++essai) {
        // No link followed, no wait on a FIFO, and the user alone may read it.
        const int fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            erreur_ = errno;
            return Cause(errno);
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Etat::PasUnFichier;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            const Occupant o = Lit(fd);
            if (e == EWOULDBLOCK) {
                ::close(fd);
                return ExemplaireVivant(o) ? Etat::AutreExemplaire : Etat::AutreProgramme;
            }
            // A system without such locks: the holder's own words decide.
            if (ExemplaireVivant(o)) {
                ::close(fd);
                return Etat::AutreExemplaire;
            }
        }
        // The file may have been removed by the copy that held it just before: lock the one
        // that bears the name.
        struct stat nom;
        if (::stat(chemin.c_str(), &nom) != 0 || nom.st_ino != st.st_ino || nom.st_dev != st.st_dev) {
            ::close(fd);
            continue;
        }
        const std::string texte =
            std::to_string(::getpid()) + "\n" + Hote() + "\n" + std::to_string(::getuid()) + "\n";
        bool ok = ::ftruncate(fd, 0) == 0;
        ok = ok && ::pwrite(fd, texte.data(), texte.size(), 0) == static_cast<ssize_t>(texte.size());
        if (ok && st.st_uid == ::geteuid())
            ok = ::fchmod(fd, 0600) == 0;
        if (!ok) {
            erreur_ = errno;
            ::close(fd);
            ::unlink(chemin.c_str());
            return Cause(erreur_);
        }
        chemin_ = chemin;
        fd_ = fd;
        return Etat::Pris;
    }
    return Etat::AutreErreur;
}

void VerrouDonnees::PanneOuverture(int erreur)
{
    panneOuverture = erreur;
}

void VerrouDonnees::Libere()
{
    if (fd_ < 0)
        return;
    ::unlink(chemin_.c_str());
    ::close(fd_);
    fd_ = -1;
}
