#include "backup/recovery.h"

#include "common/data_owner.h"
#include "common/direct_write.h"
#include "common/errors.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/save_batch.h"
#include "common/text.h"
#include "ledger/budget.h"
#include "ledger/store.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

constexpr std::string_view Signature = "VARNEL-REPRISE 1\n";
// No household's unsaved changes come near it: a file claiming more is damaged.
constexpr std::uint64_t TailleMax = std::uint64_t{1} << 30;

std::uint64_t Empreinte(std::string_view t)
{
    // FNV-1a: enough to tell a damaged file, which the rename never leaves half-written.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : t)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

std::string Horodatage(const Instant& q)
{
    char t[32];
    std::snprintf(t, sizeof t, "%04d%02d%02d-%02d%02d%02d", q.date.annee, q.date.mois, q.date.jour,
                  q.heure.heures, q.heure.minutes, q.heure.secondes);
    return t;
}

template <class N> bool Nombre(std::string_view t, N& v)
{
    // from_chars stops at the first character it cannot use, so "12a" is caught by r.ptr and an
    // overflow by r.ec.
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool Instantane(std::string_view t, Instant& q)
{
    // Horodatage's shape, such as 20261224-213512; the fixed length keeps the substr calls below
    // inside the text.
    if (t.size() != 15 || t[8] != '-')
        return false;
    return Nombre(t.substr(0, 4), q.date.annee) && Nombre(t.substr(4, 2), q.date.mois) &&
           Nombre(t.substr(6, 2), q.date.jour) && Nombre(t.substr(9, 2), q.heure.heures) &&
           Nombre(t.substr(11, 2), q.heure.minutes) && Nombre(t.substr(13, 2), q.heure.secondes) &&
           q.date.mois >= 1 && q.date.mois <= 12 && q.date.jour >= 1 && q.date.jour <= 31 &&
           q.heure.heures < 24 && q.heure.minutes < 60 && q.heure.secondes < 60;
}

// A bare data file name: no folder, no "..", nothing the lines cannot hold.
bool NomSimple(std::string_view n)
{
    return !n.empty() && n != "." && n != ".." && n.find_first_of("/\n\r") == std::string_view::npos;
}

std::string DossierDe(const std::string& chemin)
{
    const auto barre = chemin.rfind('/');
    return barre == std::string::npos ? std::string("./") : chemin.substr(0, barre + 1);
}

std::string NomSeul(const std::string& chemin)
{
    const auto barre = chemin.rfind('/');
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

} // namespace

std::int64_t TailleFichier(const std::string& chemin)
{
    struct stat st;
    if (::stat(chemin.c_str(), &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

namespace {

// The changes with the ledger's lines to append as views, not copies: into the store, and into
// `ecran` for the month on screen, which the caller keeps while it uses them.
struct ChangementsVus
{
    Reprise autres; // without its lines to append
    std::vector<std::string_view> ajouts;
};

ChangementsVus Vus(FichiersSuivis& donnees, const Budget& ledger, const Instant& quand, Ecritures& ecran)
{
    ChangementsVus v;
    Reprise& r = v.autres;
    r.instant = quand;
    r.hote = NomHote();
    {
        CaptureSauvegarde capture;
        for (Proprietaire* p : donnees.Proprietaires())
            // Each owner writes only what it has to (a posting's changed dates too).
            if (p != &ledger && donnees.Charge(*p) && donnees.AEcrire(*p))
                p->Sauve(donnees.FichierBase());
        for (auto& [nom, octets] : capture.fichiers)
            r.tables.push_back({NomSeul(nom), std::move(octets)});
    }
    if (!donnees.Charge(ledger))
        return v;
    const Ecritures& store = ledger.Registre();
    r.tailleLedger = TailleFichier(NomFichier(donnees.FichierBase(), ".bgt"));
    r.retraits = store.Retraits();
    const Mois& mois = ledger.MoisAffiche();
    std::string cle;
    if (mois.EcritMois(ecran)) {
        // The month on screen goes back as its write-back would put it: its key removed, its
        // rows appended.
        cle = mois.Cle();
        if (std::find(r.retraits.begin(), r.retraits.end(), cle) == r.retraits.end())
            r.retraits.push_back(cle);
    }
    for (const auto l : store.Ajouts())
        if (cle.empty() || !l.starts_with(cle))
            v.ajouts.push_back(l);
    for (const auto l : ecran.Ajouts())
        v.ajouts.push_back(l);
    return v;
}

// The file's text of `r` with `ajouts` as its lines to append; sized once: after a large import
// it is megabytes, which growing by doubling would hold twice at its peak.
template <class Lignes> std::string Formate(const Reprise& r, const Lignes& ajouts);

} // namespace

Reprise Changements(FichiersSuivis& donnees, const Budget& ledger, const Instant& quand)
{
    Ecritures ecran;
    ChangementsVus v = Vus(donnees, ledger, quand, ecran);
    v.autres.ajouts.assign(v.ajouts.begin(), v.ajouts.end());
    return std::move(v.autres);
}

void Rejoue(Ecritures& store, const Reprise& r)
{
    // Removals come first: a changed month has its key in `retraits` and its new rows in `ajouts`,
    // so the other order would remove the rows just appended.
    for (const auto& k : r.retraits)
        store.RetireMois(k);
    for (const auto& l : r.ajouts)
        store.Ajoute(l);
}

bool DejaRejoue(const Ecritures& fichier, const Reprise& r)
{
    // Only the lines a file keeps count: a shorter one does not survive a save and a load.
    const auto gardee = [](std::string_view l) { return l.size() >= 10; };
    std::vector<std::string_view> ajouts;
    for (const auto& l : r.ajouts)
        if (gardee(l))
            ajouts.push_back(l);
    // Month keys looked up by their nine characters; any other key is rare, tried in turn.
    std::unordered_set<std::string_view> mois;
    std::vector<std::string_view> autres;
    for (const auto& k : r.retraits)
        if (k.size() == LongueurCle)
            mois.insert(k);
        else
            autres.push_back(k);
    std::size_t gardees = 0;
    fichier.PourTout([&](std::string_view l) { gardees += gardee(l) ? 1 : 0; });
    if (gardees < ajouts.size())
        return false;
    const std::size_t avant = gardees - ajouts.size();
    std::size_t i = 0;
    bool ok = true;
    fichier.PourTout([&](std::string_view l) {
        if (!ok || !gardee(l))
            return;
        if (i >= avant) {
            ok = l == ajouts[i - avant];
        } else {
            ok = !mois.count(l.substr(0, LongueurCle)) &&
                 std::none_of(autres.begin(), autres.end(),
                              [&](std::string_view k) { return l.starts_with(k); });
        }
        ++i;
    });
    return ok;
}

namespace {

template <class Lignes> std::string Formate(const Reprise& r, const Lignes& ajouts)
{
    std::size_t taille = Signature.size() + 128 + r.hote.size();
    for (const auto& f : r.tables)
        taille += f.nom.size() + f.contenu.size() + 32;
    for (const auto& k : r.retraits)
        taille += k.size() + 2;
    for (const auto& l : ajouts)
        taille += l.size() + 2;
    std::string t;
    t.reserve(taille);
    t += Signature;
    t += "Instant " + Horodatage(r.instant) + "\n";
    if (!r.hote.empty())
        t += "Ordinateur " + r.hote + "\n";
    t += "Ledger " + std::to_string(r.tailleLedger) + "\n";
    for (const auto& f : r.tables)
        t += "Fichier " + f.nom + " " + std::to_string(f.contenu.size()) + "\n" + f.contenu + "\n";
    // Store lines and keys never hold a line end.
    for (const auto& k : r.retraits)
        ((t += '-') += k) += '\n';
    for (const auto& l : ajouts)
        ((t += '+') += l) += '\n';
    t += "Fin " + std::to_string(Empreinte(t)) + "\n";
    return t;
}

} // namespace

std::string FormateReprise(const Reprise& r)
{
    return Formate(r, r.ajouts);
}

bool LitReprise(std::string_view o, Reprise& r)
{
    r = Reprise();
    if (o.size() > TailleMax || !o.starts_with(Signature) || !o.ends_with("\n"))
        return false;
    const std::size_t fin = o.rfind("\nFin ", o.size() - 1);
    std::uint64_t empreinte = 0;
    if (fin == std::string_view::npos || !Nombre(o.substr(fin + 5, o.size() - fin - 6), empreinte) ||
        empreinte != Empreinte(o.substr(0, fin + 1)))
        return false;
    std::string_view reste = o.substr(Signature.size(), fin + 1 - Signature.size());
    auto ligne = [&](std::string_view& l) {
        const std::size_t nl = reste.find('\n');
        if (nl == std::string_view::npos)
            return false;
        l = reste.substr(0, nl);
        reste.remove_prefix(nl + 1);
        return true;
    };
    std::string_view l;
    if (!ligne(l) || !l.starts_with("Instant ") || !Instantane(l.substr(8), r.instant))
        return false;
    if (!ligne(l))
        return false;
    // The computer the changes were made on; a file of an earlier version does not say.
    if (l.starts_with("Ordinateur ")) {
        r.hote = std::string(l.substr(11));
        if (r.hote.empty() || r.hote.size() > 255 ||
            std::any_of(r.hote.begin(), r.hote.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32; }) ||
            !ligne(l))
            return false;
    }
    if (!l.starts_with("Ledger ") || !Nombre(l.substr(7), r.tailleLedger) || r.tailleLedger < -1)
        return false;
    std::set<std::string> noms;
    while (ligne(l)) {
        if (l.starts_with("Fichier ")) {
            const std::size_t sp = l.rfind(' ');
            const std::string nom(l.substr(8, sp - 8));
            std::size_t taille = 0;
            if (sp <= 8 || !NomSimple(nom) || !Nombre(l.substr(sp + 1), taille) || taille >= reste.size() ||
                reste[taille] != '\n' || !noms.insert(nom).second)
                return false;
            r.tables.push_back({nom, std::string(reste.substr(0, taille))});
            reste.remove_prefix(taille + 1);
        } else if (l.find('\r') != std::string_view::npos) {
            // A store line never holds a line end: its file would split it in two.
            return false;
        } else if (l.starts_with("-")) {
            r.retraits.emplace_back(l.substr(1));
        } else if (l.starts_with("+")) {
            r.ajouts.emplace_back(l.substr(1));
        } else {
            return false;
        }
    }
    return reste.empty();
}

void RetireTemporaires(const std::string& chemin)
{
    const std::string dossier = DossierDe(chemin), nom = NomSeul(chemin);
    DIR* d = ::opendir(dossier.c_str());
    if (!d)
        return;
    std::vector<std::string> restes;
    while (const dirent* e = ::readdir(d))
        if (EstTemporaireDe(e->d_name, nom, SorteTemporaire::Nouveau))
            restes.emplace_back(e->d_name);
    ::closedir(d);
    for (const auto& r : restes)
        ::unlink((dossier + r).c_str());
}

void EcritFichierEntier(const std::string& chemin, std::string_view octets)
{
    std::string temporaire = ModeleTemporaire(chemin, SorteTemporaire::Nouveau);
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0)
        throw ErreurFichier::Creation(chemin, errno);
    // The first error met is the one the user is told.
    int erreur = 0;
    const auto note = [&] {
        if (!erreur)
            erreur = errno ? errno : EIO;
    };
    errno = 0;
    if (!EcritToutSansSeam(fd, octets) || ::fsync(fd) != 0)
        note();
    if (::close(fd) != 0)
        note();
    if (!erreur && ::rename(temporaire.c_str(), chemin.c_str()) != 0)
        note();
    if (erreur) {
        ::unlink(temporaire.c_str());
        throw ErreurFichier::Creation(chemin, erreur);
    }
    const int d = ::open(DossierDe(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

namespace {

std::string Ledger(const FichiersSuivis& donnees)
{
    return NomFichier(donnees.FichierBase(), ".bgt");
}

bool ChangeLedger(const Reprise& r)
{
    return !r.retraits.empty() || !r.ajouts.empty();
}

// Reads the whole file without ever waiting: opened non-blocking, checked again once open, so
// that a pipe or a device put in its place meanwhile is not read.
bool LitSansAttendre(const std::string& chemin, bool suivre, std::string& octets, int& erreur)
{
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (suivre ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        erreur = errno;
        return false;
    }
    struct stat st;
    octets.clear();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        erreur = 0;
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > TailleMax) {
        // Larger than any recovery file: not read, and refused as damaged.
        ::close(fd);
        return true;
    }
    octets.reserve(static_cast<std::size_t>(st.st_size));
    char tampon[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            erreur = errno;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        octets.append(tampon, static_cast<std::size_t>(n));
        if (octets.size() > TailleMax)
            break; // grown past any recovery file: LitReprise refuses it
    }
    ::close(fd);
    return true;
}

// Whether every table of the changes is its file byte for byte, and the ledger file already
// what the changes make of it.
bool DejaDansLesFichiers(const FichiersSuivis& donnees, const Reprise& r)
{
    for (const auto& t : r.tables) {
        const std::string chemin = donnees.Dossier() + t.nom;
        try {
            if (!FichierExiste(chemin) || ChargeOctets(chemin).Vue() != t.contenu)
                return false;
        } catch (const ErreurFichier&) {
            return false;
        }
    }
    if (!ChangeLedger(r))
        return true;
    Ecritures fichier;
    try {
        if (!fichier.Charge(donnees.FichierBase()))
            return false;
    } catch (const ErreurFichier&) {
        return false;
    }
    return DejaRejoue(fichier, r);
}

} // namespace

ConstatReprise ExamineReprise(const FichiersSuivis& donnees)
{
    ConstatReprise c;
    const std::string chemin = SuiviReprise::Chemin(donnees);
    RetireTemporaires(chemin);
    struct stat st;
    if (::lstat(chemin.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            c.etat = EtatReprise::Illisible;
            c.erreur = errno;
        }
        return c;
    }
    const bool lien = S_ISLNK(st.st_mode);
    if (lien) {
        if (!LienSuivi(chemin)) {
            c.etat = EtatReprise::PasUnFichier;
            return c;
        }
        if (::stat(chemin.c_str(), &st) != 0) {
            // A link to nothing holds no changes; the writer replaces the link itself.
            if (errno != ENOENT) {
                c.etat = EtatReprise::Illisible;
                c.erreur = errno;
            }
            return c;
        }
    }
    if (S_ISDIR(st.st_mode)) {
        c.etat = EtatReprise::Dossier;
        return c;
    }
    if (S_ISFIFO(st.st_mode)) {
        c.etat = EtatReprise::Fifo;
        return c;
    }
    if (!S_ISREG(st.st_mode)) {
        c.etat = EtatReprise::PasUnFichier;
        return c;
    }
    std::string octets;
    int erreur = 0;
    if (!LitSansAttendre(chemin, lien, octets, erreur)) {
        c.etat = erreur ? EtatReprise::Illisible : EtatReprise::PasUnFichier;
        c.erreur = erreur;
        return c;
    }
    // Only the tables a save may write, never the ledger whole.
    const std::set<std::string> cibles = donnees.Cibles();
    const std::string ledger = NomSeul(Ledger(donnees));
    if (!LitReprise(octets, c.reprise) ||
        std::any_of(c.reprise.tables.begin(), c.reprise.tables.end(),
                    [&](const FichierGarde& f) { return !cibles.count(f.nom) || f.nom == ledger; })) {
        c.reprise = Reprise();
        c.etat = EtatReprise::Abimee;
        return c;
    }
    // Already saved before stale: the save that wrote them changed the ledger's size.
    if (DejaDansLesFichiers(donnees, c.reprise))
        c.etat = EtatReprise::DejaEnregistree;
    else if (ChangeLedger(c.reprise) && TailleFichier(Ledger(donnees)) != c.reprise.tailleLedger)
        c.etat = EtatReprise::Perimee;
    else
        c.etat = EtatReprise::Offerte;
    return c;
}

void ReprendReprise(FichiersSuivis& donnees, const Reprise& r)
{
    donnees.Reprend(r);
    OublieReprise(donnees);
}

std::string GardeReprise(const FichiersSuivis& donnees, const Reprise& r)
{
    // The whole set, as a restore puts every file of it back and removes the others: the
    // unchanged files as they are, the tables as the changes hold them, the ledger replayed.
    std::vector<FichierGarde> jeu;
    const std::string ledger = NomSeul(Ledger(donnees));
    for (const Proprietaire* p : donnees.Proprietaires()) {
        const std::string nom = NomSeul(NomFichier(donnees.FichierBase(), p->Extension()));
        const auto table = std::find_if(r.tables.begin(), r.tables.end(),
                                        [&](const FichierGarde& f) { return f.nom == nom; });
        if (table != r.tables.end()) {
            jeu.push_back(*table);
        } else if (nom == ledger && ChangeLedger(r)) {
            Ecritures store;
            store.Charge(donnees.FichierBase());
            Rejoue(store, r);
            CaptureSauvegarde capture;
            store.Sauve(donnees.FichierBase());
            for (auto& [n, octets] : capture.fichiers)
                jeu.push_back({nom, std::move(octets)});
        } else if (FichierExiste(donnees.Dossier() + nom)) {
            jeu.push_back({nom, std::string(ChargeOctets(donnees.Dossier() + nom).Vue())});
        }
    }
    const std::string fichier = Sauvegardes(donnees.Dossier()).Ecrit(r.instant, jeu);
    OublieReprise(donnees);
    return fichier;
}

void OublieReprise(const FichiersSuivis& donnees)
{
    const std::string chemin = SuiviReprise::Chemin(donnees);
    struct stat st;
    if (::lstat(chemin.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        return;
    ::unlink(chemin.c_str());
    const int d = ::open(DossierDe(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

EcrivainReprise::EcrivainReprise(std::string chemin) : chemin_(std::move(chemin))
{
    // Started in the body, once the mutex, the condition and the flags that Boucle uses are built.
    fil_ = std::thread([this] { Boucle(); });
}

// Bytes still waiting are written before the thread ends, as Boucle stops only when attente_ is
// empty; join can therefore last as long as a disk write.
EcrivainReprise::~EcrivainReprise()
{
    {
        std::lock_guard verrou(mutex_);
        fin_ = true;
    }
    cv_.notify_all();
    fil_.join();
}

void EcrivainReprise::Confie(std::string octets)
{
    {
        std::lock_guard verrou(mutex_);
        // Bytes the thread has not taken yet are replaced, so a slow disk skips intermediate
        // states instead of queuing them.
        attente_ = std::move(octets);
    }
    cv_.notify_all();
}

// Returns after a failed write too; EnEchec tells the difference.
void EcrivainReprise::Attend()
{
    std::unique_lock verrou(mutex_);
    cv_.wait(verrou, [this] { return !attente_ && !occupe_; });
}

void EcrivainReprise::Retire()
{
    std::unique_lock verrou(mutex_);
    attente_.reset();
    cv_.wait(verrou, [this] { return !occupe_; });
    // Never a folder or anything else in the file's place.
    struct stat st;
    if (::lstat(chemin_.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        ::unlink(chemin_.c_str());
    echec_ = false;
    erreur_ = 0;
}

bool EcrivainReprise::EnEchec() const
{
    std::lock_guard verrou(mutex_);
    return echec_;
}

int EcrivainReprise::Erreur() const
{
    std::lock_guard verrou(mutex_);
    return erreur_;
}

int EcrivainReprise::Echecs() const
{
    std::lock_guard verrou(mutex_);
    return echecs_;
}

void EcrivainReprise::Boucle()
{
    std::unique_lock verrou(mutex_);
    for (;;) {
        cv_.wait(verrou, [this] { return fin_ || attente_; });
        if (!attente_) // the end, with nothing left to write
            return;
        const std::string octets = std::move(*attente_);
        attente_.reset();
        occupe_ = true;
        verrou.unlock();
        bool ok = true;
        int erreur = 0;
        try {
            EcritFichierEntier(chemin_, octets);
        } catch (const ErreurFichier& e) {
            ok = false;
            erreur = e.Erreur();
        }
        verrou.lock();
        occupe_ = false;
        echec_ = !ok;
        erreur_ = erreur;
        echecs_ += ok ? 0 : 1;
        cv_.notify_all();
    }
}

namespace {

// What the changes are, whenever they were seen, as a digest; none when there are none.
template <class Lignes>
std::optional<Empreinte128> EmpreinteChangements(const Reprise& r, const Lignes& ajouts)
{
    if (r.tables.empty() && r.retraits.empty() && ajouts.empty())
        return std::nullopt;
    Empreinte128Flux e;
    const auto texte = [&e](std::string_view t) {
        const std::uint64_t n = t.size();
        e.Ajoute(reinterpret_cast<const char*>(&n), sizeof n);
        e.Ajoute(t.data(), t.size());
    };
    e.Ajoute(reinterpret_cast<const char*>(&r.tailleLedger), sizeof r.tailleLedger);
    for (const auto& f : r.tables) {
        texte(f.nom);
        texte(f.contenu);
    }
    texte("retraits");
    for (const auto& l : r.retraits)
        texte(l);
    texte("ajouts");
    for (const auto& l : ajouts)
        texte(l);
    return e.Valeur();
}

// The changes to the writer, seen at `quand`; none: no file.
void Ecrit(EcrivainReprise& ecrivain, ChangementsVus& v, bool changes, const Instant& quand)
{
    if (!changes) {
        ecrivain.Retire();
        return;
    }
    v.autres.instant = quand;
    ecrivain.Confie(Formate(v.autres, v.ajouts));
}

} // namespace

SuiviReprise::SuiviReprise(FichiersSuivis& donnees, const Budget& ledger)
    : donnees_(donnees), ledger_(ledger), ecrivain_(Chemin(donnees))
{}

std::string SuiviReprise::Chemin(const FichiersSuivis& donnees)
{
    return NomFichier(donnees.FichierBase(), ".rec");
}

void SuiviReprise::Tic(const Instant& maintenant)
{
    if (!donnees_.Modifie() && !enAttente_)
        return;
    const std::int64_t t = Secondes(maintenant);
    // The lines as views: after a large import a copy of them would be megabytes at every tick.
    Ecritures ecran;
    ChangementsVus v = Vus(donnees_, ledger_, maintenant, ecran);
    const auto vue = EmpreinteChangements(v.autres, v.ajouts);
    if (vue != vue_) {
        vue_ = vue;
        instantVu_ = maintenant;
        dernierChangement_ = t;
        if (!enAttente_)
            premierChangement_ = t;
        enAttente_ = vue_ != ecrite_;
    }
    if (!enAttente_ || (t - dernierChangement_ < Delai - 1 && t - premierChangement_ < Plafond - 1))
        return;
    enAttente_ = false;
    ecrite_ = vue_;
    Ecrit(ecrivain_, v, vue_.has_value(), instantVu_);
}

void SuiviReprise::EcritMaintenant(const Instant& maintenant)
{
    if (!donnees_.Modifie() && !enAttente_ && !ecrite_)
        return;
    Ecritures ecran;
    ChangementsVus v = Vus(donnees_, ledger_, maintenant, ecran);
    vue_ = EmpreinteChangements(v.autres, v.ajouts);
    instantVu_ = maintenant;
    enAttente_ = false;
    // The file the last tick wrote holds these very changes already: a save after a pause does
    // not write them again.
    ecrivain_.Attend();
    if (vue_ && vue_ == ecrite_ && !ecrivain_.EnEchec())
        return;
    ecrite_ = vue_;
    Ecrit(ecrivain_, v, vue_.has_value(), instantVu_);
    ecrivain_.Attend();
}

SuiviReprise::Avis SuiviReprise::Nouvelles()
{
    const int echecs = ecrivain_.Echecs();
    const bool echec = ecrivain_.EnEchec();
    Avis avis = Avis::Rien;
    if (echec && echecs != echecsVus_ && !enEchec_) {
        avis = signale_ ? Avis::Echec : Avis::PremierEchec;
        signale_ = enEchec_ = true;
    } else if (!echec && enEchec_) {
        avis = Avis::Retabli;
        enEchec_ = false;
    }
    echecsVus_ = echecs;
    return avis;
}

std::string SuiviReprise::Raison() const
{
    const std::string r = RaisonSysteme(ecrivain_.Erreur());
    return r.empty() ? std::string("erreur d'\xE9"
                                   "criture")
                     : r;
}

void SuiviReprise::Retire()
{
    ecrivain_.Retire();
    vue_ = ecrite_ = std::nullopt;
    enAttente_ = false;
}
