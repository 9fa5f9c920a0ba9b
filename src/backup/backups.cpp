#include "backup/backups.h"

#include "common/errors.h"
#include "common/file_io.h"
#include "common/list_file.h"

#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::string_view Signature = "VARNEL-SAUVEGARDE 1\n";
constexpr std::string_view Prefixe = "Budget-";
constexpr std::string_view Extension = ".vbk";
constexpr std::size_t TailleEnTete = 512;
// The pieces read from a file and handed to the compressor, in one buffer used again and again.
constexpr std::size_t TaillePiece = std::size_t{512} << 10;
// No data file of a household comes near it; a backup claiming more is damaged or hostile.
constexpr std::uint64_t ContenuMax = std::uint64_t{4} << 30;

std::int64_t JoursDepuis1970(int a, int m, int j)
{
    // Days from the civil date, proleptic Gregorian calendar.
    a -= m <= 2;
    const std::int64_t ere = (a >= 0 ? a : a - 399) / 400;
    const auto ae = static_cast<unsigned>(a - ere * 400);
    const unsigned jda = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1);
    const unsigned jde = ae * 365 + ae / 4 - ae / 100 + jda;
    return ere * 146097 + static_cast<std::int64_t>(jde) - 719468;
}

std::string Horodatage(const Instant& q)
{
    char t[32];
    std::snprintf(t, sizeof t, "%04d%02d%02d-%02d%02d%02d", q.date.annee, q.date.mois, q.date.jour,
                  q.heure.heures, q.heure.minutes, q.heure.secondes);
    return t;
}

bool LitNombre(std::string_view t, int& v)
{
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool LitHorodatage(std::string_view t, Instant& q)
{
    if (t.size() != 15 || t[8] != '-')
        return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (i != 8 && (t[i] < '0' || t[i] > '9'))
            return false;
    LitNombre(t.substr(0, 4), q.date.annee);
    LitNombre(t.substr(4, 2), q.date.mois);
    LitNombre(t.substr(6, 2), q.date.jour);
    LitNombre(t.substr(9, 2), q.heure.heures);
    LitNombre(t.substr(11, 2), q.heure.minutes);
    LitNombre(t.substr(13, 2), q.heure.secondes);
    return q.date.mois >= 1 && q.date.mois <= 12 && q.date.jour >= 1 && q.date.jour <= 31 &&
           q.heure.heures < 24 && q.heure.minutes < 60 && q.heure.secondes < 60;
}

// "Budget-yyyymmdd-hhmmss.vbk", or with "-n" after the time when two saves share a second.
bool EstNomDeSauvegarde(std::string_view nom)
{
    if (!nom.starts_with(Prefixe) || !nom.ends_with(Extension))
        return false;
    std::string_view milieu = nom.substr(Prefixe.size(), nom.size() - Prefixe.size() - Extension.size());
    Instant q;
    if (milieu.size() > 15) {
        int n = 0;
        if (milieu[15] != '-' || !LitNombre(milieu.substr(16), n) || n < 2 || milieu[16] == '0')
            return false;
        milieu = milieu.substr(0, 15);
    }
    return LitHorodatage(milieu, q);
}

// The rank of a backup among those of one second: 1, then the "-n" it carries.
int Rang(std::string_view nom)
{
    const std::string_view milieu =
        nom.substr(Prefixe.size(), nom.size() - Prefixe.size() - Extension.size());
    int n = 1;
    if (milieu.size() > 16)
        LitNombre(milieu.substr(16), n);
    return n;
}

bool SynchroniseDossier(const std::string& dossier)
{
    const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// A data file open for reading, closed with its owner.
class Ouvert
{
public:
    explicit Ouvert(const std::string& nom)
    {
        fd_ = ::open(nom.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st;
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd_ >= 0)
                ::close(fd_);
            throw ErreurFichier::Ouverture(nom);
        }
        taille_ = static_cast<std::uint64_t>(st.st_size);
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL); // read once, from start to end
    }
    Ouvert(Ouvert&& o) noexcept : fd_(std::exchange(o.fd_, -1)), taille_(o.taille_) {}
    Ouvert(const Ouvert&) = delete;
    Ouvert& operator=(const Ouvert&) = delete;
    ~Ouvert()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Fd() const { return fd_; }
    std::uint64_t Taille() const { return taille_; }

private:
    int fd_ = -1;
    std::uint64_t taille_ = 0;
};

