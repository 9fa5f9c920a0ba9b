#include "common/list_file.h"

#include "common/errors.h"
#include "common/file_io.h"
#include "common/save_batch.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FichierExiste(const std::string& nom)
{
    struct stat st;
    return ::stat(nom.c_str(), &st) == 0;
}

void VerifieFichierOrdinaire(const std::string& nom)
{
    // Opening a FIFO would block the start-up, and a device is no data file.
    struct stat st;
    if (::stat(nom.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw ErreurFichier::Ouverture(nom);
}

std::vector<std::string> ChargeListe(const std::string& nom)
{
    VerifieFichierOrdinaire(nom);
    std::FILE* f = std::fopen(nom.c_str(), "rb");
    if (!f)
        throw ErreurFichier::Ouverture(nom);
    std::string contenu;
    char tampon[1 << 16];
    std::size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0)
        contenu.append(tampon, n);
    const bool erreur = std::ferror(f) != 0;
    std::fclose(f);
    if (erreur)
        throw ErreurFichier::Ouverture(nom);

    std::vector<std::string> lignes;
    std::size_t debut = 0;
    const std::size_t taille = contenu.size();
    while (debut < taille) {
        std::size_t fin = contenu.find_first_of("\r\n", debut);
        if (fin == std::string::npos) {
            lignes.emplace_back(contenu, debut, taille - debut);
            break;
        }
        lignes.emplace_back(contenu, debut, fin - debut);
        debut = fin + (contenu[fin] == '\r' && fin + 1 < taille && contenu[fin + 1] == '\n' ? 2 : 1);
    }
    return lignes;
}

namespace {

std::string Dossier(const std::string& nom)
{
    const auto barre = nom.rfind('/');
    return barre == std::string::npos ? std::string(".") : nom.substr(0, barre + 1);
}

bool EcritTout(int fd, const std::string& texte)
{
    std::size_t fait = 0;
    while (fait < texte.size()) {
        const ssize_t n = es::Ecrit(fd, texte.data() + fait, texte.size() - fait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        fait += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t ModeDuFichier(const std::string& nom)
{
    struct stat st;
    if (::stat(nom.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return 0666 & ~masque;
}

// A missing file may be created. An existing one needs write permission; its owner goes by
// the file's own write bit, so that even an administrator's read-only file stays as it is.
bool Inscriptible(const std::string& nom)
{
    struct stat st;
    if (::stat(nom.c_str(), &st) != 0)
        return true;
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    return ::access(nom.c_str(), W_OK) == 0;
}

} // namespace

std::string CibleSauvegarde(const std::string& nom)
{
    std::string cible = nom;
    // A bounded walk, so that a loop of links ends as an error rather than hanging.
    for (int sauts = 0; sauts < 40; ++sauts) {
        struct stat st;
        if (::lstat(cible.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return cible;
        std::string lien(4096, '\0');
        const ssize_t n = ::readlink(cible.c_str(), lien.data(), lien.size());
        if (n < 0 || static_cast<std::size_t>(n) >= lien.size())
            throw ErreurFichier::Creation(nom);
        lien.resize(static_cast<std::size_t>(n));
        if (lien.front() == '/')
            cible = lien;
        else {
            const auto barre = cible.rfind('/');
            cible = (barre == std::string::npos ? std::string() : cible.substr(0, barre + 1)) + lien;
        }
    }
    throw ErreurFichier::Creation(nom);
}

void SauveListe(const std::string& nomDonne, const std::vector<std::string>& lignes)
{
    // The link stays a link and its target is the file replaced; a file the user may not
    // write is refused, as the system would refuse to write it in place.
    const std::string nom = CibleSauvegarde(nomDonne);
    if (!Inscriptible(nom))
        throw ErreurFichier::Creation(nomDonne);
    std::size_t total = 0;
    for (const auto& l : lignes)
        total += l.size() + 2;
    std::string texte;
    texte.reserve(total);
    for (const auto& l : lignes) {
        texte += l;
        texte += "\r\n";
    }

    std::string temporaire = nom + ".XXXXXX";
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0)
        throw ErreurFichier::Creation(nomDonne);
    bool ok = ::fchmod(fd, ModeDuFichier(nom)) == 0;
    ok = ok && EcritTout(fd, texte) && es::Synchronise(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && LotSauvegarde::Actif()) {
        // The batch renames it with the other files of the save, all or none.
        LotSauvegarde::Actif()->Ajoute(temporaire, nom, nomDonne, texte.size());
        return;
    }
    ok = ok && es::Renomme(temporaire.c_str(), nom.c_str()) == 0;
    if (!ok) {
        ::unlink(temporaire.c_str());
        throw ErreurFichier::Creation(nomDonne);
    }
    // The rename itself reaches the disk only with the folder's own entry.
    if (!es::SynchroniseDossier(Dossier(nom).c_str()))
        throw ErreurFichier::Creation(nomDonne);
}
