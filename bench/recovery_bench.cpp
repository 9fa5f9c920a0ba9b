// The recovery of unsaved work on the typing thread, on the ledger of 500,000 entries (3 million
// lines): the follower's tick, four times a second, while entries are typed in a month half-way
// through the store. Its figures: the tick that sees a new change (the changes gathered and
// compared), the tick that sees none, and the tick that hands the file to its writer (the text
// built; the disk is the writer's thread's). Medians and worst of 40; a line ends with "ok" or
// "OVER".
#include "generator.h"

#include "app/data_files.h"
#include "backup/recovery.h"
#include "common/text.h"
#include "ledger/budget.h"
#include "tables/accounts.h"
#include "tables/categories.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Montre = std::chrono::steady_clock;

double Ms(Montre::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Chiffres
{
    std::vector<double> t;
    double Mediane()
    {
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    double Pire() const { return *std::max_element(t.begin(), t.end()); }
};

} // namespace

int main()
{
    const fs::path dossier =
        fs::temp_directory_path() / ("varnel-bench-recovery-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    const std::string base = (dossier / "Budget.bgt").string();
    const auto lignes = GenereLedger(500'000);
    EcritDonnees(base, lignes);

    Comptes comptes;
    Postes postes;
    Budget ledger(2000, 6);
    FichiersDonnees donnees(base);
    donnees.Ajoute(comptes);
    donnees.Ajoute(postes);
    donnees.Ajoute(ledger);
    donnees.ChargeTout();
    // A month half-way through the store.
    const std::string milieu = lignes[lignes.size() / 2];
    for (const auto& c : ComptesBench())
        if (CodeCompte(c) == milieu.substr(0, 3))
            ledger.SetCompte(c, true);
    ledger.AllerA(std::stoi(milieu.substr(3, 4)), std::stoi(milieu.substr(7, 2)));

    SuiviReprise suivi(donnees, ledger);
    int seconde = 0;
    const auto tic = [&](Chiffres& c) {
        const Instant maintenant{{2026, 12, 24}, {12, seconde / 60 % 60, seconde % 60}};
        const auto debut = Montre::now();
        suivi.Tic(maintenant);
        c.t.push_back(Ms(Montre::now() - debut));
    };
    Chiffres change, rien, ecrit;
    for (int essai = 0; essai < 40; ++essai) {
        ledger.Valide({"15/" + milieu.substr(7, 2) + "/" + milieu.substr(3, 4), "Alimentation",
                       "essai " + std::to_string(essai), "12,5", ""});
        tic(change);
        tic(rien);
        // A second later the file is due.
        ++seconde;
        tic(ecrit);
        suivi.Attend();
        ++seconde;
    }
    std::printf("\n%zu lines, recovery file %.1f KB\n\n", lignes.size(),
                static_cast<double>(TailleFichier(SuiviReprise::Chemin(donnees))) / 1e3);
    std::printf("| figure | median | worst | limit | |\n|---|---|---|---|---|\n");
    bool ok = true;
    for (auto& [nom, c] : {std::pair<const char*, Chiffres&>{"tick, a new change", change},
                           std::pair<const char*, Chiffres&>{"tick, nothing new", rien},
                           std::pair<const char*, Chiffres&>{"tick, the file handed to its writer", ecrit}}) {
        // A quarter of a 60 Hz frame: typing never waits on it.
        const double mediane = c.Mediane(), pire = c.Pire();
        const bool tient = pire <= 4.0;
        ok = ok && tient;
        std::printf("| %s | %.3f ms | %.3f ms | worst <= 4.0 ms | %s |\n", nom, mediane, pire,
                    tient ? "ok" : "OVER");
    }
    suivi.Retire();
    fs::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