// One file of a set on its way to the compressor: its bytes in memory, or an open file read a
// piece at a time into one buffer. A mapping of the file would count its pages in the program's
// memory as it reads them, on top of the ledger already loaded; a read copies them into the same
// small buffer again and again.
struct Source
{
    std::string nom;
    std::string_view contenu;
    const Ouvert* fichier = nullptr;
    std::string chemin; // for the message when the file comes out shorter than it was

    std::uint64_t Taille() const { return fichier ? fichier->Taille() : contenu.size(); }
};

using Sortie = std::function<bool(const char*, std::size_t)>;

// One zstd frame, handed to `sortie` a small buffer at a time, compressed on a few cores where
// the library can.
class Trame
{
public:
    Trame(std::uint64_t total, const Sortie& sortie)
        : cctx_(ZSTD_createCCtx(), ZSTD_freeCCtx), sortie_(sortie)
    {
        if (!cctx_)
            throw std::bad_alloc();
        ZSTD_CCtx_setParameter(cctx_.get(), ZSTD_c_compressionLevel, 1);
        ZSTD_CCtx_setParameter(cctx_.get(), ZSTD_c_checksumFlag, 1);
        // A ledger of decades compresses in tens of milliseconds on several cores, not a hundred
        // on one.
        const int coeurs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1;
        ZSTD_CCtx_setParameter(cctx_.get(), ZSTD_c_nbWorkers, coeurs); // ignored by a single-thread build
        // The least the library takes: each worker holds a job in and a job out beside its
        // tables, so the peak memory of a save grows with it, not the speed.
        ZSTD_CCtx_setParameter(cctx_.get(), ZSTD_c_jobSize, TailleJob);
        ZSTD_CCtx_setPledgedSrcSize(cctx_.get(), total);
        tampon_.resize(ZSTD_CStreamOutSize());
    }

    // The library copies what it still needs: the bytes may be overwritten once it returns.
    bool Ajoute(std::string_view octets)
    {
        ZSTD_inBuffer in{octets.data(), octets.size(), 0};
        return Pousse(in, ZSTD_e_continue);
    }
    bool Termine()
    {
        ZSTD_inBuffer in{nullptr, 0, 0};
        return Pousse(in, ZSTD_e_end);
    }

    static constexpr int TailleJob = 512 << 10;

private:
    bool Pousse(ZSTD_inBuffer& in, ZSTD_EndDirective fin)
    {
        for (;;) {
            ZSTD_outBuffer out{tampon_.data(), tampon_.size(), 0};
            const std::size_t reste = ZSTD_compressStream2(cctx_.get(), &out, &in, fin);
            if (ZSTD_isError(reste))
                throw std::runtime_error(ZSTD_getErrorName(reste));
            if (out.pos > 0 && !sortie_(tampon_.data(), out.pos))
                return false;
            if (fin == ZSTD_e_end ? reste == 0 : in.pos == in.size)
                return true;
        }
    }

    std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> cctx_;
    const Sortie& sortie_;
    std::vector<char> tampon_;
};

// The header: text lines, then spaces up to its fixed size, so that it can be written last,
// once the ledger's entries are counted, while the compression runs.
std::string EnTete(const Instant& quand, std::size_t nombre, std::uint64_t ecritures,
                   const std::string& derniere)
{
    std::string t(Signature);
    t += "Instant " + Horodatage(quand) + "\n";
    t += "Ecritures " + std::to_string(ecritures) + "\n";
    t += "Derniere " + derniere + "\n";
    t += "Fichiers " + std::to_string(nombre) + "\n\n";
    t.resize(TailleEnTete - 1, ' ');
    return t + "\n";
}

