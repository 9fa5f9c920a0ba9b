// Timings of the four reports on a generated store of 500,000 entries (about 3 million lines):
// the balances, a month's breakdown, a year's summary and searches, each one pass over the
// store, read in place.
#include "generator.h"

#include "ledger/balances.h"
#include "ledger/store.h"
#include "reports/account_balances.h"
#include "reports/annual_summary.h"
#include "reports/breakdown.h"
#include "reports/search.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// 500,000 entries: about 3 million lines.
constexpr std::size_t Entrees = 500'000;

struct Donnees
{
    Donnees()
    {
        chemin = std::filesystem::temp_directory_path() / "varnel-reports-bench";
        std::filesystem::create_directories(chemin);
        const std::string base = (chemin / "Budget.bgt").string();
        const std::vector<std::string> lignes = GenereLedger(Entrees);
        EcritDonnees(base, lignes);
        store.Charge(base);
        std::filesystem::remove_all(chemin);
    }
    std::filesystem::path chemin;
    Ecritures store;
    // The generated categories, a few the store never uses, and case variants.
    const std::vector<std::string> postes = {"Alimentation",
                                             "alimentation",
                                             "D\xE9"
                                             "bit diff\xE9r\xE9",
                                             "Essence",
                                             "Loisirs",
                                             "Loyer",
                                             "LOYER",
                                             "Salaire",
                                             "Sant\xE9",
                                             "V\xEAtements",
                                             "Voyages",
                                             "Imp\xF4ts"};
};

Donnees& D()
{
    static Donnees d;
    return d;
}

// The store is made before the first timing, whichever benchmark runs first.
const bool pret = (D(), true);

void Lignes(benchmark::State& state)
{
    state.counters["lignes"] = static_cast<double>(D().store.Taille());
}

void Soldes(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::string> comptes;
        for (const auto& c : ComptesBench())
            comptes.push_back(c + "\xA0"
                                  "1000,00");
        ::Soldes(comptes, D().store);
        benchmark::DoNotOptimize(RangeesSoldes(comptes));
    }
    Lignes(state);
}

void Repartition(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Repartition(D().store, D().postes, ComptesBench()[0], Periode(2010, 6)));
    Lignes(state);
}

void Bilan(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Bilan(D().store, D().postes, 2010));
    Lignes(state);
}

void Cherche(benchmark::State& state, const CriteresRecherche& criteres)
{
    std::size_t trouves = 0;
    for (auto _ : state) {
        const ResultatsRecherche r = Recherche(D().store, criteres);
        trouves = r.Taille();
        benchmark::DoNotOptimize(trouves);
    }
    state.counters["trouves"] = static_cast<double>(trouves);
    Lignes(state);
}

// One year of every category and account, one category over every year, then every entry:
// the widest searches a user asks for.
void RechercheAnnee(benchmark::State& state)
{
    Cherche(state, {"20100101", "20101231", std::string(TousLesPostes), 0, 9999999});
}

void RechercheTout(benchmark::State& state)
{
    Cherche(state, {"00000000", "99999999", "Loyer", 0, 9999999});
}

void RechercheToutesLesEcritures(benchmark::State& state)
{
    Cherche(state, {"00000000", "99999999", std::string(TousLesPostes), 0, 9999999});
}

} // namespace

BENCHMARK(Soldes)->Unit(benchmark::kMillisecond);
BENCHMARK(Repartition)->Unit(benchmark::kMillisecond);
BENCHMARK(Bilan)->Unit(benchmark::kMillisecond);
BENCHMARK(RechercheAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(RechercheTout)->Unit(benchmark::kMillisecond);
BENCHMARK(RechercheToutesLesEcritures)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
