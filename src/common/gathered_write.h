#pragma once

#include <cstddef>
#include <cstdint>

// What a writer of a file's pieces and the save batch share, below both of them and below the
// list files that use them.

// A file's bytes handed over in pieces and written without being joined first.
class EcritureGroupee
{
public:
    virtual void Ajoute(const char* debut, std::size_t longueur) = 0;

protected:
    ~EcritureGroupee() = default;
};

// A 128-bit digest (XXH3-128 of the system's xxHash library): the seal of the set names each
// data file by it. Twice as fast as XXH64 on a ledger of decades, which the start-up reads.
struct Empreinte128
{
    std::uint64_t haut = 0, bas = 0;
    bool operator==(const Empreinte128&) const = default;
};