// `sortie` takes the compressed frame, which starts after the header; `tete` the header.
bool ArchiveDe(const Instant& quand, const std::vector<Source>& fichiers, const Sortie& sortie,
               const Sortie& tete)
{
    std::vector<std::string> entetes;
    std::uint64_t total = 0;
    for (const auto& f : fichiers) {
        entetes.push_back(f.nom + "\n" + std::to_string(f.Taille()) + "\n");
        total += entetes.back().size() + f.Taille();
    }
    Trame trame(total, sortie);
    CompteurEcritures compte;
    std::vector<char> tampon;
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        const Source& f = fichiers[i];
        if (!trame.Ajoute(entetes[i]))
            return false;
        // The ledger's entries are counted piece by piece, while the workers compress the
        // pieces before.
        const bool ledger = f.nom.ends_with(".bgt");
        const auto piece = [&](std::string_view m) {
            if (ledger)
                compte.Ajoute(m);
            return trame.Ajoute(m);
        };
        if (!f.fichier) {
            for (std::string_view r = f.contenu; !r.empty(); r.remove_prefix(std::min(r.size(), TaillePiece)))
                if (!piece(r.substr(0, TaillePiece)))
                    return false;
        } else {
            tampon.resize(TaillePiece);
            // The size announced is the size taken: a file that grew since is read that far,
            // one that shrank stops the backup.
            for (std::uint64_t lu = 0; lu < f.Taille();) {
                const std::size_t voulu =
                    static_cast<std::size_t>(std::min<std::uint64_t>(TaillePiece, f.Taille() - lu));
                const ssize_t n = ::pread(f.fichier->Fd(), tampon.data(), voulu, static_cast<off_t>(lu));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    throw ErreurFichier::Ouverture(f.chemin);
                lu += static_cast<std::uint64_t>(n);
                if (!piece({tampon.data(), static_cast<std::size_t>(n)}))
                    return false;
            }
        }
        if (ledger)
            compte.Termine();
    }
    if (!trame.Termine())
        return false;
    const std::string t = EnTete(quand, fichiers.size(), compte.ecritures, compte.derniere);
    return tete(t.data(), t.size());
}

std::vector<Source> Sources(const std::vector<FichierGarde>& fichiers)
{
    std::vector<Source> v;
    for (const auto& f : fichiers)
        v.push_back({f.nom, f.contenu, nullptr, {}});
    return v;
}

// Writes the set as a new backup in `ou`, flushed with its folder entry before it returns.
std::string EcritArchive(const Sauvegardes& ou, const Instant& quand, const std::vector<Source>& p)
{
    const std::string chemin = ou.Chemin();
    std::string base = std::string(Prefixe) + Horodatage(quand);
    const auto echec = [&](const std::string& n) { return ErreurFichier::Creation("sauvegardes/" + n); };

    // The folder is ours alone: a link or a file in its place is not followed nor replaced.
    struct stat st;
    if (::lstat(chemin.c_str(), &st) != 0) {
        if (errno != ENOENT || ::mkdir(chemin.c_str(), 0700) != 0 || !SynchroniseDossier(ou.Dossier()))
            throw echec(base + std::string(Extension));
    } else if (!S_ISDIR(st.st_mode)) {
        throw echec(base + std::string(Extension));
    }

    std::string temporaire = chemin + "/.sauvegarde-en-cours-XXXXXX";
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0)
        throw echec(base + std::string(Extension));
    bool ok = false;
    try {
        ok = ::lseek(fd, TailleEnTete, SEEK_SET) == static_cast<off_t>(TailleEnTete) &&
             ArchiveDe(
                 quand, p,
                 [fd](const char* d, std::size_t n) {
                     return EcritToutSansSeam(fd, {d, n});
                 },
                 [fd](const char* d, std::size_t n) {
                     return ::pwrite(fd, d, n, 0) == static_cast<ssize_t>(n);
                 }) &&
             ::fsync(fd) == 0;
    } catch (...) {
        ::close(fd);
        ::unlink(temporaire.c_str());
        throw;
    }
    ok = ::close(fd) == 0 && ok;
    std::string nom = base + std::string(Extension);
    // Two saves in one second: the second gets "-2", and so on; link() never replaces a file.
    for (int n = 2; ok; ++n) {
        if (::link(temporaire.c_str(), (chemin + "/" + nom).c_str()) == 0)
            break;
        if (errno != EEXIST || n > 999)
            ok = false;
        else
            nom = base + "-" + std::to_string(n) + std::string(Extension);
    }
    ::unlink(temporaire.c_str());
    if (!ok || !SynchroniseDossier(chemin)) {
        if (ok)
            ::unlink((chemin + "/" + nom).c_str());
        throw echec(nom);
    }
    return nom;
}

} // namespace

