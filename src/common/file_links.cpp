#include "common/file_links.h"

#include "common/errors.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// Stricter than the kernel's protected-links rule, which covers sticky folders only: a link is
// followed only when it is the user's own, and for root only when the folder is root's too. Run
// as root in another user's folder, that user's link to a system file would have the save
// replace the system file.
bool LienSuivi(const std::string& lien)
{
    struct stat l, d;
    if (::lstat(lien.c_str(), &l) != 0 || !S_ISLNK(l.st_mode))
        return true;
    const auto barre = lien.rfind('/');
    const std::string dossier = barre == std::string::npos ? std::string(".") : lien.substr(0, barre + 1);
    if (::stat(dossier.c_str(), &d) != 0)
        return false;
    const uid_t moi = ::geteuid();
    return l.st_uid == moi && (moi != 0 || d.st_uid == 0);
}

namespace {

enum class Chaine { Suivie, Refusee, Rompue };

// The end of the chain of links from `nom`. Rompue: a loop, or a link that cannot be read.
Chaine SuitLiens(const std::string& nom, std::string& cible)
{
    cible = nom;
    // A bounded walk, so that a loop of links ends as an error rather than hanging.
    for (int sauts = 0; sauts < 40; ++sauts) {
        struct stat st;
        if (::lstat(cible.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return Chaine::Suivie;
        if (!LienSuivi(cible))
            return Chaine::Refusee;
        std::string lien(4096, '\0');
        const ssize_t n = ::readlink(cible.c_str(), lien.data(), lien.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= lien.size())
            return Chaine::Rompue;
        lien.resize(static_cast<std::size_t>(n));
        if (lien.front() == '/') {
            cible = lien;
        } else {
            const auto barre = cible.rfind('/');
            cible = (barre == std::string::npos ? std::string() : cible.substr(0, barre + 1)) + lien;
        }
    }
    return Chaine::Rompue;
}

} // namespace

bool ChaineRefusee(const std::string& nom)
{
    std::string cible;
    return SuitLiens(nom, cible) == Chaine::Refusee;
}

std::string CibleSauvegarde(const std::string& nom)
{
    std::string cible;
    switch (SuitLiens(nom, cible)) {
    case Chaine::Suivie:
        return cible;
    case Chaine::Refusee:
        throw ErreurFichier::LienRefuse(nom);
    case Chaine::Rompue:
        break;
    }
    throw ErreurFichier::Creation(nom, ELOOP);
}
