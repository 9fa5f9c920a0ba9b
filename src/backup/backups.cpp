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
// The pieces of a backup read from its file and handed to the decompressor.
constexpr std::size_t TaillePieceLue = std::size_t{256} << 10;
// The compressor's window is 512 KB at level 1; a frame asking for more than this is not ours,
// and the window is memory taken before a byte comes out.
constexpr int FenetreMax = 24;
constexpr std::string_view PrefixeTemporaire = ".sauvegarde-en-cours-";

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
std::string EnTete(const Instant& quand, const std::vector<std::string>& noms, std::uint64_t ecritures,
                   const std::string& derniere)
{
    std::string t(Signature);
    t += "Instant " + Horodatage(quand) + "\n";
    t += "Ecritures " + std::to_string(ecritures) + "\n";
    t += "Derniere " + derniere + "\n";
    t += "Fichiers " + std::to_string(noms.size()) + "\n";
    // The names, so that the list tells apart two backups of one second without unpacking them;
    // left out when they would not fit.
    std::string contenu = "Contenu";
    for (const auto& n : noms)
        contenu += " " + n;
    if (t.size() + contenu.size() + 3 <= TailleEnTete)
        t += contenu + "\n";
    t += "\n";
    t.resize(TailleEnTete - 1, ' ');
    return t + "\n";
}

// `sortie` takes the compressed frame, which starts after the header; `tete` the header.
bool ArchiveDe(const Instant& quand, const std::vector<Source>& fichiers, const Sortie& sortie,
               const Sortie& tete)
{
    std::vector<std::string> entetes, noms;
    std::uint64_t total = 0;
    for (const auto& f : fichiers) {
        noms.push_back(f.nom);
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
    const std::string t = EnTete(quand, noms, compte.ecritures, compte.derniere);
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
    // The system's reason goes with the name, so that the box says "disque plein" and the like.
    const auto echec = [&](const std::string& n, int erreur) {
        return ErreurFichier::Creation("sauvegardes/" + n, erreur);
    };
    const std::string premier = base + std::string(Extension);

    // The folder is a folder, or the user's own link to one; a file in its place is not replaced.
    struct stat st;
    if (::lstat(chemin.c_str(), &st) != 0) {
        if (errno != ENOENT || ::mkdir(chemin.c_str(), 0700) != 0 || !SynchroniseDossier(ou.Dossier()))
            throw echec(premier, errno);
    } else if (S_ISLNK(st.st_mode)) {
        ou.Verifie();
        if (::stat(chemin.c_str(), &st) != 0)
            throw echec(premier, errno);
        if (!S_ISDIR(st.st_mode))
            throw echec(premier, ENOTDIR);
    } else if (!S_ISDIR(st.st_mode)) {
        throw echec(premier, ENOTDIR);
    }

    std::string temporaire = chemin + "/" + std::string(PrefixeTemporaire) + "XXXXXX";
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0)
        throw echec(premier, errno);
    int erreur = 0;
    const auto note = [&erreur](bool ok) {
        if (!ok && erreur == 0)
            erreur = errno != 0 ? errno : EIO;
        return ok;
    };
    bool ok = false;
    try {
        errno = 0;
        ok = note(::lseek(fd, TailleEnTete, SEEK_SET) == static_cast<off_t>(TailleEnTete)) &&
             ArchiveDe(
                 quand, p,
                 [&](const char* d, std::size_t n) {
                     errno = 0;
                     return note(EcritToutSansSeam(fd, {d, n}));
                 },
                 [&](const char* d, std::size_t n) {
                     errno = 0;
                     return note(::pwrite(fd, d, n, 0) == static_cast<ssize_t>(n));
                 }) &&
             note(::fsync(fd) == 0);
    } catch (...) {
        ::close(fd);
        ::unlink(temporaire.c_str());
        throw;
    }
    ok = note(::close(fd) == 0) && ok;
    std::string nom = premier;
    // Two saves in one second: the second gets "-2", and so on; link() never replaces a file.
    for (int n = 2; ok; ++n) {
        if (::link(temporaire.c_str(), (chemin + "/" + nom).c_str()) == 0)
            break;
        if (errno != EEXIST || n > 999)
            ok = note(false);
        else
            nom = base + "-" + std::to_string(n) + std::string(Extension);
    }
    ::unlink(temporaire.c_str());
    if (ok && !note(SynchroniseDossier(chemin))) {
        ::unlink((chemin + "/" + nom).c_str());
        ok = false;
    }
    if (!ok)
        throw echec(nom, erreur);
    return nom;
}