std::int64_t Secondes(const Instant& q)
{
    return JoursDepuis1970(q.date.annee, q.date.mois, q.date.jour) * 86400 + q.heure.heures * 3600 +
           q.heure.minutes * 60 + q.heure.secondes;
}

void CompteurEcritures::Ajoute(std::string_view t)
{
    if (t.empty())
        return;
    std::size_t i = 0;
    if (enCours_) {
        // The line cut at the end of the last piece goes on up to the first line end here.
        const std::size_t fin = t.find_first_of("\r\n");
        const std::size_t n = fin == std::string_view::npos ? t.size() : fin;
        debut_.append(t.substr(0, std::min(n, Utile - debut_.size())));
        longueur_ += n;
        if (fin == std::string_view::npos)
            return;
        Ligne(debut_, longueur_);
        enCours_ = false;
        // From its line end on, which ends only an empty line below; so does the LF of a CR LF
        // cut between two pieces.
        i = fin;
    }
    const std::size_t derniere = t.find_last_of("\r\n");
    const std::size_t coupe = derniere == std::string_view::npos ? 0 : derniere + 1;
    const std::string_view entieres = t.substr(i, coupe - i);
    PourChaqueLigne(entieres, [&](std::size_t debut, std::size_t n) { Ligne(entieres.substr(debut), n); });
    if (coupe < t.size()) {
        enCours_ = true;
        debut_.assign(t.substr(coupe, Utile));
        longueur_ = t.size() - coupe;
    }
}

void CompteurEcritures::Termine()
{
    if (enCours_)
        Ligne(debut_, longueur_);
    enCours_ = false;
}

void CompteurEcritures::Ligne(std::string_view debut, std::size_t n)
{
    // A row's date cell is its column 0: the 13th character of its line is "0".
    if (n < Utile || debut[12] != '0')
        return;
    ++ecritures;
    const std::string_view d = debut.substr(13, 10);
    const char cle[8] = {d[6], d[7], d[8], d[9], d[3], d[4], d[0], d[1]};
    if (std::string_view(cle, 8) > cleMax_) {
        cleMax_.assign(cle, 8);
        derniere.assign(d);
    }
}

void CompteEcritures(std::string_view ledger, std::uint64_t& ecritures, std::string& derniere)
{
    CompteurEcritures c;
    c.Ajoute(ledger);
    c.Termine();
    ecritures = c.ecritures;
    derniere = c.derniere;
}

std::string Archive(const Instant& quand, const std::vector<FichierGarde>& fichiers)
{
    std::string octets(TailleEnTete, ' ');
    ArchiveDe(
        quand, Sources(fichiers),
        [&](const char* d, std::size_t n) {
            octets.append(d, n);
            return true;
        },
        [&](const char* d, std::size_t n) {
            octets.replace(0, n, d, n);
            return true;
        });
    return octets;
}

bool LitEnTete(std::string_view o, InfoSauvegarde& info)
{
    if (o.size() < TailleEnTete || !o.starts_with(Signature))
        return false;
    const std::size_t fin = o.substr(0, TailleEnTete).find("\n\n");
    if (fin == std::string_view::npos)
        return false;
    std::string_view reste = o.substr(Signature.size(), fin + 1 - Signature.size());
    bool instant = false;
    while (!reste.empty()) {
        const std::size_t nl = reste.find('\n');
        const std::string_view ligne = reste.substr(0, nl);
        reste.remove_prefix(nl + 1);
        const std::size_t sp = ligne.find(' ');
        const std::string_view cle = ligne.substr(0, sp);
        const std::string_view valeur =
            sp == std::string_view::npos ? std::string_view() : ligne.substr(sp + 1);
        if (cle == "Instant")
            instant = LitHorodatage(valeur, info.instant);
        else if (cle == "Ecritures")
            std::from_chars(valeur.data(), valeur.data() + valeur.size(), info.ecritures);
        else if (cle == "Derniere" && valeur.size() <= 10)
            info.derniere = std::string(valeur);
    }
    return instant;
}

