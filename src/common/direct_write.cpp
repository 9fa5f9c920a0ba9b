#include "common/direct_write.h"

#include "common/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

// Direct writes need the buffer, the offset and the length on the device's block boundary;
// 4096 covers devices of 512- and 4096-byte blocks.
constexpr std::size_t Bloc = 4096;
// Large enough that a ledger of decades takes a few dozen writes, small enough that taking it
// fresh costs next to nothing.
constexpr std::size_t Capacite = std::size_t{4} << 20;

std::atomic<std::size_t> seuil{EcritureDirecte::SeuilParDefaut};
std::atomic<EcritureDirecte::Refus> refus{EcritureDirecte::Refus::Aucun};

// The buffer kept from one save to the next, so that its memory stays warm; a save that
// finds it taken (another thread's) uses one of its own.
std::atomic<bool> partageOccupe{false};
char* partage = nullptr;

char* Nouveau()
{
    return static_cast<char*>(::operator new (Capacite, std::align_val_t{Bloc}));
}

void Rend(char* p)
{
    ::operator delete (p, std::align_val_t{Bloc});
}

// Handed back to the system at the end, so that a leak check sees nothing left.
struct Fin
{
    ~Fin()
    {
        if (partage && !partageOccupe.load())
            Rend(partage);
    }
} fin;

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full, P3 = 0x165667B19E3779F9ull,
                        P4 = 0x85EBCA77C2B2AE63ull, P5 = 0x27D4EB2F165667C5ull;

std::uint64_t Rotation(std::uint64_t x, int n)
{
    return (x << n) | (x >> (64 - n));
}

std::uint64_t Tour(std::uint64_t acc, std::uint64_t entree)
{
    return Rotation(acc + entree * P2, 31) * P1;
}

std::uint64_t Fusion(std::uint64_t h, std::uint64_t v)
{
    return (h ^ Tour(0, v)) * P1 + P4;
}

std::uint64_t Lit64(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v; // little-endian hosts only, as the rest of the file layer
}

