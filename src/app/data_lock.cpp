#include "app/data_lock.h"

#include "app/data_seal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

int panneOuverture = 0;
long long maintenantFixe = 0;

std::string Hote()
{
    return NomHote();
}

long long Maintenant()
{
    return maintenantFixe != 0 ? maintenantFixe : static_cast<long long>(::time(nullptr));
}

std::string Utilisateur()
{
    std::string r;
    if (const passwd* p = ::getpwuid(::getuid()); p && p->pw_name)
        r = p->pw_name;
    for (auto& c : r)
        if (static_cast<unsigned char>(c) < 32)
            c = '?';
    return r.substr(0, 64);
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
    // ELOOP is what O_NOFOLLOW gives for a symbolic link, and EISDIR comes from opening a
    // directory for writing.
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

constexpr const char* VariableTransmise = "VARNEL_VERROU";

// The descriptor the starting copy handed over, once: read and cleared, so that no program this
// one starts sees it. -1 when there is none or it is not a number of a descriptor.
int DescripteurTransmis()
{
    const char* v = std::getenv(VariableTransmise);
    if (!v)
        return -1;
    const std::string texte = v;
    ::unsetenv(VariableTransmise);
    int fd = -1;
    const auto r = std::from_chars(texte.data(), texte.data() + texte.size(), fd);
    if (r.ec != std::errc() || r.ptr != texte.data() + texte.size() || fd <= STDERR_FILENO)
        return -1;
    return fd;
}

// Whether `fd` is the lock file that bears the name `chemin`, open for writing.
bool EstLeVerrou(int fd, const std::string& chemin)
{
    struct stat ouvert, nom;
    const int mode = ::fcntl(fd, F_GETFL);
    return mode >= 0 && (mode & O_ACCMODE) == O_RDWR && ::fstat(fd, &ouvert) == 0 &&
           S_ISREG(ouvert.st_mode) && ::lstat(chemin.c_str(), &nom) == 0 && S_ISREG(nom.st_mode) &&
           nom.st_ino == ouvert.st_ino && nom.st_dev == ouvert.st_dev;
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
    o.utilisateur = ligne();
    o.pris = std::max(0L, Nombre(ligne(), 0));
    o.rafraichi = std::max(0L, Nombre(ligne(), 0));
    return o;
}

bool VerrouDonnees::Ecrit(int fd)
{
    const std::string texte = std::to_string(::getpid()) + "\n" + Hote() + "\n" + std::to_string(::getuid()) +
                              "\n" + Utilisateur() + "\n" + std::to_string(pris_) + "\n" +
                              std::to_string(Maintenant()) + "\n";
    // Shorter first, so that a reader never sees the end of a longer text left behind.
    return ::ftruncate(fd, 0) == 0 &&
           ::pwrite(fd, texte.data(), texte.size(), 0) == static_cast<ssize_t>(texte.size());
}

bool VerrouDonnees::Rafraichit()
{
    return fd_ >= 0 && Ecrit(fd_);
}

void VerrouDonnees::FixeMaintenant(long long secondes)
{
    maintenantFixe = secondes;
}

VerrouDonnees::Etat VerrouDonnees::Prend(const std::string& chemin, bool forcer)
{
    Libere();
    erreur_ = 0;
    tenant_ = Occupant();
    pris_ = Maintenant();
    // Outside input names only a descriptor, never a path: it is taken over only when it is
    // this folder's lock file, and its lock is then that of this copy (same open file).
    if (const int transmis = DescripteurTransmis(); transmis >= 0 && EstLeVerrou(transmis, chemin)) {
        if (::flock(transmis, LOCK_EX | LOCK_NB) == 0) {
            ::fcntl(transmis, F_SETFD, FD_CLOEXEC);
            // Taken when the copy that handed it over took it: the folder never changed hands.
            if (const Occupant avant = Lit(transmis); avant.pris > 0)
                pris_ = avant.pris;
            if (Ecrit(transmis)) {
                chemin_ = chemin;
                fd_ = transmis;
                return Etat::Pris;
            }
        }
        ::close(transmis);
    }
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
        // No process here holds it. Another computer's words came with the folder: that
        // program may be running there, or ended without letting go. This computer's, with its
        // process gone, are left from a crash here and taken over.
        if (!forcer) {
            const Occupant o = Lit(fd);
            if (!o.hote.empty() && o.hote != Hote()) {
                ::close(fd);
                tenant_ = o;
                const long long dernier = std::max(o.pris, o.rafraichi);
                const long long age = Maintenant() - dernier;
                return dernier > 0 && age < Fraicheur && age > -Fraicheur ? Etat::AutreOrdinateur
                                                                          : Etat::AutreOrdinateurAbandonne;
            }
        }
        // The file may have been removed by the copy that held it just before: lock the one
        // that bears the name.
        struct stat nom;
        if (::stat(chemin.c_str(), &nom) != 0 || nom.st_ino != st.st_ino || nom.st_dev != st.st_dev) {
            ::close(fd);
            continue;
        }
        bool ok = Ecrit(fd);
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

bool VerrouDonnees::Transmet(const std::function<bool()>& lance)
{
    if (fd_ < 0)
        return lance();
    const int drapeaux = ::fcntl(fd_, F_GETFD);
    if (drapeaux < 0 || ::fcntl(fd_, F_SETFD, drapeaux & ~FD_CLOEXEC) != 0 ||
        ::setenv(VariableTransmise, std::to_string(fd_).c_str(), 1) != 0) {
        // It cannot be handed over: let go first, so that the new copy can take it at all.
        ::unsetenv(VariableTransmise);
        Libere();
        return lance();
    }
    const bool parti = lance();
    ::unsetenv(VariableTransmise);
    ::fcntl(fd_, F_SETFD, drapeaux);
    if (parti) {
        ::close(fd_);
        fd_ = -1;
        chemin_.clear();
    }
    return parti;
}

void VerrouDonnees::PanneOuverture(int erreur)
{
    panneOuverture = erreur;
}

// The name is removed while the lock is still held. Closing first would let another copy lock the
// file and then lose its name to this call. A second call does nothing.
void VerrouDonnees::Libere()
{
    if (fd_ < 0)
        return;
    ::unlink(chemin_.c_str());
    ::close(fd_);
    fd_ = -1;
}
