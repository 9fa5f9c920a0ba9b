// The forecast against actual on a generated store of three million lines, beside its floor:
// one bare pass over the store's lines.
#include "generator.h"

#include "forecast/comparison.h"
#include "forecast/forecast_list.h"
#include "ledger/store.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// 500,000 entries: about 3 million lines.
constexpr std::size_t Entrees = 500'000;

struct Donnees
{
    Donnees()
    {
        chemin = std::filesystem::temp_directory_path() / "varnel-forecast-bench";
        std::filesystem::create_directories(chemin);
        const std::string base = (chemin / "Budget.bgt").string();
        const auto lignes = GenereLedger(Entrees);
        EcritDonnees(base, lignes);
        store.Charge(base);
        postes = {"Alimentation",
                  "Loyer",
                  "Essence",
                  "Salaire",
                  "Loisirs",
                  "D\xE9"
                  "bit diff\xE9r\xE9"};
        for (int i = 0; postes.size() < 60; ++i)
            postes.push_back("poste " + std::to_string(i));
        // A forecast for every category and month of forty years.
        for (int a = 1990; a < 2030; ++a)
            for (const auto& p : postes) {
                MontantsAnnee montants;
                for (auto& m : montants)
                    m = std::to_string(100 + a % 7);
                liste.Ecrit(a, p, montants);
            }
    }
    ~Donnees() { std::filesystem::remove_all(chemin); }

    std::filesystem::path chemin;
    Ecritures store;
    std::vector<std::string> postes;
    Previsions liste;
};

Donnees& Jeu()
{
    static Donnees d;
    return d;
}

void EtatDesPrevisions(benchmark::State& state)
{
    auto& d = Jeu();
    for (auto _ : state) {
        Etat etat = CalculeEtat(d.store, d.postes, d.liste.Lignes(), 2010, 6);
        benchmark::DoNotOptimize(etat);
    }
    state.counters["lignes"] = static_cast<double>(d.store.Taille());
}

// The floor: every line looked at once, as any report over the whole store must.
void ParcoursSeul(benchmark::State& state)
{
    auto& d = Jeu();
    for (auto _ : state) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < d.store.Taille(); ++i) {
            const std::string_view l = d.store.Ligne(i);
            n += l.size() > 12 && l[12] == '1';
        }
        benchmark::DoNotOptimize(n);
    }
}

} // namespace

BENCHMARK(EtatDesPrevisions)->Unit(benchmark::kMillisecond);
BENCHMARK(ParcoursSeul)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
