#pragma once

#include "common/file_links.h"
#include "common/gathered_write.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Text files read and written whole, one item per line.

bool FichierExiste(const std::string& nom);
// Throws ErreurFichier::Ouverture when the name exists but is not a regular file (a FIFO, a
// folder, a device), before anything opens it, and ErreurFichier::LienRefuse for a link that
// LienSuivi refuses.
void VerifieFichierOrdinaire(const std::string& nom);
// The largest file a data file of that name may be: a file above it is damaged or hostile.
std::uint64_t TailleMaxFichier(const std::string& nom);
// A size for the messages: "16 Mo".
std::string TexteTaille(std::uint64_t octets);

// Memory for a whole file or a table as long as one: taken from the system in one piece and,
// where it can, in large pages, which spare a fault every four kilobytes on a ledger of decades.
// Throws std::bad_alloc.
char* AlloueGrand(std::size_t taille);
void LibereGrand(char* p, std::size_t taille) noexcept;

// The standard allocator, but for blocks of several megabytes, which AlloueGrand provides.
template <class T> struct AllocateurGrand
{
    using value_type = T;
    static constexpr std::size_t Seuil = std::size_t{2} << 20;
    AllocateurGrand() = default;
    template <class U> AllocateurGrand(const AllocateurGrand<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n * sizeof(T) < Seuil)
            return std::allocator<T>().allocate(n);
        return reinterpret_cast<T*>(AlloueGrand(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) < Seuil)
            std::allocator<T>().deallocate(p, n);
        else
            LibereGrand(reinterpret_cast<char*>(p), n * sizeof(T));
    }
    template <class U> bool operator==(const AllocateurGrand<U>&) const noexcept { return true; }
};

// A whole file in one buffer. Two zero bytes follow the content, so that a reader may look one
// past a line's end without a bounds check.
class Octets
{
public:
    std::size_t taille = 0;

    Octets() = default;
    explicit Octets(std::size_t capacite) : donnees_(AlloueGrand(capacite)), capacite_(capacite) {}
    Octets(Octets&& o) noexcept : taille(o.taille), donnees_(o.donnees_), capacite_(o.capacite_)
    {
        o.donnees_ = nullptr;
        o.capacite_ = o.taille = 0;
    }
    Octets& operator=(Octets&& o) noexcept
    {
        if (this != &o) {
            LibereGrand(donnees_, capacite_);
            donnees_ = std::exchange(o.donnees_, nullptr);
            capacite_ = std::exchange(o.capacite_, 0);
            taille = std::exchange(o.taille, 0);
        }
        return *this;
    }
    ~Octets() { LibereGrand(donnees_, capacite_); }

    char* Donnees() const { return donnees_; }
    std::size_t Capacite() const { return capacite_; }
    std::string_view Vue() const { return {donnees_, taille}; }

private:
    char* donnees_ = nullptr;
    std::size_t capacite_ = 0;
};
// Throws ErreurFichier::Ouverture when the file cannot be read, ErreurFichier::TropGrand when it
// is larger than any data file of its kind could be.
Octets ChargeOctets(const std::string& nom);

Empreinte128 EmpreinteDe(std::string_view octets);

// While one is open, the files it was handed are read once: ChargeOctets takes their bytes from
// it as long as the file on disk is still the one read (same inode, size and time), and reads
// again otherwise. The start-up checks the set of data files against its seal before anything
// is loaded, and the ledger is not read a second time for it.
class ReserveLectures
{
public:
    ReserveLectures();
    ~ReserveLectures();
    ReserveLectures(const ReserveLectures&) = delete;
    ReserveLectures& operator=(const ReserveLectures&) = delete;
    static ReserveLectures* Active();

    // Reads the file (as ChargeOctets) and keeps its bytes; their digest.
    Empreinte128 Lit(const std::string& nom);
    // The kept bytes of `nom` when they are still the file's, handed over once.
    bool Prend(const std::string& nom, Octets& octets);
    void Oublie() { gardes_.clear(); }

private:
    struct Garde
    {
        std::string nom;
        Octets octets;
        std::uint64_t ino = 0, dev = 0, taille = 0;
        std::int64_t secondes = 0, nanos = 0;
    };
    std::vector<Garde> gardes_;
    ReserveLectures* ancienne_;
};