std::string TexteOctets(std::uint64_t n)
{
    return n >= (std::uint64_t{1} << 20) ? TexteTaille(n) : std::to_string(n) + " octets";
}

// A backup that is not read, and why.
ErreurFichier Refus(const std::string& nom, const std::string& raison)
{
    return ErreurFichier("La sauvegarde " + nom +
                             " est refus\xE9"
                             "e : " +
                             raison + ".",
                         nom);
}

ErreurFichier Abimee(const std::string& nom)
{
    return Refus(nom, "elle est ab\xEEm\xE9"
                      "e ou n'a pas \xE9t\xE9 faite par ce programme");
}

// A backup's frame unpacked a piece at a time, its list of files read as the bytes come out.
class Depaqueteur
{
public:
    Depaqueteur(std::string nom, const std::vector<std::string>& permis, std::uint64_t plafond)
        : nom_(std::move(nom)), permis_(permis), plafond_(plafond), dctx_(ZSTD_createDCtx(), ZSTD_freeDCtx)
    {
        if (!dctx_)
            throw std::bad_alloc();
        ZSTD_DCtx_setParameter(dctx_.get(), ZSTD_d_windowLogMax, FenetreMax);
        sortie_.resize(ZSTD_DStreamOutSize());
    }

    // True once the frame ended within these bytes; bytes after its end are refused.
    bool Ajoute(std::string_view compresse)
    {
        if (fini_)
            throw Refus(nom_, "des octets suivent ses fichiers");
        if (!debute_) {
            Annonce(compresse);
            debute_ = true;
        }
        ZSTD_inBuffer in{compresse.data(), compresse.size(), 0};
        for (;;) {
            ZSTD_outBuffer out{sortie_.data(), sortie_.size(), 0};
            const std::size_t r = ZSTD_decompressStream(dctx_.get(), &out, &in);
            if (ZSTD_isError(r))
                throw Abimee(nom_);
            Prend({sortie_.data(), out.pos});
            if (r == 0) {
                fini_ = true;
                if (in.pos < in.size)
                    throw Refus(nom_, "des octets suivent ses fichiers");
                return true;
            }
            if (in.pos == in.size && out.pos < out.size)
                return false;
        }
    }

    std::vector<FichierGarde> Fin()
    {
        if (!fini_ || sortis_ != annonce_)
            throw Refus(nom_, "elle annonce plus d'octets qu'elle n'en contient : elle est tronqu\xE9"
                              "e ou ab\xEEm\xE9"
                              "e");
        if (etape_ != Etape::Nom || !ligne_.empty())
            throw Abimee(nom_);
        return std::move(fichiers_);
    }

private:
    enum class Etape { Nom, Taille, Octets };

    std::uint64_t Plafond(const std::string& fichier) const
    {
        return std::min(TailleMaxFichier(fichier), plafond_);
    }

    // The frame's announced content, before anything is unpacked: no more than the data files
    // of the folder may hold with their names and sizes.
    void Annonce(std::string_view trame)
    {
        const unsigned long long taille = ZSTD_getFrameContentSize(trame.data(), trame.size());
        if (taille == ZSTD_CONTENTSIZE_ERROR || taille == ZSTD_CONTENTSIZE_UNKNOWN)
            throw Abimee(nom_);
        std::uint64_t permis = 0;
        for (const auto& p : permis_)
            permis += Plafond(p) + p.size() + 22;
        if (taille > permis)
            throw Refus(nom_, "elle annonce " + TexteOctets(taille) +
                                  " de fichiers, plus que n'en peuvent faire les fichiers de donn\xE9"
                                  "es");
        annonce_ = taille;
    }

