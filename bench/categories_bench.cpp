// Loading the categories file: 20,000 names in no order, accented and of mixed case.
#include "tables/categories.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

constexpr int Nombre = 20'000;

// Writes the file once, on construction, and deletes its folder on destruction. The fixed seed
// gives the same names in the same order on every run.
struct Dossier
{
    Dossier()
    {
        chemin = std::filesystem::temp_directory_path() / "varnel-bench-postes";
        std::filesystem::create_directories(chemin);
        base = (chemin / "Budget.bgt").string();
        std::mt19937 alea(7);
        const char* debuts[] = {"alimentation", "Assurance", "\xC9lectricit\xE9",
                                "loyer",        "Banque",    "\xE9t\xE9"};
        std::ofstream f(chemin / "Budget.pst", std::ios::binary);
        for (int i = 0; i < Nombre; ++i)
            f << debuts[alea() % 6] << ' ' << alea() % 100'000 << "\r\n";
    }
    ~Dossier() { std::filesystem::remove_all(chemin); }
    std::filesystem::path chemin;
    std::string base;
};

void ChargementPostes(benchmark::State& state)
{
    // Static, so the file is built on the first call and kept when the library calls again with
    // another iteration count.
    static Dossier d;
    for (auto _ : state) {
        // A new object each time, so every load starts from an empty table.
        Postes p;
        p.Charge(d.base);
        benchmark::DoNotOptimize(p.Noms().size());
    }
    state.counters["postes"] = Nombre;
}

} // namespace

BENCHMARK(ChargementPostes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
