#pragma once

// What every fuzz target shares: a private folder in memory where the input becomes a data
// file, and a check that stops the run with a message the fuzzer keeps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
    // Gone when the run ends; registered once the path exists, so that it still does then.
    static const bool efface = (std::atexit([] {
                                    std::error_code ignore;
                                    std::filesystem::remove_all(Dossier(), ignore);
                                }),
                                true);
    (void)efface;
    return d;
}

// The base path the owners derive their file names from.
inline std::string Base()
{
    return (Dossier() / "Budget.bgt").string();
}

// Plain system calls: a stream and a path built per input cost more than some loaders.
inline void Ecrit(const std::string& extension, const uint8_t* data, size_t taille)
{
    const std::string chemin = Dossier().string() + "/Budget" + extension;
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(chemin.c_str());
        std::abort(); // a scratch folder that cannot be written would make every input pass
    }
    for (size_t fait = 0; fait < taille;) {
        const ssize_t n = ::write(fd, data + fait, taille - fait);
        if (n <= 0) {
            std::perror(chemin.c_str());
            std::abort();
        }
        fait += static_cast<size_t>(n);
    }
    ::close(fd);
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
