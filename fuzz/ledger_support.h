#pragma once

// Helpers of the ledger's fuzz targets: the store as a plain list, and an account name for
// a code, so that every account present in a fuzzed store can be shown.
#include "ledger/store.h"

#include <optional>
#include <string>
#include <vector>

namespace fuzz {

inline std::vector<std::string> Contenu(const Ecritures& e)
{
    std::vector<std::string> r;
    r.reserve(e.Taille());
    for (std::size_t i = 0; i < e.Taille(); ++i)
        r.emplace_back(e.Ligne(i));
    return r;
}

// Whether the store holds exactly `lignes`, compared in place.
inline bool Pareil(const Ecritures& e, const std::vector<std::string>& lignes)
{
    if (e.Taille() != lignes.size())
        return false;
    for (std::size_t i = 0; i < lignes.size(); ++i)
        if (e.Ligne(i) != lignes[i])
            return false;
    return true;
}

// A name of printable characters whose bytes add up to `code` (0 to 4095), as a typed name
// is; none for the codes 1 to 31, which no such name has.
inline std::optional<std::string> NomDeCode(int code)
{
    if (code > 0 && code < 32)
        return std::nullopt;
    std::string nom;
    while (code > 0) {
        int octet = code < 126 ? code : 126;
        if (code - octet > 0 && code - octet < 32)
            octet = code - 32; // leaves a printable remainder
        nom += static_cast<char>(octet);
        code -= octet;
    }
    return nom;
}

inline int ValeurHexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline bool Chiffres(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace fuzz