    void Prend(std::string_view t)
    {
        if (t.size() > annonce_ - sortis_)
            throw Refus(nom_, "elle contient plus d'octets qu'elle n'en annonce");
        // sortis_ counts the bytes taken so far, up to the line or the bytes being read.
        while (!t.empty()) {
            if (etape_ == Etape::Octets) {
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(reste_, t.size()));
                std::string& contenu = fichiers_.back().contenu;
                if (contenu.size() + n > contenu.capacity())
                    Reserve(longueur_);
                contenu.append(t.substr(0, n));
                t.remove_prefix(n);
                sortis_ += n;
                reste_ -= n;
                if (reste_ == 0)
                    etape_ = Etape::Nom;
                continue;
            }
            const std::size_t nl = t.find('\n');
            const std::string_view morceau = t.substr(0, nl);
            // A bare name or a number: a long line is no list of files of this program.
            if (ligne_.size() + morceau.size() > 255)
                throw Abimee(nom_);
            ligne_.append(morceau);
            if (nl == std::string_view::npos) {
                sortis_ += morceau.size();
                return;
            }
            t.remove_prefix(nl + 1);
            sortis_ += morceau.size() + 1;
            if (etape_ == Etape::Nom)
                Nom();
            else
                Taille();
            ligne_.clear();
        }
    }

    void Nom()
    {
        if (std::find(permis_.begin(), permis_.end(), ligne_) == permis_.end())
            throw Refus(nom_, "elle contient un fichier qui n'est pas un fichier de donn\xE9"
                              "es du dossier");
        for (const auto& f : fichiers_)
            if (f.nom == ligne_)
                throw Refus(nom_, "elle contient deux fois le fichier " + ligne_);
        courant_ = ligne_;
        etape_ = Etape::Taille;
    }

    void Taille()
    {
        std::uint64_t longueur = 0;
        const auto lu = std::from_chars(ligne_.data(), ligne_.data() + ligne_.size(), longueur);
        if (ligne_.empty() || lu.ec != std::errc() || lu.ptr != ligne_.data() + ligne_.size())
            throw Abimee(nom_);
        // Checked before a byte of it is unpacked: the file's own bound, as at start-up.
        const std::uint64_t plafond = Plafond(courant_);
        if (longueur > plafond) {
            // In bytes when the megabytes would read alike.
            const bool octets = TexteOctets(longueur) == TexteOctets(plafond);
            const auto texte = [octets](std::uint64_t n) {
                return octets ? std::to_string(n) + " octets" : TexteOctets(n);
            };
            throw Refus(nom_, "elle annonce un fichier " + courant_ + " de " + texte(longueur) +
                                  ", plus que les " + texte(plafond) + " qu'un tel fichier peut faire");
        }
        if (longueur > annonce_ - sortis_)
            throw Refus(nom_, "elle annonce plus d'octets qu'elle n'en contient : elle est tronqu\xE9"
                              "e ou ab\xEEm\xE9"
                              "e");
        fichiers_.push_back({courant_, {}});
        longueur_ = longueur;
        Reserve(ReserveSurParole);
        reste_ = longueur;
        etape_ = reste_ == 0 ? Etape::Nom : Etape::Octets;
    }

    // Room for the file being unpacked, up to its announced size: reserved, not touched, the
    // pages are the system's until the bytes come. Up to 64 MB (every file but a ledger of
    // decades) at once and never copied; a larger file gets the rest of its room once those
    // 64 MB have really come, copied once: a frame announcing a gigabyte that holds one megabyte
    // takes one, and the peak is the file and 64 MB. A size within the bounds that the memory
    // cannot hold is a refusal too, not a failure of the program.
    void Reserve(std::uint64_t voulu)
    {
        try {
            fichiers_.back().contenu.reserve(static_cast<std::size_t>(std::min(voulu, longueur_)));
        } catch (const std::bad_alloc&) {
            throw Refus(nom_, "la m\xE9moire manque pour la lire (" + TexteOctets(longueur_) + " pour " +
                                  courant_ + ")");
        }
    }

    static constexpr std::uint64_t ReserveSurParole = std::uint64_t{64} << 20;

    std::string nom_;
    const std::vector<std::string>& permis_;
    std::uint64_t plafond_;
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> dctx_;
    std::vector<char> sortie_;
    bool debute_ = false, fini_ = false;
    std::uint64_t annonce_ = 0, sortis_ = 0;
    Etape etape_ = Etape::Nom;
    std::string ligne_, courant_;
    std::uint64_t reste_ = 0, longueur_ = 0;
    std::vector<FichierGarde> fichiers_;
};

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
        else if (cle == "Fichiers")
            std::from_chars(valeur.data(), valeur.data() + valeur.size(), info.nombre);
        else if (cle == "Contenu") {
            info.noms.clear();
            for (std::string_view v = valeur; !v.empty();) {
                const std::size_t e = v.find(' ');
                if (e != 0)
                    info.noms.emplace_back(v.substr(0, e));
                v.remove_prefix(e == std::string_view::npos ? v.size() : e + 1);
            }
        }
    }
    return instant;
}