std::uint32_t Lit32(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

void Empreinte64::Ajoute(const char* octets, std::size_t longueur)
{
    const auto* p = reinterpret_cast<const unsigned char*>(octets);
    total_ += longueur;
    if (nReste_ > 0) {
        const std::size_t n = std::min(longueur, sizeof reste_ - nReste_);
        std::memcpy(reste_ + nReste_, p, n);
        nReste_ += n;
        p += n;
        longueur -= n;
        if (nReste_ < sizeof reste_)
            return;
        for (int k = 0; k < 4; ++k)
            v_[k] = Tour(v_[k], Lit64(reste_ + 8 * k));
        nReste_ = 0;
    }
    for (; longueur >= 32; p += 32, longueur -= 32)
        for (int k = 0; k < 4; ++k)
            v_[k] = Tour(v_[k], Lit64(p + 8 * k));
    if (longueur > 0)
        std::memcpy(reste_, p, longueur);
    nReste_ = longueur;
}

std::uint64_t Empreinte64::Valeur() const
{
    std::uint64_t h;
    if (total_ >= 32) {
        h = Rotation(v_[0], 1) + Rotation(v_[1], 7) + Rotation(v_[2], 12) + Rotation(v_[3], 18);
        for (const std::uint64_t v : v_)
            h = Fusion(h, v);
    } else {
        h = P5; // seed 0
    }
    h += total_;
    const unsigned char* p = reste_;
    std::size_t n = nReste_;
    for (; n >= 8; p += 8, n -= 8)
        h = Rotation(h ^ Tour(0, Lit64(p)), 27) * P1 + P4;
    if (n >= 4) {
        h = Rotation(h ^ (static_cast<std::uint64_t>(Lit32(p)) * P1), 23) * P2 + P3;
        p += 4;
        n -= 4;
    }
    for (; n > 0; ++p, --n)
        h = Rotation(h ^ (*p * P5), 11) * P1;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

void EcritureDirecte::FixeSeuil(std::size_t octets)
{
    seuil = octets;
}

void EcritureDirecte::SimuleRefus(Refus r)
{
    refus = r;
}

EcritureDirecte::EcritureDirecte(int fd) : fd_(fd)
{
    emprunte_ = !partageOccupe.exchange(true);
    if (emprunte_) {
        if (!partage) {
            try {
                partage = Nouveau();
            } catch (...) {
                partageOccupe = false;
                throw;
            }
        }
        tampon_ = partage;
    } else
        tampon_ = Nouveau();
}

EcritureDirecte::~EcritureDirecte()
{
    if (emprunte_)
        partageOccupe = false;
    else
        Rend(tampon_);
}

void EcritureDirecte::Ajoute(const char* debut, std::size_t longueur)
{
    while (longueur > 0 && ok_) {
        const std::size_t morceau = std::min(longueur, Capacite - rempli_);
        std::memcpy(tampon_ + rempli_, debut, morceau);
        rempli_ += morceau;
        total_ += morceau;
        debut += morceau;
        longueur -= morceau;
        if (rempli_ == Capacite)
            ok_ = Vide(false);
    }
}

bool EcritureDirecte::Termine()
{
    if (ok_)
        ok_ = Vide(true);
    // The padded last block is cut off, so that the file holds its bytes and nothing more.
    if (ok_ && mode_ == Mode::Directe && es::Tronque(fd_, static_cast<off_t>(total_)) != 0) {
        ok_ = false;
        erreur_ = errno;
    }
    if (!ok_ && erreur_ == 0)
        erreur_ = EIO;
    return ok_;
}

void EcritureDirecte::Choisit()
{
    mode_ = Mode::Ordinaire;
    if (total_ < seuil.load())
        return;
    const int drapeaux = ::fcntl(fd_, F_GETFL);
    // A filesystem without direct writes refuses the flag (EINVAL): ordinary writes then.
    if (drapeaux >= 0 && refus.load() != Refus::Drapeau && ::fcntl(fd_, F_SETFL, drapeaux | O_DIRECT) == 0)
        mode_ = Mode::Directe;
}

void EcritureDirecte::PasseEnOrdinaire()
{
    const int drapeaux = ::fcntl(fd_, F_GETFL);
    if (drapeaux >= 0)
        ::fcntl(fd_, F_SETFL, drapeaux & ~O_DIRECT);
    mode_ = Mode::Ordinaire;
}

bool EcritureDirecte::Vide(bool dernier)
{
    if (mode_ == Mode::Indecis)
        Choisit();
    std::size_t longueur = rempli_;
    if (mode_ == Mode::Directe && dernier) {
        // The last block goes out whole, zeros after the content; Termine cuts them off.
        longueur = (rempli_ + Bloc - 1) / Bloc * Bloc;
        std::memset(tampon_ + rempli_, 0, longueur - rempli_);
    }
    empreinte_.Ajoute(tampon_, rempli_);
    const bool ok = EcritTout(tampon_, longueur, rempli_);
    rempli_ = 0;
    return ok;
}

// Writes `longueur` bytes of which the first `utiles` are the file's; the rest is padding,
// needed only while the writes are direct.
bool EcritureDirecte::EcritTout(const char* octets, std::size_t longueur, std::size_t utiles)
{
    std::size_t fait = 0;
    while (fait < utiles) {
        const std::size_t demande = mode_ == Mode::Directe ? longueur - fait : utiles - fait;
        ssize_t n;
        if (mode_ == Mode::Directe && refus.load() == Refus::Ecriture) {
            n = -1;
            errno = EINVAL;
        } else
            n = es::Ecrit(fd_, octets + fait, demande);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EINVAL && mode_ == Mode::Directe) {
            // The filesystem took the flag but not the write, or a short write left the offset
            // off the block boundary: the rest goes the ordinary way.
            PasseEnOrdinaire();
            continue;
        }
        if (n <= 0) {
            erreur_ = n < 0 ? errno : ENOSPC; // a write that takes nothing: the disk is full
            return false;
        }
        fait += static_cast<std::size_t>(n);
    }
    return true;
}
