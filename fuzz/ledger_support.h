#pragma once

// Helpers of the ledger's fuzz targets: the store as a plain list, and an account name for
// a code, so that every account present in a fuzzed store can be shown.
#include "ledger/store.h"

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

// A name whose bytes add up to `code` (0 to 4095).
inline std::string NomDeCode(int code)
{
    std::string nom(static_cast<std::size_t>(code / 100), 'd');
    if (code % 100)
        nom += static_cast<char>(code % 100);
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
