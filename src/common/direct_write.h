#pragma once

#include "common/gathered_write.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <string_view>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

// A 64-bit digest of a stream of bytes, the same whatever pieces they come in: XXH64, seed 0,
// from the system's xxHash library. The save journal records it for each new file, so that a
// recovery can tell a file that holds its new content from one still old, and the seal of the
// set for each data file. Several gigabytes a second, next to nothing beside the write itself.
class Empreinte64
{
public:
    Empreinte64();
    void Ajoute(const char* octets, std::size_t longueur);
    std::uint64_t Valeur() const;
    static std::uint64_t De(std::string_view octets);

private:
    XXH64_state_t etat_;
};

// The same stream's XXH3-128, for the seal of the set.
class Empreinte128Flux
{
public:
    Empreinte128Flux();
    ~Empreinte128Flux();
    Empreinte128Flux(const Empreinte128Flux&) = delete;
    Empreinte128Flux& operator=(const Empreinte128Flux&) = delete;
    void Ajoute(const char* octets, std::size_t longueur);
    Empreinte128 Valeur() const;

private:
    XXH3_state_t* etat_;
};

// A temporary file's bytes written without going through the page cache: a user quits after
// minutes of work, when the memory the kernel would take for the cache has gone cold, and
// filling it then costs several times the disk's own time. The bytes are copied into one
// aligned buffer, kept from save to save, and written straight to the disk (O_DIRECT); the
// last block goes out padded and the file is then cut back to its size. A small file, or one
// on a filesystem that refuses direct writes, is written the ordinary way. The file's bytes
// are the same either way; the caller still flushes it. While the disk takes one buffer, the
// next one fills: a direct write does not return before the disk has the bytes.
class EcritureDirecte final : public EcritureGroupee
{
public:
    explicit EcritureDirecte(int fd);
    ~EcritureDirecte();
    EcritureDirecte(const EcritureDirecte&) = delete;
    EcritureDirecte& operator=(const EcritureDirecte&) = delete;

    void Ajoute(const char* debut, std::size_t longueur) override;
    // Writes what is left and gives the file its exact size. False when a write failed.
    bool Termine();
    std::uint64_t Total() const { return total_; }
    // The digest of the bytes handed over, once Termine has run.
    std::uint64_t Empreinte() const { return empreinte_.Valeur(); }
    // Their XXH3-128, for the seal of the set.
    Empreinte128 EmpreinteSceau() const { return sceau_.Valeur(); }
    // The system's error number of the write that failed (EIO when it gave none).
    int Erreur() const { return erreur_; }
    // Whether the bytes went straight to the disk, once Termine has run.
    bool Directe() const { return mode_ == Mode::Directe; }

    // Files from this size on are written directly.
    static constexpr std::size_t SeuilParDefaut = std::size_t{1} << 20;

    // Test seams: the size from which files are written directly, and a filesystem that
    // refuses direct writes (EINVAL), either the flag itself or the first write.
    enum class Refus { Aucun, Drapeau, Ecriture };
    static void FixeSeuil(std::size_t octets);
    static void SimuleRefus(Refus refus);

private:
    enum class Mode { Indecis, Directe, Ordinaire };
    void Choisit();
    bool Vide(bool dernier);
    bool EcritTout(const char* octets, std::size_t longueur, std::size_t utiles);
    void PasseEnOrdinaire();
    // Waits for the write in flight; false when it failed.
    bool AttendEnVol();

    int fd_;
    char* tampons_[2];
    int courant_ = 0;
    char* tampon_;  // the one filling
    bool emprunte_; // the shared buffers, handed back at the end
    // The write of the other buffer, on a thread of its own; it alone touches the mode and the
    // error until it is waited for.
    std::future<bool> enVol_;
    std::size_t rempli_ = 0;
    std::uint64_t total_ = 0;
    Mode mode_ = Mode::Indecis;
    bool ok_ = true;
    int erreur_ = 0;
    Empreinte64 empreinte_;
    Empreinte128Flux sceau_;
};
