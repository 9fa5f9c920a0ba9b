#include "common/direct_write.h"

#include "common/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <new>
#include <system_error>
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

// The two buffers kept from one save to the next, so that their memory stays warm; a save that
// finds them taken (another thread's) uses two of its own.
std::atomic<bool> partageOccupe{false};
char* partage[2] = {nullptr, nullptr};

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
        if (!partageOccupe.load())
            for (char* p : partage)
                if (p)
                    Rend(p);
    }
} fin;

} // namespace

Empreinte64::Empreinte64()
{
    XXH64_reset(&etat_, 0);
}

void Empreinte64::Ajoute(const char* octets, std::size_t longueur)
{
    XXH64_update(&etat_, octets, longueur);
}

std::uint64_t Empreinte64::Valeur() const
{
    return XXH64_digest(&etat_);
}

Empreinte128Flux::Empreinte128Flux() : etat_(XXH3_createState())
{
    if (!etat_)
        throw std::bad_alloc();
    XXH3_128bits_reset(etat_);
}

Empreinte128Flux::~Empreinte128Flux()
{
    XXH3_freeState(etat_);
}

void Empreinte128Flux::Ajoute(const char* octets, std::size_t longueur)
{
    XXH3_128bits_update(etat_, octets, longueur);
}

Empreinte128 Empreinte128Flux::Valeur() const
{
    const XXH128_hash_t h = XXH3_128bits_digest(etat_);
    return {h.high64, h.low64};
}

std::uint64_t Empreinte64::De(std::string_view octets)
{
    return XXH64(octets.data(), octets.size(), 0);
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
        try {
            for (char*& p : partage)
                if (!p)
                    p = Nouveau();
        } catch (...) {
            partageOccupe = false;
            throw;
        }
        tampons_[0] = partage[0];
        tampons_[1] = partage[1];
    } else {
        tampons_[0] = Nouveau();
        try {
            tampons_[1] = Nouveau();
        } catch (...) {
            Rend(tampons_[0]);
            throw;
        }
    }
    tampon_ = tampons_[0];
}

EcritureDirecte::~EcritureDirecte()
{
    // The write in flight reads its buffer until it ends.
    if (enVol_.valid())
        enVol_.wait();
    if (emprunte_)
        partageOccupe = false;
    else
        for (char* p : tampons_)
            Rend(p);
}

bool EcritureDirecte::AttendEnVol()
{
    return !enVol_.valid() || enVol_.get();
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
    // One write at a time, in order: the one in flight ends first (it may have changed the mode).
    if (!AttendEnVol())
        return false;
    if (mode_ == Mode::Indecis)
        Choisit();
    if (mode_ == Mode::Directe && !dernier) {
        // A direct write waits for the disk: it takes this buffer on a thread of its own while
        // the next one fills, as the page cache would have let the save go on.
        empreinte_.Ajoute(tampon_, rempli_);
        sceau_.Ajoute(tampon_, rempli_);
        const char* plein = tampon_;
        const std::size_t longueur = rempli_;
        try {
            enVol_ = std::async(std::launch::async,
                                [this, plein, longueur] { return EcritTout(plein, longueur, longueur); });
        } catch (const std::system_error&) {
            // No thread to be had: written here and now.
            const bool ok = EcritTout(plein, longueur, longueur);
            rempli_ = 0;
            return ok;
        }
        courant_ ^= 1;
        tampon_ = tampons_[courant_];
        rempli_ = 0;
        return true;
    }
    std::size_t longueur = rempli_;
    if (mode_ == Mode::Directe && dernier) {
        // The last block goes out whole, zeros after the content; Termine cuts them off.
        longueur = (rempli_ + Bloc - 1) / Bloc * Bloc;
        std::memset(tampon_ + rempli_, 0, longueur - rempli_);
    }
    empreinte_.Ajoute(tampon_, rempli_);
    sceau_.Ajoute(tampon_, rempli_);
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
