#include "common/save_batch.h"

#include "common/direct_write.h"
#include "common/errors.h"
#include "common/file_io.h"
#include "common/file_links.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

LotSauvegarde* actif = nullptr;

constexpr const char* EnTete = "VARNEL-JOURNAL 3";
// The journals of earlier versions: no command, no digests; still recovered.
constexpr const char* EnTeteSansCommande = "VARNEL-JOURNAL 2";
constexpr const char* LigneCommande = "Commande ";
// Far above the commands' own names; a journal that says more is not this program's.
constexpr std::size_t LongueurMaxCommande = 120;
// The journal's last line: the renames are to be completed, or undone.
constexpr const char* Fin = "FIN";
constexpr const char* Annuler = "ANNULER";
constexpr const char* Marque = ".~varnel-";
constexpr std::size_t LongueurAleatoire = 6;
// Far above what seven names take, and small enough that a planted file is never read whole.
constexpr std::size_t TailleMaxJournal = 64 * 1024;

bool EstAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string NomSeul(const std::string& chemin)
{
    const auto barre = chemin.rfind('/');
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

std::string Prefixe(const std::string& chemin)
{
    const auto barre = chemin.rfind('/');
    return barre == std::string::npos ? std::string() : chemin.substr(0, barre + 1);
}

std::string DossierOuPoint(const std::string& prefixe)
{
    return prefixe.empty() ? std::string(".") : prefixe;
}

// A regular file of this user, not a link; its size and inode.
bool FichierAMoi(const std::string& chemin, struct stat& st)
{
    return ::lstat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// False with errno set when a write failed.
bool EcritTout(int fd, const char* octets, std::size_t taille)
{
    std::size_t fait = 0;
    while (fait < taille) {
        const ssize_t n = es::Ecrit(fd, octets + fait, taille - fait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        fait += static_cast<std::size_t>(n);
    }
    return true;
}

// The journal's name is taken by something this program cannot replace (a folder, another
// user's file in a shared folder).
bool PlacePrise(int erreur)
{
    return erreur == EISDIR || erreur == ENOTEMPTY || erreur == EEXIST || erreur == EPERM ||
           erreur == EACCES || erreur == EBUSY;
}

// The journal itself goes through a temporary file and a rename: it is there whole or not at all.
// `journal`: where it goes, and where it stands once written. When its name is taken by
// something that cannot be replaced, the flushed temporary stays the journal under its own
// name, which the recovery looks for then; a Budget.jnl planted there never blocks a save.
// 0, or the system's error number of the step that failed.
int EcritJournal(std::string& journal, const std::string& texte)
{
    std::string temporaire = ModeleTemporaire(journal, SorteTemporaire::Nouveau);
    if (const auto marque = journal.rfind(Marque); marque != std::string::npos)
        temporaire = ModeleTemporaire(journal.substr(0, marque), SorteTemporaire::Nouveau);
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0)
        return errno;
    int erreur = EcritTout(fd, texte.data(), texte.size()) && es::Synchronise(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && erreur == 0)
        erreur = errno;
    if (erreur == 0 && es::Renomme(temporaire.c_str(), journal.c_str()) != 0) {
        erreur = errno;
        struct stat st;
        if (PlacePrise(erreur) && ::lstat(journal.c_str(), &st) == 0 && !FichierAMoi(journal, st)) {
            journal = temporaire;
            erreur = 0;
        }
    }
    if (erreur != 0) {
        ::unlink(temporaire.c_str());
        return erreur;
    }
    return es::SynchroniseDossier(DossierOuPoint(Prefixe(journal)).c_str()) ? 0 : errno;
}

void RetireJournal(const std::string& journal)
{
    ::unlink(journal.c_str());
    es::SynchroniseDossier(DossierOuPoint(Prefixe(journal)).c_str());
}

// One replacement as the journal holds it, with the paths it stands for.
struct Entree
{
    std::uint64_t taille = 0;
    std::uint64_t empreinte = 0; // of the new content, when the journal gives it
    bool empreinteConnue = false;
    std::string nom;                // the data file's bare name
    std::string temporaire, ancien; // bare names beside the target
    std::string cible;              // the target's path, past any link
    std::string cheminTemporaire, cheminAncien;
};

std::string Cite(std::string_view texte)
{
    std::string r(texte.substr(0, 80));
    for (auto& c : r)
        if (static_cast<unsigned char>(c) < 32)
            c = '?';
    return "\xAB " + r + (texte.size() > 80 ? "\x85" : "") + " \xBB";
}

// The paths of an entry from its bare names, or the reason it is refused.
std::string Situe(const std::string& dossier, Entree& e)
{
    try {
        e.cible = CibleSauvegarde(dossier + e.nom);
    } catch (const ErreurFichier&) {
        return "il nomme " + Cite(e.nom) + ", un lien qui n'est pas suivi";
    }
    const std::string de = NomSeul(e.cible);
    if (!EstTemporaireDe(e.temporaire, de, SorteTemporaire::Nouveau))
        return "il nomme " + Cite(e.temporaire) + ", qui n'est pas un fichier provisoire de " + Cite(e.nom);
    if (!e.ancien.empty() && !EstTemporaireDe(e.ancien, de, SorteTemporaire::Ancien))
        return "il nomme " + Cite(e.ancien) + ", qui n'est pas un fichier provisoire de " + Cite(e.nom);
    e.cheminTemporaire = Prefixe(e.cible) + e.temporaire;
    e.cheminAncien = e.ancien.empty() ? std::string() : Prefixe(e.cible) + e.ancien;
    return {};
}

// A decimal number of at most 20 digits that fits 64 bits.
bool Nombre(const std::string& texte, std::uint64_t& n)
{
    if (texte.empty() || texte.size() > 20)
        return false;
    n = 0;
    for (const char c : texte) {
        if (c < '0' || c > '9')
            return false;
        const auto chiffre = static_cast<std::uint64_t>(c - '0');
        if (n > (UINT64_MAX - chiffre) / 10)
            return false;
        n = n * 10 + chiffre;
    }
    return true;
}

bool TexteSimple(std::string_view t)
{
    for (const char c : t)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    return true;
}

// A journal as read: its entries, whether it says to undo, and what the save was for.
struct Lu
{
    std::vector<Entree> entrees;
    bool annuler = false;
    std::string commande;
    // Of this version: with the command and the digests.
    bool complet = true;
};

// Reads and checks the journal: the reason it is refused, or empty.
std::string LitJournal(const std::string& dossier, const std::string& chemin,
                       const std::set<std::string>& cibles, Lu& lu)
{
    std::vector<Entree>& entrees = lu.entrees;
    struct stat st;
    if (::lstat(chemin.c_str(), &st) != 0)
        return "il ne peut pas \xEAtre lu";
    if (!S_ISREG(st.st_mode))
        return "ce n'est pas un fichier ordinaire";
    if (st.st_uid != ::geteuid())
        return "il appartient \xE0 un autre utilisateur";
    if (static_cast<std::uint64_t>(st.st_size) > TailleMaxJournal)
        return "il est bien trop grand pour un journal";
    // Opened without following a link nor waiting on a FIFO put there in the meantime.
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "il ne peut pas \xEAtre lu";
    struct stat ouvert;
    std::string texte;
    if (::fstat(fd, &ouvert) == 0 && S_ISREG(ouvert.st_mode) && ouvert.st_ino == st.st_ino &&
        ouvert.st_dev == st.st_dev) {
        char tampon[4096];
        for (;;) {
            const ssize_t n = ::read(fd, tampon, sizeof tampon);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || texte.size() + static_cast<std::size_t>(n) > TailleMaxJournal)
                break;
            texte.append(tampon, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);

    std::vector<std::string> lignes;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        const auto lf = texte.find('\n', debut);
        if (lf == std::string::npos) {
            lignes.push_back(texte.substr(debut)); // no line end: cut short
            lignes.push_back({});
            break;
        }
        lignes.push_back(texte.substr(debut, lf - debut));
        debut = lf + 1;
    }
    if (lignes.empty() || (lignes.front() != EnTete && lignes.front() != EnTeteSansCommande))
        return "ce n'est pas un journal de ce programme";
    const bool complet = lu.complet = lignes.front() == EnTete;
    if (lignes.size() < 2 || (lignes.back() != Fin && lignes.back() != Annuler))
        return "il est incomplet";
    lu.annuler = lignes.back() == Annuler;
    std::size_t premiere = 1;
    if (complet) {
        const std::string& l = lignes[1];
        if (lignes.size() < 3 || !l.starts_with(LigneCommande) ||
            l.size() > std::strlen(LigneCommande) + LongueurMaxCommande || !TexteSimple(l))
            return "il est illisible";
        lu.commande = l.substr(std::strlen(LigneCommande));
        premiere = 2;
    }
    std::set<std::string> vus;
    for (std::size_t i = premiere; i + 1 < lignes.size(); ++i) {
        const std::string& l = lignes[i];
        std::vector<std::string> champs;
        std::size_t p = 0;
        for (;;) {
            const auto tab = l.find('\t', p);
            champs.push_back(l.substr(p, tab == std::string::npos ? std::string::npos : tab - p));
            if (tab == std::string::npos)
                break;
            p = tab + 1;
        }
        // Size, digest of the new content, name, temporary, second name; no digest in a
        // journal of an earlier version.
        if (!complet)
            champs.insert(champs.begin() + 1, std::string());
        Entree e;
        if (champs.size() != 5 || !Nombre(champs[0], e.taille) ||
            (complet && !Nombre(champs[1], e.empreinte)))
            return "il est illisible";
        e.empreinteConnue = complet;
        e.nom = champs[2];
        e.temporaire = champs[3];
        e.ancien = champs[4];
        if (cibles.count(e.nom) == 0)
            return "il nomme " + Cite(e.nom) +
                   ", qui n'est pas un fichier de donn\xE9"
                   "es de ce dossier";
        if (!vus.insert(e.nom).second)
            return "il nomme deux fois " + Cite(e.nom);
        if (const std::string refus = Situe(dossier, e); !refus.empty())
            return refus;
        entrees.push_back(std::move(e));
    }
    if (entrees.empty())
        return "il ne nomme aucun fichier";
    return {};
}

bool Existe(const std::string& chemin, struct stat& st)
{
    return ::lstat(chemin.c_str(), &st) == 0;
}

// The entry's new content already stands in place of the target.
bool Fait(const Entree& e)
{
    struct stat t, c, a;
    if (FichierAMoi(e.cheminTemporaire, t) || !Existe(e.cible, c))
        return false;
    return e.ancien.empty() || !Existe(e.cheminAncien, a) || a.st_ino != c.st_ino || a.st_dev != c.st_dev;
}

bool Pret(const Entree& e)
{
    struct stat t;
    return FichierAMoi(e.cheminTemporaire, t) && static_cast<std::uint64_t>(t.st_size) == e.taille;
}

std::set<std::string> Dossiers(const std::vector<Entree>& entrees)
{
    std::set<std::string> d;
    for (const auto& e : entrees)
        d.insert(DossierOuPoint(Prefixe(e.cible)));
    return d;
}

bool SynchroniseDossiers(const std::vector<Entree>& entrees)
{
    bool ok = true;
    for (const auto& d : Dossiers(entrees))
        ok = es::SynchroniseDossier(d.c_str()) && ok;
    return ok;
}

// Renames what is still to rename; false when one failed.
bool Complete(const std::vector<Entree>& entrees)
{
    bool ok = true;
    for (const auto& e : entrees) {
        struct stat t;
        if (FichierAMoi(e.cheminTemporaire, t))
            ok = es::Renomme(e.cheminTemporaire.c_str(), e.cible.c_str()) == 0 && ok;
    }
    return SynchroniseDossiers(entrees) && ok;
}

// Whether every replaced file still has its old content under its second name. Checked before
// the journal says ANNULER: from then on a missing second name means that file is back.
bool Defaisable(const std::vector<Entree>& entrees)
{
    for (const auto& e : entrees) {
        struct stat a;
        if (!e.ancien.empty() && Fait(e) && !FichierAMoi(e.cheminAncien, a))
            return false;
    }
    return true;
}

// Opened for reading without following a link nor waiting on a FIFO: a regular file's
// descriptor, or -1.
int OuvreFichier(const std::string& chemin, struct stat& st)
{
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the whole file in pieces, handing each to f; false when a read failed.
template <class F> bool LitPieces(int fd, F&& f)
{
    char tampon[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!f(tampon, static_cast<std::size_t>(n)))
            return false;
    }
}

// Whether the file holds the entry's new content. Without the digest (a journal of an earlier
// version), the renames alone tell.
bool ContenuNouveau(const Entree& e)
{
    if (!e.empreinteConnue)
        return Fait(e);
    struct stat st;
    const int fd = OuvreFichier(e.cible, st);
    if (fd < 0)
        return false;
    Empreinte64 h;
    const bool lu = static_cast<std::uint64_t>(st.st_size) == e.taille &&
                    LitPieces(fd, [&](const char* p, std::size_t n) {
                        h.Ajoute(p, n);
                        return true;
                    });
    ::close(fd);
    return lu && h.Valeur() == e.empreinte;
}

// Whether the two files hold the same bytes: a second name made as a copy, over a target that
// was never replaced.
bool MemeContenu(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    const int fa = OuvreFichier(a, sa);
    const int fb = fa < 0 ? -1 : OuvreFichier(b, sb);
    bool meme = fa >= 0 && fb >= 0 && sa.st_size == sb.st_size;
    if (meme) {
        char autre[1 << 16];
        meme = LitPieces(fa, [&](const char* p, std::size_t n) {
            for (std::size_t fait = 0; fait < n;) {
                const ssize_t m = ::read(fb, autre, n - fait);
                if (m < 0 && errno == EINTR)
                    continue;
                if (m <= 0 || std::memcmp(p + fait, autre, static_cast<std::size_t>(m)) != 0)
                    return false;
                fait += static_cast<std::size_t>(m);
            }
            return true;
        });
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return meme;
}

// Puts every target back as it was before the save. Safe to run again after a kill: the old
// content of a replaced file is in its second name until that name is renamed back.
bool Defait(const std::vector<Entree>& entrees)
{
    bool ok = true;
    for (const auto& e : entrees) {
        struct stat t, a, c;
        // A temporary still there was never renamed: its target is untouched, and only what the
        // save made beside it goes. So an immutable target (chattr +i), which refuses the rename
        // back as it refused the save's, leaves no journal behind.
        const bool intact = FichierAMoi(e.cheminTemporaire, t);
        if (e.ancien.empty()) {
            // The file did not exist before the save: what stands there now of the new content
            // is the save's.
            if (intact)
                ::unlink(e.cheminTemporaire.c_str());
            else if (FichierAMoi(e.cible, c) && static_cast<std::uint64_t>(c.st_size) == e.taille &&
                     (!e.empreinteConnue || ContenuNouveau(e)))
                ::unlink(e.cible.c_str());
            continue;
        }
        if (FichierAMoi(e.cheminAncien, a)) {
            const bool memeFichier =
                ::lstat(e.cible.c_str(), &c) == 0 && c.st_ino == a.st_ino && c.st_dev == a.st_dev;
            if (intact || memeFichier)
                ::unlink(e.cheminAncien.c_str());
            else if (es::Renomme(e.cheminAncien.c_str(), e.cible.c_str()) == 0)
                ::unlink(e.cheminAncien.c_str());
            else if (MemeContenu(e.cheminAncien, e.cible))
                ::unlink(e.cheminAncien.c_str()); // refused, but the target holds its old bytes
            else
                ok = false;
        }
        if (intact)
            ::unlink(e.cheminTemporaire.c_str());
    }
    return SynchroniseDossiers(entrees) && ok;
}

void RetireAnciens(const std::vector<Entree>& entrees)
{
    for (const auto& e : entrees)
        if (!e.cheminAncien.empty())
            ::unlink(e.cheminAncien.c_str());
}

// A journal read again is written back in its own version's format: one of an earlier version
// has no digests to give.
std::string TexteJournal(const Lu& lu, const char* fin)
{
    std::string texte = lu.complet ? std::string(EnTete) + "\n" + LigneCommande + lu.commande + "\n"
                                   : std::string(EnTeteSansCommande) + "\n";
    for (const auto& e : lu.entrees)
        texte += std::to_string(e.taille) + "\t" + (lu.complet ? std::to_string(e.empreinte) + "\t" : "") +
                 e.nom + "\t" + e.temporaire + "\t" + e.ancien + "\n";
    return texte + fin + "\n";
}

// What the journal's entries hold now, for the message of a recovery that could not end: a file
// counts as saved only when its bytes are the new ones.
void Etats(const std::vector<Entree>& entrees, BilanRecuperation& bilan)
{
    for (const auto& e : entrees)
        (ContenuNouveau(e) ? bilan.nouveaux : bilan.anciens).push_back(e.nom);
}

// The temporaries of the data files and of the journal, in the data folder; nothing else.
void RetireTemporaires(const std::string& dossier, const std::string& journal, std::set<std::string> cibles)
{
    cibles.insert(journal);
    DIR* d = ::opendir(DossierOuPoint(dossier).c_str());
    if (!d)
        return;
    std::vector<std::string> aRetirer;
    while (const dirent* f = ::readdir(d)) {
        const std::string nom = f->d_name;
        const auto marque = nom.rfind(Marque);
        if (marque == std::string::npos)
            continue;
        const std::string de = nom.substr(0, marque);
        struct stat st;
        if (cibles.count(de) != 0 &&
            (EstTemporaireDe(nom, de, SorteTemporaire::Nouveau) ||
             EstTemporaireDe(nom, de, SorteTemporaire::Ancien)) &&
            FichierAMoi(dossier + nom, st))
            aRetirer.push_back(nom);
    }
    ::closedir(d);
    for (const auto& nom : aRetirer)
        ::unlink((dossier + nom).c_str());
}

// Where a folder takes no second name (FAT, some network shares), a flushed copy does. 0, or
// the system's error number.
int Copie(const std::string& de, const std::string& vers)
{
    const int source = ::open(de.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (source < 0)
        return errno;
    const int copie = ::open(vers.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    int erreur = copie >= 0 ? 0 : errno;
    errno = 0;
    if (erreur == 0 && (!LitPieces(source, [&](const char* p, std::size_t n) {
            return EcritTout(copie, p, n);
        }) || es::Synchronise(copie) != 0))
        erreur = errno != 0 ? errno : EIO;
    ::close(source);
    if (copie >= 0) {
        if (::close(copie) != 0 && erreur == 0)
            erreur = errno;
        if (erreur != 0)
            ::unlink(vers.c_str());
    }
    return erreur;
}

std::string Aleatoire()
{
    static const char Alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 hasard{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> choix(0, sizeof Alphabet - 2);
    std::string r;
    for (std::size_t i = 0; i < LongueurAleatoire; ++i)
        r += Alphabet[choix(hasard)];
    return r;
}

} // namespace

std::string ModeleTemporaire(const std::string& chemin, SorteTemporaire sorte)
{
    return chemin + Marque + static_cast<char>(sorte) + "-XXXXXX";
}

bool EstTemporaireDe(const std::string& nom, const std::string& de, SorteTemporaire sorte)
{
    const std::string debut = de + Marque + static_cast<char>(sorte) + "-";
    if (de.empty() || de.find('/') != std::string::npos || nom.size() != debut.size() + LongueurAleatoire ||
        nom.compare(0, debut.size(), debut) != 0)
        return false;
    for (std::size_t i = debut.size(); i < nom.size(); ++i)
        if (!EstAlnum(nom[i]))
            return false;
    return true;
}

LotSauvegarde::LotSauvegarde(std::string dossier, std::string journal, std::set<std::string> cibles,
                             std::string commande)
    : dossier_(std::move(dossier)), journal_(std::move(journal)), cibles_(std::move(cibles)),
      commande_(std::move(commande))
{
    // One line of the journal, short and plain.
    if (commande_.size() > LongueurMaxCommande)
        commande_.resize(LongueurMaxCommande);
    for (auto& c : commande_)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = ' ';
}

LotSauvegarde::~LotSauvegarde()
{
    if (!fait_)
        for (const auto& r : remplacements_) {
            ::unlink(r.temporaire.c_str());
            if (!r.ancien.empty())
                ::unlink(r.ancien.c_str());
        }
}

void LotSauvegarde::Ajoute(const std::string& temporaire, const std::string& cible, const std::string& nom,
                           std::uint64_t taille, std::uint64_t empreinte, Empreinte128 sceau)
{
    remplacements_.push_back({temporaire, cible, nom, std::string(), taille, empreinte, sceau});
}

void LotSauvegarde::Valide()
{
    if (remplacements_.empty()) {
        fait_ = true;
        return;
    }
    // Only the data files of this folder, each once: what the journal can name.
    Lu lu;
    lu.commande = commande_;
    std::vector<Entree>& entrees = lu.entrees;
    std::set<std::string> vus;
    for (const auto& r : remplacements_) {
        Entree e;
        e.taille = r.taille;
        e.empreinte = r.empreinte;
        e.empreinteConnue = true;
        e.nom = NomSeul(r.nom);
        e.temporaire = NomSeul(r.temporaire);
        e.cible = r.cible;
        if (Prefixe(r.nom) != dossier_ || cibles_.count(e.nom) == 0 || !vus.insert(e.nom).second ||
            Prefixe(r.temporaire) != Prefixe(r.cible) ||
            !EstTemporaireDe(e.temporaire, NomSeul(r.cible), SorteTemporaire::Nouveau))
            throw ErreurFichier::Creation(r.nom);
        e.cheminTemporaire = r.temporaire;
        entrees.push_back(std::move(e));
    }
    if (remplacements_.size() == 1) {
        // One rename is all or nothing by itself: no journal is needed.
        const Remplacement& r = remplacements_.front();
        if (es::Renomme(r.temporaire.c_str(), r.cible.c_str()) != 0)
            throw ErreurFichier::Creation(r.nom, errno); // the destructor removes the temporary
        fait_ = true;
        if (!es::SynchroniseDossier(DossierOuPoint(Prefixe(r.cible)).c_str()))
            throw ErreurFichier::Creation(r.nom, errno);
        return;
    }
    // The old content of each file keeps a second name until the renames are over, so that
    // they can be undone.
    for (std::size_t i = 0; i < entrees.size(); ++i) {
        Entree& e = entrees[i];
        struct stat st;
        if (::lstat(e.cible.c_str(), &st) != 0)
            continue; // a new file: undoing it is removing it
        int erreur = 0;
        for (int essai = 0; essai < 100 && e.ancien.empty(); ++essai) {
            const std::string ancien =
                NomSeul(e.cible) + Marque + static_cast<char>(SorteTemporaire::Ancien) + "-" + Aleatoire();
            const std::string chemin = Prefixe(e.cible) + ancien;
            erreur = es::Lie(e.cible.c_str(), chemin.c_str()) == 0 ? 0 : errno;
            if (erreur == EEXIST)
                continue;
            if (erreur != 0 && erreur != EIO && erreur != ENOSPC && erreur != EDQUOT)
                erreur = Copie(e.cible, chemin);
            if (erreur != 0)
                throw ErreurFichier::Creation(remplacements_[i].nom, erreur);
            e.ancien = ancien;
            e.cheminAncien = remplacements_[i].ancien = chemin;
        }
        if (e.ancien.empty())
            throw ErreurFichier::Creation(remplacements_[i].nom, erreur);
    }
    std::string journal = dossier_ + journal_;
    if (const int erreur = EcritJournal(journal, TexteJournal(lu, Fin)); erreur != 0) {
        // Not known to be on disk: no file was replaced yet, so the save stops here whole.
        struct stat st;
        if (FichierAMoi(journal, st))
            ::unlink(journal.c_str());
        throw ErreurFichier::Creation(dossier_ + journal_, erreur);
    }

    // From here on the journal holds the save: it is completed, or undone.
    fait_ = true;
    const Remplacement* echec = nullptr;
    int erreur = 0;
    for (std::size_t i = 0; i < entrees.size(); ++i)
        if (es::Renomme(entrees[i].cheminTemporaire.c_str(), entrees[i].cible.c_str()) != 0 && !echec) {
            echec = &remplacements_[i];
            erreur = errno;
        }
    if (!SynchroniseDossiers(entrees) && !echec) {
        echec = &remplacements_.front();
        erreur = errno;
    }
    if (echec && Complete(entrees))
        echec = nullptr; // a second try went through: the new set is whole
    if (echec) {
        // The journal says so first, so that a kill in the middle goes on undoing at the next start.
        if (!Defaisable(entrees) || EcritJournal(journal, TexteJournal(lu, Annuler)) != 0 || !Defait(entrees))
            throw ErreurFichier::Creation(echec->nom, erreur); // the journal stays for the next start
    }
    if (echec) {
        RetireJournal(journal);
        RetireAnciens(entrees);
        throw ErreurFichier::Creation(echec->nom, erreur);
    }
    // The new set is whole on disk: what is left only tidies up. The journal goes before the
    // old names, so that a kill in between leaves no journal pointing at them.
    NettoieOuDiffere([journal, entrees] {
        RetireJournal(journal);
        RetireAnciens(entrees);
    });
}

std::vector<LotSauvegarde::Ecrit> LotSauvegarde::Ecrits() const
{
    std::vector<Ecrit> r;
    for (const auto& e : remplacements_)
        r.push_back({NomSeul(e.nom), e.taille, e.empreinte, e.sceau});
    return r;
}

namespace {

NettoyageDiffere* nettoyageActif = nullptr;

} // namespace

NettoyageDiffere::~NettoyageDiffere()
{
    Execute();
}

void NettoyageDiffere::Ajoute(std::function<void()> tache)
{
    taches_.push_back(std::move(tache));
}

void NettoyageDiffere::Execute()
{
    auto taches = std::move(taches_);
    taches_.clear();
    for (auto& t : taches) {
        try {
            t();
        } catch (...) {
        }
    }
}

NettoyageDiffere* NettoyageDiffere::Actif()
{
    return nettoyageActif;
}

NettoyageDiffere::Portee::Portee(NettoyageDiffere& n) : ancien_(nettoyageActif)
{
    nettoyageActif = &n;
}

NettoyageDiffere::Portee::~Portee()
{
    nettoyageActif = ancien_;
}

void NettoieOuDiffere(std::function<void()> tache)
{
    if (nettoyageActif)
        nettoyageActif->Ajoute(std::move(tache));
    else
        tache();
}

LotSauvegarde* LotSauvegarde::Actif()
{
    return actif;
}

LotSauvegarde::Portee::Portee(LotSauvegarde& lot) : ancien_(actif)
{
    actif = &lot;
}

LotSauvegarde::Portee::~Portee()
{
    actif = ancien_;
}

namespace {

// The journal a save kept under its temporary name because Budget.jnl was taken: one of this
// user's, whole.
std::string JournalDeRepli(const std::string& dossier, const std::string& journal,
                           const std::set<std::string>& cibles)
{
    DIR* d = ::opendir(DossierOuPoint(dossier).c_str());
    std::string trouve;
    while (const dirent* f = d ? ::readdir(d) : nullptr) {
        Lu lu;
        if (EstTemporaireDe(f->d_name, journal, SorteTemporaire::Nouveau) &&
            LitJournal(dossier, dossier + f->d_name, cibles, lu).empty()) {
            trouve = dossier + f->d_name;
            break;
        }
    }
    if (d)
        ::closedir(d);
    return trouve;
}

} // namespace

BilanRecuperation RecupereSauvegarde(const std::string& dossier, const std::string& journal,
                                     const std::set<std::string>& cibles)
{
    BilanRecuperation bilan;
    std::string chemin = dossier + journal;
    struct stat st;
    if (::lstat(chemin.c_str(), &st) == 0) {
        Lu lu;
        bilan.refus = LitJournal(dossier, chemin, cibles, lu);
        if (!bilan.refus.empty() && !FichierAMoi(chemin, st)) {
            if (const std::string repli = JournalDeRepli(dossier, journal, cibles); !repli.empty()) {
                chemin = repli;
                lu = Lu();
                bilan.refus = LitJournal(dossier, chemin, cibles, lu);
            }
        }
        if (!bilan.refus.empty()) {
            bilan.etat = Recuperation::Refusee;
            return bilan; // nothing is touched, not even the temporaries
        }
        const std::vector<Entree>& entrees = lu.entrees;
        bilan.commande = lu.commande;
        // Completed when every entry is done or ready; otherwise undone.
        bool complet = !lu.annuler;
        for (const auto& e : entrees)
            complet = complet && (Fait(e) || Pret(e));
        if (complet && Complete(entrees)) {
            bilan.etat = Recuperation::Terminee;
        } else if ((lu.annuler ||
                    (Defaisable(entrees) && EcritJournal(chemin, TexteJournal(lu, Annuler)) == 0)) &&
                   Defait(entrees)) {
            bilan.etat = Recuperation::Annulee;
        } else {
            // The journal stays, so that the next start tries again; its temporaries too.
            bilan.etat = Recuperation::Impossible;
            Etats(entrees, bilan);
            return bilan;
        }
        RetireJournal(chemin);
        RetireAnciens(entrees);
    }
    RetireTemporaires(dossier, journal, cibles);
    return bilan;
}

namespace {

std::string Liste(const std::vector<std::string>& noms)
{
    std::string r;
    for (std::size_t i = 0; i < noms.size(); ++i)
        r += (i == 0 ? "" : ", ") + noms[i];
    return r;
}

} // namespace

std::string MessageRecuperation(const BilanRecuperation& bilan)
{
    // "L'enregistrement lanc\xE9 par \xAB Enregistrer \xBB", or a plain one for a journal that
    // does not say what it was for.
    const std::string quoi =
        bilan.commande.empty() ? std::string() : "L'enregistrement lanc\xE9 par " + bilan.commande;
    switch (bilan.etat) {
    case Recuperation::Terminee:
        if (quoi.empty())
            return "Un enregistrement interrompu a \xE9t\xE9 termin\xE9 : les fichiers de donn\xE9"
                   "es sont ceux du dernier enregistrement.";
        return quoi + " a \xE9t\xE9 interrompu puis termin\xE9 : les fichiers de donn\xE9"
                      "es sont ceux qu'il enregistrait.";
    case Recuperation::Annulee:
        return (quoi.empty() ? std::string("Un enregistrement interrompu a \xE9t\xE9 annul\xE9")
                             : quoi + " a \xE9t\xE9 interrompu puis annul\xE9") +
               " : les fichiers de donn\xE9"
               "es sont rest\xE9s comme avant lui.";
    case Recuperation::Impossible: {
        std::string t = quoi.empty() ? std::string("Un enregistrement interrompu") : quoi + ", interrompu,";
        t += " n'a pu \xEAtre ni termin\xE9 ni annul\xE9.";
        if (!bilan.nouveaux.empty())
            t += " Fichiers d\xE9j\xE0 enregistr\xE9s : " + Liste(bilan.nouveaux) + ".";
        if (!bilan.anciens.empty())
            t += " Fichiers rest\xE9s anciens : " + Liste(bilan.anciens) + ".";
        return t + " Il sera repris au prochain d\xE9marrage.";
    }
    case Recuperation::Refusee:
        return "Le journal d'enregistrement de ce dossier n'a pas \xE9t\xE9 appliqu\xE9 : " + bilan.refus +
               ". Aucun fichier n'a \xE9t\xE9 modifi\xE9.";
    case Recuperation::Aucune:
        break;
    }
    return {};
}
