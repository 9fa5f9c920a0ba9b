// The backup that a save takes of the files it replaces, on the ledger of 500,000 entries
// (3 million lines): alone, and on another core while the save writes the new ledger, against
// that save's write alone. A line ends with "ok" or "OVER".
#include "generator.h"

#include "backup/backups.h"
#include "common/list_file.h"
#include "common/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sorts the times and takes the one at index size / 2: with 7 runs that is index 3, the fourth
// smallest, so one slow run does not move the figure. `fois` must be at least 1.
double Mediane(const std::function<void()>& f, int fois = 7)
{
    std::vector<double> t;
    for (int i = 0; i < fois; ++i) {
        const auto debut = std::chrono::steady_clock::now();
        f();
        t.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// What a save costs at least: the file written, flushed, renamed, its folder flushed.
void Ecriture(const std::string& nom, const std::string& octets)
{
    const std::string temporaire = nom + ".nouveau";
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::size_t fait = 0;
    while (fait < octets.size()) {
        // A write may take fewer bytes than asked, so each turn resumes at `fait`.
        const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
        if (n <= 0)
            break;
        fait += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temporaire.c_str(), nom.c_str());
    const int d = ::open(fs::path(nom).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(d);
    ::close(d);
}

} // namespace

int main()
{
    const fs::path dossier =
        fs::temp_directory_path() / ("varnel-backup-bench-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    const std::string base = (dossier / "Budget.bgt").string();
    EcritDonnees(base, GenereLedger(500'000));
    const std::string ledger = NomFichier(base, ".bgt");
    // Copied into a string of its own, because what ChargeOctets returns is gone at the end of
    // this statement.
    const std::string octets(ChargeOctets(ledger).Vue());
    const std::vector<std::string> noms = {"Budget.cpt", "Budget.pst", "Budget.bgt"};
    const Sauvegardes sauvegardes(dossier.string());
    int seconde = 0;
    // Each call is one second after the last. The braces are evaluated left to right, so the
    // minutes are read before the increment: with `seconde` at 60 the time is {12, 1, 0}, then
    // {12, 1, 1}.
    auto instant = [&] { return Instant{{2026, 12, 24}, {12, seconde / 60 % 60, seconde++ % 60}}; };

    const double seule = Mediane([&] { sauvegardes.EcritDepuisDisque(instant(), noms); });
    const double ecriture = Mediane([&] { Ecriture(ledger, octets); });
    // The backup starts first and the new bytes go to another name, so the ledger is not replaced
    // while it is being copied. Only after Attend does the rename put the new file in place. The
    // time therefore covers the longer of the two jobs, plus the start and the wait.
    const double ensemble = Mediane([&] {
        SauvegardeParallele s(sauvegardes, instant(), noms);
        Ecriture(ledger + ".autre", octets);
        s.Attend();
        ::rename((ledger + ".autre").c_str(), ledger.c_str());
    });
    const auto liste = sauvegardes.Liste();
    std::printf("\n%.1f MB of ledger, backup %.1f MB\n\n", octets.size() / 1e6,
                liste.empty() ? 0.0 : liste.front().taille / 1e6);
    std::printf("| figure | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n");
    std::printf("| backup alone | %.1f ms | | | | |\n", seule);
    // With a write of 100 ms, up to 150 ms is "ok". The verdict goes only into the table; the exit
    // status stays 0.
    const bool ok = ensemble <= ecriture * 1.5;
    std::printf("| save with its backup on another core | %.1f ms | %.1f ms | %.2fx | <= 1.5x | %s |\n",
                ensemble, ecriture, ensemble / ecriture, ok ? "ok" : "OVER");
    fs::remove_all(dossier);
    return 0;
}