// Calls f(debut, longueur) for each line of the text, in order: CR LF, LF or a lone CR ends a
// line, and a last line may have none. A ledger of decades is millions of short lines: the text
// is looked at 64 bytes at a time, line feeds found by their bits, and only a block holding a
// lone CR goes byte by byte.
template <class F> void PourChaqueLigne(std::string_view texte, F&& f)
{
    const char* d = texte.data();
    const std::size_t n = texte.size();
    std::size_t debut = 0, i = 0;
    // p: a CR or LF at or after debut. The CR of a CR LF that the 64-byte pass left for the
    // bytes after it is not part of the line.
    auto fin = [&](std::size_t p) {
        f(debut, p - debut - (d[p] == '\n' && p > debut && d[p - 1] == '\r' ? 1 : 0));
        debut = p + 1 + (d[p] == '\r' && p + 1 < n && d[p + 1] == '\n' ? 1 : 0);
    };
#if defined(__SSE2__)
    const __m128i cr16 = _mm_set1_epi8('\r'), lf16 = _mm_set1_epi8('\n');
    for (; i + 64 <= n; i += 64) {
        std::uint64_t lf = 0, cr = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i bloc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 16 * k));
            lf |= static_cast<std::uint64_t>(
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bloc, lf16))))
                  << (16 * k);
            cr |= static_cast<std::uint64_t>(
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bloc, cr16))))
                  << (16 * k);
        }
        std::uint64_t suivis = lf >> 1;
        if (i + 64 < n && d[i + 64] == '\n')
            suivis |= std::uint64_t{1} << 63;
        if ((cr & ~suivis) != 0) {
            // A lone CR ends a line too: every CR and LF of this block, in order.
            for (std::uint64_t m = lf | cr; m != 0; m &= m - 1)
                if (const std::size_t p = i + static_cast<std::size_t>(std::countr_zero(m)); p >= debut)
                    fin(p);
            continue;
        }
        for (; lf != 0; lf &= lf - 1) {
            const std::size_t p = i + static_cast<std::size_t>(std::countr_zero(lf));
            if (p < debut)
                continue; // the LF of a CR LF already taken
            f(debut, p - debut - (p > debut && d[p - 1] == '\r' ? 1 : 0));
            debut = p + 1;
        }
    }
#endif
    for (; i < n; ++i)
        if (i >= debut && (d[i] == '\r' || d[i] == '\n'))
            fin(i);
    if (debut < n)
        f(debut, n - debut);
}

// Accepts CR LF, LF or a lone CR as a line end, and a last line without one.
// Throws ErreurFichier::Ouverture when the file cannot be read.
std::vector<std::string> ChargeListe(const std::string& nom);

// Writes the bytes that `produit` hands over to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old file, so a failed save leaves the old file
// whole. Through a symbolic link the link's target is replaced, in its own folder. A data
// file without write permission is not replaced. While a save batch is open (LotSauvegarde),
// the flushed temporary file is handed to it instead of being renamed. The pieces must stay
// valid until the function returns. Throws ErreurFichier::Creation with `nom`.
void SauveGroupe(const std::string& nom, const std::function<void(EcritureGroupee&)>& produit);

// While one is open, SauveGroupe writes no file and keeps the bytes instead, under the name it
// was given: the recovery of unsaved work takes the tables' texts exactly as a save writes them.
class CaptureSauvegarde
{
public:
    CaptureSauvegarde();
    ~CaptureSauvegarde();
    CaptureSauvegarde(const CaptureSauvegarde&) = delete;
    CaptureSauvegarde& operator=(const CaptureSauvegarde&) = delete;
    static CaptureSauvegarde* Active();

    std::vector<std::pair<std::string, std::string>> fichiers;

private:
    CaptureSauvegarde* ancienne_;
};

// CR LF after every line, saved as SauveGroupe does. Throws ErreurFichier::Creation.
void SauveListe(const std::string& nom, const std::vector<std::string>& lignes);

// A file of lines of the program's own beside the seven: read whole, handed to the save only when
// its lines differ from the file's, and never made while there is nothing to keep.
class FichierLignes
{
public:
    // The file's lines go to `lit` (which may throw: nothing is then kept of them); none
    // without a file.
    template <class F> void Charge(const std::string& nom, F&& lit)
    {
        surDisque_.clear();
        aEcrire_.clear();
        existe_ = FichierExiste(nom);
        if (!existe_)
            return;
        std::vector<std::string> lignes = ChargeListe(nom);
        lit(lignes);
        surDisque_ = std::move(lignes);
    }
    bool Existe() const { return existe_; }
    void Sauve(const std::string& nom, std::vector<std::string> lignes);
    // The save that held it went through.
    void Enregistre();

private:
    std::vector<std::string> surDisque_, aEcrire_;
    bool existe_ = false;
};
