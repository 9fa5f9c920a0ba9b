// The balances the ledger shows under its totals, on a ledger of decades (500,000 entries, 3
// million lines): the pass over the store after a change of it, the balances once kept, and a
// month switch with its write-back followed by the balances, as the ledger window does it (the
// month written back alone is read again).
#include "generator.h"

#include "ledger/budget.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Chrono = std::chrono::steady_clock;
volatile double puits = 0;

double Mediane(const std::function<void()>& f, int fois)
{
    std::vector<double> t;
    for (int i = 0; i < fois; ++i) {
        const auto debut = Chrono::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(Chrono::now() - debut).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

} // namespace

int main()
{
    const fs::path dossier = fs::temp_directory_path() / ("varnel-balance-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    const std::string base = (dossier / "Budget.bgt").string();
    EcritDonnees(base, GenereLedger(500'000));
    Budget b(2010, 6);
    b.Charge(base);
    b.SetCompte(ComptesBench()[3], true);
    std::printf("%zu lines\n\n| figure | now | limit | |\n|---|---|---|---|\n", b.Registre().Taille());

    const double passe = Mediane(
        [&] {
            b.MoisAffiche().SetPointage(true);
            b.MoisAffiche().Marque(5, 0);
            b.Registre().Ajoute(" "); // a change of the store not by a write-back: read again whole
            puits = b.SoldesDuMois(1000).fin;
        },
        21);
    const double garde = Mediane([&] { puits = b.SoldesDuMois(1000).pointe; }, 201);
    const double bascule = Mediane(
                               [&] {
                                   b.MoisAffiche().Marque(5, 0);
                                   b.MoisSuivant();
                                   puits = b.SoldesDuMois(1000).fin;
                                   b.MoisAffiche().Marque(5, 0);
                                   b.MoisPrecedent();
                                   puits = b.SoldesDuMois(1000).fin;
                               },
                               21) /
                           2;
    const bool ok = passe <= 10 && garde <= 0.1 && bascule <= 0.5;
    std::printf("| balances after another change of the store (one pass) | %.2f ms | <= 10 ms | %s |\n",
                passe, passe <= 10 ? "ok" : "OVER");
    std::printf("| balances of a month already read (no pass) | %.4f ms | <= 0.1 ms | %s |\n", garde,
                garde <= 0.1 ? "ok" : "OVER");
    std::printf("| month switch with write-back, then the balances | %.3f ms | <= 0.5 ms | %s |\n", bascule,
                bascule <= 0.5 ? "ok" : "OVER");
    fs::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
