#include "common/list_file.h"

#include "common/direct_write.h"
#include "common/errors.h"
#include "common/file_io.h"
#include "common/save_batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

bool FichierExiste(const std::string& nom)
{
    struct stat st;
    return ::stat(nom.c_str(), &st) == 0;
}

// The largest file of each kind that a household could have: above it a file is damaged or
// not a data file at all, and reading it would only fill the memory. The ledger's is some ten
// times what a 3-million-line ledger takes.
std::uint64_t TailleMaxFichier(const std::string& nom)
{
    struct Plafond
    {
        const char* extension;
        std::uint64_t taille;
    };
    static constexpr std::uint64_t Mo = 1024 * 1024;
    static constexpr Plafond Plafonds[] = {
        {".bgt", 1024 * Mo}, {".cpt", 1 * Mo},  {".pst", 1 * Mo},  {".vrt", 4 * Mo},
        {".ddf", 4 * Mo},    {".prv", 64 * Mo}, {".bnt", 16 * Mo},
    };
    for (const auto& p : Plafonds) {
        const std::size_t n = std::strlen(p.extension);
        if (nom.size() >= n && nom.compare(nom.size() - n, n, p.extension) == 0)
            return p.taille;
    }
    return 64 * Mo; // the files of later features
}

std::string TexteTaille(std::uint64_t octets)
{
    return std::to_string(octets / (1024 * 1024)) + " Mo";
}

