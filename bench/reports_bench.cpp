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
#include "tables/categories.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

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

// What the balances window asks: every account's balance, then its rows.
void UnSolde()
{
    std::vector<std::string> comptes;
    for (const auto& c : ComptesBench())
        comptes.push_back(c + "\xA0"
                              "1000,00");
    ::Soldes(comptes, D().store);
    benchmark::DoNotOptimize(RangeesSoldes(comptes));
}

void Soldes(benchmark::State& state)
{
    for (auto _ : state)
        UnSolde();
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

namespace {

// The median of eleven runs, in ms.
double Mediane(const std::function<void()>& f)
{
    std::vector<double> t;
    for (int essai = 0; essai < 11; ++essai) {
        const auto debut = std::chrono::steady_clock::now();
        f();
        t.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The least a pass over the store costs: every line's column digit read in place.
void Plancher()
{
    std::size_t n = 0;
    D().store.PourTout([&](std::string_view l) { n += l.size() > 12 && l[12] == '3'; });
    benchmark::DoNotOptimize(n);
}

// The two figures a user waits on over the whole ledger, against their limits, beside the
// floor measured in the same run.
bool Limites()
{
    const CriteresRecherche tout{"00000000", "99999999", std::string(TousLesPostes), 0, 9999999};
    const double plancher = Mediane(Plancher);
    const ResultatsRecherche toutes = Recherche(D().store, tout);
    const TableResultats table(D().store, ComptesBench());
    std::vector<std::string> descriptions;
    for (std::uint64_t i = 0; i < 500'000; ++i)
        descriptions.push_back("Achat \xE9picerie " + std::to_string(i * 7919 % 1'000'003));
    const std::vector<std::string_view> distinctes(descriptions.begin(), descriptions.end());
    struct
    {
        const char* figure;
        double mesure, limite;
    } const lignes[] = {
        {"balances", Mediane(UnSolde), 10},
        {"search of every entry",
         Mediane([&] { benchmark::DoNotOptimize(Recherche(D().store, tout).Taille()); }), 30},
        // Texts sort as the category list does, each distinct text keyed once.
        {"every entry sorted by description",
         Mediane([&] { benchmark::DoNotOptimize(table.Ordre(toutes, 3, true).size()); }), 500},
        // The worst case of that sort: every description its own.
        {"500,000 distinct descriptions ranked",
         Mediane([&] { benchmark::DoNotOptimize(RangsPostes(distinctes).size()); }), 500},
    };
    bool ok = true;
    std::printf("\n%zu lines\n\n| figure | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n",
                D().store.Taille());
    for (const auto& l : lignes) {
        const bool tient = l.mesure <= l.limite;
        ok = ok && tient;
        std::printf("| %s | %.2f ms | %.2f ms | %.2fx | <= %.0f ms | %s |\n", l.figure, l.mesure, plancher,
                    l.mesure / plancher, l.limite, tient ? "ok" : "OVER");
    }
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Limites();
    return 0;
}
