#pragma once

// What every fuzz target shares: a private folder in memory where the input becomes a data
// file, and a check that stops the run with a message the fuzzer keeps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fuzz {

inline const std::filesystem::path& Dossier()
{
    static const std::filesystem::path d = [] {
        const std::filesystem::path racine =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto p = racine / ("varnel_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

// The base path the owners derive their file names from.
inline std::string Base()
{
    return (Dossier() / "Budget.bgt").string();
}

inline void Ecrit(const std::string& extension, const uint8_t* data, size_t taille)
{
    std::ofstream f(Dossier() / ("Budget" + extension), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(taille));
}

inline std::string Lit(const std::string& extension)
{
    std::ifstream f(Dossier() / ("Budget" + extension), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

inline void Verifie(bool condition, const char* quoi)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", quoi);
        std::abort();
    }
}

} // namespace fuzz
