#include "common/file_io.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace es {
namespace {

long panne = 0;
long appels = 0;
int erreurPanne = EIO;
long arret = 0;
std::string fige;
int erreurFige = EPERM;

bool Echoue()
{
    ++appels;
    if (arret != 0 && appels == arret)
        ::kill(::getpid(), SIGKILL);
    if (panne != 0 && appels == panne) {
        errno = erreurPanne;
        return true;
    }
    return false;
}

bool Fige(const char* chemin)
{
    if (fige.empty())
        return false;
    const char* barre = std::strrchr(chemin, '/');
    if (fige != (barre ? barre + 1 : chemin))
        return false;
    errno = erreurFige;
    return true;
}

} // namespace

ssize_t Ecrit(int fd, const void* octets, std::size_t taille)
{
    return Echoue() ? -1 : ::write(fd, octets, taille);
}

int Synchronise(int fd)
{
    return Echoue() ? -1 : ::fsync(fd);
}

int Tronque(int fd, off_t taille)
{
    return Echoue() ? -1 : ::ftruncate(fd, taille);
}

int Renomme(const char* ancien, const char* nouveau)
{
    return Echoue() || Fige(ancien) || Fige(nouveau) ? -1 : ::rename(ancien, nouveau);
}

int Lie(const char* fichier, const char* nouveau)
{
    return Echoue() || Fige(fichier) || Fige(nouveau) ? -1 : ::link(fichier, nouveau);
}

std::string DossierDe(const std::string& nom)
{
    const auto barre = nom.rfind('/');
    return barre == std::string::npos ? std::string(".") : nom.substr(0, barre + 1);
}

bool SynchroniseDossier(const char* dossier)
{
    const int fd = ::open(dossier, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = Synchronise(fd) == 0;
    const int erreur = errno;
    ::close(fd);
    errno = erreur;
    return ok;
}

void PanneAu(long n, int erreur)
{
    panne = n;
    erreurPanne = erreur;
    appels = 0;
}

long Appels()
{
    return appels;
}

void ArretAu(long n)
{
    arret = n;
    appels = 0;
}

void PanneSur(const std::string& nom, int erreur)
{
    fige = nom;
    erreurFige = erreur;
}

} // namespace es

bool EcritToutSansSeam(int fd, std::string_view t)
{
    while (!t.empty()) {
        const ssize_t n = ::write(fd, t.data(), t.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        t.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