std::vector<FichierGarde> Desarchive(std::string_view o, const std::string& nom,
                                     const std::vector<std::string>& permis, std::uint64_t plafond)
{
    InfoSauvegarde info;
    if (!LitEnTete(o, info))
        throw Abimee(nom);
    Depaqueteur d(nom, permis, plafond);
    d.Ajoute(o.substr(TailleEnTete));
    return d.Fin();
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

void Sauvegardes::Verifie() const
{
    if (!LienSuivi(Chemin()))
        throw ErreurFichier("Le dossier sauvegardes est un lien pos\xE9 par un autre utilisateur : "
                            "les sauvegardes n'y sont ni \xE9"
                            "crites ni lues",
                            "sauvegardes");
}

std::vector<InfoSauvegarde> Sauvegardes::Liste() const
{
    std::vector<InfoSauvegarde> liste;
    const std::string chemin = Chemin();
    if (!LienSuivi(chemin))
        return liste;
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
        // What the file really holds: a sparse file claiming a gigabyte takes its blocks only.
        info.taille = static_cast<std::uint64_t>(st.st_blocks) * 512;
        info.rang = Rang(nom);
        liste.push_back(std::move(info));
    }
    ::closedir(d);
    std::sort(liste.begin(), liste.end(), [](const InfoSauvegarde& a, const InfoSauvegarde& b) {
        return Secondes(a.instant) != Secondes(b.instant) ? Secondes(b.instant) < Secondes(a.instant)
                                                          : a.rang > b.rang;
    });
    return liste;
}