std::vector<FichierGarde> Desarchive(std::string_view o, const std::string& nom,
                                     const std::vector<std::string>& permis)
{
    InfoSauvegarde info;
    if (!LitEnTete(o, info))
        throw ErreurFichier::Ouverture(nom);
    const std::string_view trame = o.substr(TailleEnTete);
    const unsigned long long taille = ZSTD_getFrameContentSize(trame.data(), trame.size());
    if (taille == ZSTD_CONTENTSIZE_ERROR || taille == ZSTD_CONTENTSIZE_UNKNOWN || taille > ContenuMax)
        throw ErreurFichier::Ouverture(nom);
    std::string contenu(static_cast<std::size_t>(taille), '\0');
    const std::size_t n = ZSTD_decompress(contenu.data(), contenu.size(), trame.data(), trame.size());
    if (ZSTD_isError(n) || n != contenu.size())
        throw ErreurFichier::Ouverture(nom);

    std::vector<FichierGarde> fichiers;
    std::set<std::string> vus;
    std::string_view r = contenu;
    while (!r.empty()) {
        const std::size_t a = r.find('\n');
        const std::size_t b = a == std::string_view::npos ? a : r.find('\n', a + 1);
        if (b == std::string_view::npos)
            throw ErreurFichier::Ouverture(nom);
        const std::string fichier(r.substr(0, a));
        std::uint64_t longueur = 0;
        const std::string_view texte = r.substr(a + 1, b - a - 1);
        const auto lu = std::from_chars(texte.data(), texte.data() + texte.size(), longueur);
        r.remove_prefix(b + 1);
        if (lu.ec != std::errc() || lu.ptr != texte.data() + texte.size() || longueur > r.size() ||
            std::find(permis.begin(), permis.end(), fichier) == permis.end() || !vus.insert(fichier).second)
            throw ErreurFichier::Ouverture(nom);
        fichiers.push_back({fichier, std::string(r.substr(0, static_cast<std::size_t>(longueur)))});
        r.remove_prefix(static_cast<std::size_t>(longueur));
    }
    return fichiers;
}

Sauvegardes::Sauvegardes(std::string dossier) : dossier_(dossier.empty() ? "." : std::move(dossier)) {}

std::string Sauvegardes::Chemin() const
{
    return dossier_ + "/sauvegardes";
}

std::string Sauvegardes::Ecrit(const Instant& quand, const std::vector<FichierGarde>& fichiers) const
{
    return EcritArchive(*this, quand, Sources(fichiers));
}

std::string Sauvegardes::EcritDepuisDisque(const Instant& quand, const std::vector<std::string>& noms) const
{
    std::vector<Ouvert> ouverts;
    ouverts.reserve(noms.size());
    std::vector<Source> fichiers;
    for (const auto& n : noms) {
        const std::string chemin = dossier_ + "/" + n;
        if (!FichierExiste(chemin))
            continue;
        VerifieFichierOrdinaire(chemin);
        ouverts.emplace_back(chemin);
        fichiers.push_back({n, {}, &ouverts.back(), chemin});
    }
    return EcritArchive(*this, quand, fichiers);
}