void VerifieFichierOrdinaire(const std::string& nom)
{
    // Every link of the chain, as the save checks them.
    if (ChaineRefusee(nom))
        throw ErreurFichier::LienRefuse(nom);
    // Opening a FIFO would block the start-up, and a device is no data file.
    struct stat st;
    if (::stat(nom.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw ErreurFichier::Ouverture(nom);
}

char* AlloueGrand(std::size_t taille)
{
    if (taille == 0)
        return nullptr;
    constexpr std::size_t Page = std::size_t{2} << 20;
    if (taille < Page)
        return static_cast<char*>(::operator new(taille));
    // Large pages need an address on their own boundary: a little more is mapped, and what
    // lies before the boundary and after the block is given back.
    const std::size_t plus = taille + Page;
    void* p = ::mmap(nullptr, plus, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    char* const debut = static_cast<char*>(p);
    const auto adresse = reinterpret_cast<std::uintptr_t>(debut);
    char* const aligne = debut + ((Page - adresse % Page) % Page);
    const std::size_t pageSysteme = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    char* const fin = aligne + (taille + pageSysteme - 1) / pageSysteme * pageSysteme;
    if (aligne > debut)
        ::munmap(debut, static_cast<std::size_t>(aligne - debut));
    if (debut + plus > fin)
        ::munmap(fin, static_cast<std::size_t>(debut + plus - fin));
#if defined(MADV_HUGEPAGE)
    ::madvise(aligne, taille, MADV_HUGEPAGE); // only advice: small pages work as well
#endif
    return aligne;
}

void LibereGrand(char* p, std::size_t taille) noexcept
{
    if (!p)
        return;
    if (taille < (std::size_t{2} << 20))
        ::operator delete(p);
    else
        ::munmap(p, taille);
}

namespace {

ReserveLectures* reserveActive = nullptr;

bool MemeFichier(const struct stat& st, std::uint64_t ino, std::uint64_t dev, std::uint64_t taille,
                 std::int64_t secondes, std::int64_t nanos)
{
    return static_cast<std::uint64_t>(st.st_ino) == ino && static_cast<std::uint64_t>(st.st_dev) == dev &&
           static_cast<std::uint64_t>(st.st_size) == taille && st.st_mtim.tv_sec == secondes &&
           st.st_mtim.tv_nsec == nanos;
}

Octets LitOctets(const std::string& nom, struct stat* lu);

} // namespace

ReserveLectures::ReserveLectures() : ancienne_(reserveActive)
{
    reserveActive = this;
}

ReserveLectures::~ReserveLectures()
{
    reserveActive = ancienne_;
}

ReserveLectures* ReserveLectures::Active()
{
    return reserveActive;
}

Empreinte128 EmpreinteDe(std::string_view octets)
{
    const XXH128_hash_t h = XXH3_128bits(octets.data(), octets.size());
    return {h.high64, h.low64};
}

Empreinte128 ReserveLectures::Lit(const std::string& nom)
{
    std::erase_if(gardes_, [&](const Garde& g) { return g.nom == nom; });
    struct stat st = {};
    Garde g;
    g.nom = nom;
    g.octets = LitOctets(nom, &st);
    g.ino = static_cast<std::uint64_t>(st.st_ino);
    g.dev = static_cast<std::uint64_t>(st.st_dev);
    g.taille = static_cast<std::uint64_t>(st.st_size);
    g.secondes = st.st_mtim.tv_sec;
    g.nanos = st.st_mtim.tv_nsec;
    const Empreinte128 empreinte = EmpreinteDe(g.octets.Vue());
    // A file that changed while it was read is not kept: it is read again at the load.
    if (g.octets.taille == g.taille)
        gardes_.push_back(std::move(g));
    return empreinte;
}

bool ReserveLectures::Prend(const std::string& nom, Octets& octets)
{
    for (auto it = gardes_.begin(); it != gardes_.end(); ++it) {
        if (it->nom != nom)
            continue;
        struct stat st;
        const bool meme = ::stat(nom.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                          MemeFichier(st, it->ino, it->dev, it->taille, it->secondes, it->nanos);
        if (meme)
            octets = std::move(it->octets);
        gardes_.erase(it);
        return meme;
    }
    return false;
}

Octets ChargeOctets(const std::string& nom)
{
    if (reserveActive) {
        Octets o;
        if (reserveActive->Prend(nom, o))
            return o;
    }
    return LitOctets(nom, nullptr);
}

namespace {

Octets LitOctets(const std::string& nom, struct stat* lu)
{
    VerifieFichierOrdinaire(nom);
    const int fd = ::open(nom.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ErreurFichier::Ouverture(nom, errno);
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    int erreur = 0;
    const std::uint64_t plafond = TailleMaxFichier(nom);
    if (ok && static_cast<std::uint64_t>(st.st_size) > plafond) {
        ::close(fd);
        throw ErreurFichier::TropGrand(nom, TexteTaille(plafond));
    }
    // The size is a guess: a file that grows while being read is still read whole, up to its bound.
    const std::size_t attendu = ok && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    Octets o;
    try {
        o = Octets(attendu + 1 + 2);
    } catch (...) {
        ::close(fd);
        throw;
    }
    while (ok) {
        if (o.taille > plafond) {
            ::close(fd);
            throw ErreurFichier::TropGrand(nom, TexteTaille(plafond));
        }
        if (o.taille + 2 == o.Capacite()) {
            Octets plus(o.Capacite() * 2);
            std::memcpy(plus.Donnees(), o.Donnees(), o.taille);
            plus.taille = o.taille;
            o = std::move(plus);
        }
        const ssize_t n = ::read(fd, o.Donnees() + o.taille, o.Capacite() - 2 - o.taille);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            erreur = errno;
        } else if (n == 0)
            break;
        else
            o.taille += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok)
        throw ErreurFichier::Ouverture(nom, erreur);
    o.Donnees()[o.taille] = '\0';
    o.Donnees()[o.taille + 1] = '\0';
    if (lu)
        *lu = st;
    return o;
}

} // namespace

std::vector<std::string> ChargeListe(const std::string& nom)
{
    const Octets o = ChargeOctets(nom);
    const std::string_view texte = o.Vue();
    std::vector<std::string> lignes;
    PourChaqueLigne(texte,
                    [&](std::size_t debut, std::size_t n) { lignes.emplace_back(texte.substr(debut, n)); });
    return lignes;
}

namespace {

// Read once: reading it means setting it for a moment, which another thread creating a file
// then would see.
mode_t Masque()
{
    static const mode_t masque = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return masque;
}

// The file being replaced, when it exists: its mode is kept, and it must be writable. A missing
// file may be created, with the mode a new file gets. An existing one needs write permission;
// its owner goes by the file's own write bit, so that even an administrator's read-only file
// stays as it is.
struct FichierRemplace
{
    explicit FichierRemplace(const std::string& nom)
    {
        struct stat st;
        if (::stat(nom.c_str(), &st) != 0) {
            mode = 0666 & ~Masque();
            return;
        }
        mode = st.st_mode & 07777;
        inscriptible =
            st.st_uid == ::geteuid() ? (st.st_mode & S_IWUSR) != 0 : ::access(nom.c_str(), W_OK) == 0;
    }
    mode_t mode = 0;
    bool inscriptible = true;
};

} // namespace

namespace {

CaptureSauvegarde* captureActive = nullptr;

class Collecte final : public EcritureGroupee
{
public:
    explicit Collecte(std::string& dest) : dest_(dest) {}
    void Ajoute(const char* debut, std::size_t longueur) override { dest_.append(debut, longueur); }

private:
    std::string& dest_;
};

} // namespace

CaptureSauvegarde::CaptureSauvegarde() : ancienne_(captureActive)
{
    captureActive = this;
}

CaptureSauvegarde::~CaptureSauvegarde()
{
    captureActive = ancienne_;
}

CaptureSauvegarde* CaptureSauvegarde::Active()
{
    return captureActive;
}

void SauveGroupe(const std::string& nomDonne, const std::function<void(EcritureGroupee&)>& produit)
{
    if (captureActive) {
        std::string octets;
        Collecte c(octets);
        produit(c);
        captureActive->fichiers.emplace_back(nomDonne, std::move(octets));
        return;
    }
    // The link stays a link and its target is the file replaced; a file the user may not
    // write is refused, as the system would refuse to write it in place.
    const std::string nom = CibleSauvegarde(nomDonne);
    const FichierRemplace remplace(nom);
    if (!remplace.inscriptible)
        throw ErreurFichier::Creation(nomDonne, EACCES);
    std::string temporaire = ModeleTemporaire(nom, SorteTemporaire::Nouveau);
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0)
        throw ErreurFichier::Creation(nomDonne, errno);
    // The first failure's reason, for the message: the calls after it would change errno.
    int erreur = ::fchmod(fd, remplace.mode) == 0 ? 0 : errno;
    std::uint64_t taille = 0, empreinte = 0;
    Empreinte128 sceau;
    if (erreur == 0) {
        try {
            EcritureDirecte lot(fd);
            produit(lot);
            if (!lot.Termine())
                erreur = lot.Erreur();
            taille = lot.Total();
            empreinte = lot.Empreinte();
            sceau = lot.EmpreinteSceau();
        } catch (...) {
            ::close(fd);
            ::unlink(temporaire.c_str());
            throw;
        }
    }
    if (erreur == 0 && es::Synchronise(fd) != 0)
        erreur = errno;
    if (::close(fd) != 0 && erreur == 0)
        erreur = errno;
    if (erreur == 0 && LotSauvegarde::Actif()) {
        // The batch renames it with the other files of the save, all or none.
        LotSauvegarde::Actif()->Ajoute(temporaire, nom, nomDonne, taille, empreinte, sceau);
        return;
    }
    if (erreur == 0 && es::Renomme(temporaire.c_str(), nom.c_str()) != 0)
        erreur = errno;
    if (erreur != 0) {
        ::unlink(temporaire.c_str());
        throw ErreurFichier::Creation(nomDonne, erreur);
    }
    // The rename itself reaches the disk only with the folder's own entry.
    if (!es::SynchroniseDossier(es::DossierDe(nom).c_str()))
        throw ErreurFichier::Creation(nomDonne, errno);
}

void SauveListe(const std::string& nom, const std::vector<std::string>& lignes)
{
    SauveGroupe(nom, [&](EcritureGroupee& e) {
        for (const auto& l : lignes) {
            e.Ajoute(l.data(), l.size());
            e.Ajoute("\r\n", 2);
        }
    });
}

void FichierLignes::Sauve(const std::string& nom, std::vector<std::string> lignes)
{
    aEcrire_ = std::move(lignes);
    if (aEcrire_ == surDisque_ && (existe_ || aEcrire_.empty()))
        return;
    SauveListe(nom, aEcrire_);
}

void FichierLignes::Enregistre()
{
    if (!aEcrire_.empty() || existe_) {
        surDisque_ = aEcrire_;
        existe_ = true;
    }
}
