// Timings of the ledger on a generated store of a million lines: start-up load, save at
// "Quitter", a month read, a changed month written back and read again, the balances.
#include "generator.h"

#include "ledger/balances.h"
#include "ledger/budget.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr std::size_t Taille = 1'000'000;

struct Dossier
{
    Dossier()
    {
        chemin = std::filesystem::temp_directory_path() / "varnel-bench";
        std::filesystem::create_directories(chemin);
        base = (chemin / "Budget.bgt").string();
        lignes = GenereLedger(Taille);
        EcritLedger(base, lignes);
    }
    ~Dossier() { std::filesystem::remove_all(chemin); }
    std::filesystem::path chemin;
    std::string base;
    std::vector<std::string> lignes;
};

Dossier& Donnees()
{
    static Dossier d;
    return d;
}

void Chargement(benchmark::State& state)
{
    for (auto _ : state) {
        Ecritures e;
        e.Charge(Donnees().base);
        benchmark::DoNotOptimize(e.Lignes().size());
    }
    state.counters["lignes"] = static_cast<double>(Taille);
}

void Sauvegarde(benchmark::State& state)
{
    Ecritures e;
    e.Charge(Donnees().base);
    for (auto _ : state)
        e.Sauve(Donnees().base);
}

void LectureMois(benchmark::State& state)
{
    Budget b(2010, 6);
    b.Charge(Donnees().base);
    b.SetCompte("Banque", true);
    for (auto _ : state) {
        b.LitMois();
        benchmark::DoNotOptimize(b.Month().NbLignes());
    }
}

void ChangementDeMois(benchmark::State& state)
{
    Budget b(2010, 6);
    b.Charge(Donnees().base);
    b.SetCompte("Banque", true);
    for (auto _ : state) {
        // A changed month goes back into the store, then the next month is read.
        b.Month().SetPointage(true);
        b.Month().Marque(5, 0);
        b.MoisSuivant();
        b.Month().Marque(5, 0);
        b.MoisPrecedent();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void CalculSoldes(benchmark::State& state)
{
    Budget b(2010, 6);
    b.Charge(Donnees().base);
    for (auto _ : state) {
        std::vector<std::string> comptes;
        for (const auto& c : ComptesBench)
            comptes.push_back(c + "\xA0"
                                  "1000,00");
        b.Soldes(comptes);
        benchmark::DoNotOptimize(comptes);
    }
}

} // namespace

BENCHMARK(Chargement)->Unit(benchmark::kMillisecond);
BENCHMARK(Sauvegarde)->Unit(benchmark::kMillisecond);
BENCHMARK(LectureMois)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangementDeMois)->Unit(benchmark::kMillisecond);
BENCHMARK(CalculSoldes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