std::vector<FichierGarde> Sauvegardes::Lit(const std::string& fichier, const std::vector<std::string>& permis,
                                           std::uint64_t plafond) const
{
    const std::string nom = "sauvegardes/" + fichier;
    if (!EstNomDeSauvegarde(fichier))
        throw ErreurFichier::Ouverture(nom);
    Verifie();
    const std::string plein = Chemin() + "/" + fichier;
    const int fd = ::open(plein.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        throw ErreurFichier::Ouverture(nom, errno);
    struct Ferme
    {
        int fd;
        ~Ferme() { ::close(fd); }
    } ferme{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw ErreurFichier::Ouverture(nom, errno);
    if (!S_ISREG(st.st_mode))
        throw ErreurFichier::Ouverture(nom, S_ISDIR(st.st_mode) ? EISDIR : 0);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // The header, then the frame a piece at a time, each piece full but the last: the first
    // holds the frame's own header, which announces its content.
    std::vector<char> tampon(TaillePieceLue);
    std::uint64_t position = 0;
    const auto lit = [&](std::size_t voulu) {
        std::size_t fait = 0;
        while (fait < voulu) {
            const ssize_t n = ::pread(fd, tampon.data() + fait, voulu - fait, static_cast<off_t>(position));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw ErreurFichier::Ouverture(nom, errno);
            if (n == 0)
                break;
            fait += static_cast<std::size_t>(n);
            position += static_cast<std::uint64_t>(n);
        }
        return std::string_view(tampon.data(), fait);
    };
    InfoSauvegarde info;
    if (!LitEnTete(lit(TailleEnTete), info))
        throw Abimee(nom);
    Depaqueteur d(nom, permis, plafond);
    for (;;) {
        const std::string_view piece = lit(tampon.size());
        if (piece.empty())
            break;
        d.Ajoute(piece);
    }
    return d.Fin();
}

std::vector<std::string> Sauvegardes::Elague(const Instant& maintenant, std::uint64_t limite) const
{
    if (!LienSuivi(Chemin()))
        return {};
    // A backup that a crash stopped halfway left its temporary: no backup of this program is
    // being written while a save prunes. Only names of the very shape mkstemp gave.
    if (DIR* d = ::opendir(Chemin().c_str())) {
        std::vector<std::string> restes;
        while (const dirent* e = ::readdir(d)) {
            const std::string_view n(e->d_name);
            if (n.size() == PrefixeTemporaire.size() + 6 && n.starts_with(PrefixeTemporaire))
                restes.emplace_back(n);
        }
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
    constexpr std::int64_t Jour = 86400;
    const std::int64_t now = Secondes(maintenant);
    // Dated more than a day ahead, a backup tells of a clock that was wrong, not of the last
    // save: it is kept, and left out of everything below.
    std::vector<std::size_t> ordre;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (Secondes(liste[i].instant) <= now + Jour)
            ordre.push_back(i);
    // Newest first; in one second, the later rank first.
    std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
        const std::int64_t sa = Secondes(liste[a].instant), sb = Secondes(liste[b].instant);
        return sa != sb ? sb < sa : liste[b].rang < liste[a].rang;
    });
    std::vector<bool> garde(liste.size(), true);
    // A clock far past the last backup before this second (set forward, or a long absence):
    // ages by it would wipe the history, so nothing is pruned at this save.
    for (const std::size_t i : ordre)
        if (Secondes(liste[i].instant) < now) {
            if (now - Secondes(liste[i].instant) > 31 * Jour)
                return garde;
            break;
        }
    std::set<std::int64_t> semaines, mois;
    for (std::size_t k = 0; k < ordre.size(); ++k) {
        const auto& s = liste[ordre[k]];
        const std::int64_t age = now - Secondes(s.instant);
        bool g = false;
        if (age < 7 * Jour)
            g = true; // a clock set back a little makes ages negative: such backups count as recent
        else if (age < (7 + 8 * 7) * Jour)
            // Weeks from Monday to Sunday: 01/01/1970 was a Thursday.
            g = semaines
                    .insert((JoursDepuis1970(s.instant.date.annee, s.instant.date.mois, s.instant.date.jour) +
                             3) /
                            7)
                    .second;
        else if (age < 2 * 366 * Jour)
            g = mois.insert(s.instant.date.annee * 12 + s.instant.date.mois).second;
        garde[ordre[k]] = g || k < Sauvegardes::GardeesToujours;
    }
    std::uint64_t total = 0;
    for (const std::size_t i : ordre)
        if (garde[i])
            total += liste[i].taille;
    for (std::size_t k = ordre.size(); k-- > Sauvegardes::GardeesToujours && total > limite;)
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