std::vector<InfoSauvegarde> Sauvegardes::Liste() const
{
    std::vector<InfoSauvegarde> liste;
    const std::string chemin = Chemin();
    DIR* d = ::opendir(chemin.c_str());
    if (!d)
        return liste;
    while (const dirent* e = ::readdir(d)) {
        const std::string nom = e->d_name;
        if (!EstNomDeSauvegarde(nom))
            continue;
        const std::string plein = chemin + "/" + nom;
        struct stat st;
        if (::lstat(plein.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const int fd = ::open(plein.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        char tete[TailleEnTete];
        const ssize_t n = ::read(fd, tete, sizeof tete);
        ::close(fd);
        InfoSauvegarde info;
        if (n <= 0 || !LitEnTete(std::string_view(tete, static_cast<std::size_t>(n)), info))
            continue;
        info.fichier = nom;
        info.taille = static_cast<std::uint64_t>(st.st_size);
        liste.push_back(std::move(info));
    }
    ::closedir(d);
    std::sort(liste.begin(), liste.end(), [](const InfoSauvegarde& a, const InfoSauvegarde& b) {
        return Secondes(a.instant) != Secondes(b.instant) ? Secondes(b.instant) < Secondes(a.instant)
                                                          : Rang(a.fichier) > Rang(b.fichier);
    });
    return liste;
}

std::vector<FichierGarde> Sauvegardes::Lit(const std::string& fichier,
                                           const std::vector<std::string>& permis) const
{
    if (!EstNomDeSauvegarde(fichier))
        throw ErreurFichier::Ouverture("sauvegardes/" + fichier);
    const std::string plein = Chemin() + "/" + fichier;
    struct stat st;
    if (::lstat(plein.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw ErreurFichier::Ouverture("sauvegardes/" + fichier);
    const Octets o = ChargeOctets(plein);
    return Desarchive(o.Vue(), "sauvegardes/" + fichier, permis);
}

std::vector<std::string> Sauvegardes::Elague(const Instant& maintenant, std::uint64_t limite) const
{
    // A backup that a crash stopped halfway left its temporary: no backup of this program is
    // being written while a save prunes.
    if (DIR* d = ::opendir(Chemin().c_str())) {
        std::vector<std::string> restes;
        while (const dirent* e = ::readdir(d))
            if (std::string_view(e->d_name).starts_with(".sauvegarde-en-cours-"))
                restes.emplace_back(e->d_name);
        ::closedir(d);
        for (const auto& r : restes)
            ::unlink((Chemin() + "/" + r).c_str());
    }
    const auto liste = Liste();
    const auto garde = AGarder(liste, maintenant, limite);
    std::vector<std::string> otees;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (!garde[i] && ::unlink((Chemin() + "/" + liste[i].fichier).c_str()) == 0)
            otees.push_back(liste[i].fichier);
    if (!otees.empty())
        SynchroniseDossier(Chemin());
    return otees;
}

std::vector<bool> AGarder(const std::vector<InfoSauvegarde>& liste, const Instant& maintenant,
                          std::uint64_t limite)
{
    std::vector<std::size_t> ordre(liste.size());
    for (std::size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    // Newest first.
    std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
        return Secondes(liste[b].instant) < Secondes(liste[a].instant);
    });
    std::vector<bool> garde(liste.size(), false);
    const std::int64_t now = Secondes(maintenant);
    std::set<std::int64_t> semaines, mois;
    for (std::size_t k = 0; k < ordre.size(); ++k) {
        const auto& s = liste[ordre[k]];
        const std::int64_t age = now - Secondes(s.instant);
        constexpr std::int64_t Jour = 86400;
        bool g = false;
        if (age < 7 * Jour)
            g = true; // a clock set back makes ages negative: such backups count as recent
        else if (age < (7 + 8 * 7) * Jour)
            // Weeks from Monday to Sunday: 01/01/1970 was a Thursday.
            g = semaines
                    .insert((JoursDepuis1970(s.instant.date.annee, s.instant.date.mois, s.instant.date.jour) +
                             3) /
                            7)
                    .second;
        else if (age < 2 * 366 * Jour)
            g = mois.insert(s.instant.date.annee * 12 + s.instant.date.mois).second;
        garde[ordre[k]] = g || k == 0;
    }
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (garde[i])
            total += liste[i].taille;
    for (std::size_t k = ordre.size(); k-- > 1 && total > limite;)
        if (garde[ordre[k]]) {
            garde[ordre[k]] = false;
            total -= liste[ordre[k]].taille;
        }
    return garde;
}

struct SauvegardeParallele::Etat
{
    std::thread fil;
    std::string nom;
    std::exception_ptr erreur;
};

SauvegardeParallele::SauvegardeParallele(const Sauvegardes& ou, const Instant& quand,
                                         std::vector<std::string> noms)
    : etat_(std::make_unique<Etat>())
{
    Etat* e = etat_.get();
    e->fil = std::thread([e, ou, quand, noms = std::move(noms)] {
        try {
            e->nom = ou.EcritDepuisDisque(quand, noms);
        } catch (...) {
            e->erreur = std::current_exception();
        }
    });
}

SauvegardeParallele::~SauvegardeParallele()
{
    if (etat_ && etat_->fil.joinable())
        etat_->fil.join();
}

std::string SauvegardeParallele::Attend()
{
    if (etat_->fil.joinable())
        etat_->fil.join();
    if (etat_->erreur)
        std::rethrow_exception(etat_->erreur);
    return etat_->nom;
}
