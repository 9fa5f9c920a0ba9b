// The charts, the balances over time and the search export on a ledger of decades (500,000
// entries, about 3 million lines), offscreen: each chart computed from the store and drawn in
// its real window; the month-end balances pass alone; a search of every entry written out as CSV.
#include "generator.h"

#include "charts/chart_window.h"
#include "charts/series.h"
#include "export/table_export.h"
#include "forecast/comparison.h"
#include "forecast/forecast_series.h"
#include "ledger/store.h"
#include "reports/chart_series.h"
#include "reports/search.h"
#include "support/scripted.h"

#include <QApplication>
#include <QChartView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using Chrono = std::chrono::steady_clock;

double Ms(Chrono::duration d)
{
    // The conversion to a floating-point count keeps fractions of a millisecond; an integral
    // duration would cut them off.
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs `faire` `fois` times and returns the middle time in ms, so one slow first run does not
// weigh on the figure. `fois` must be at least 1; 7 runs give the fourth smallest, and an even
// count would give the upper of the two middle times.
double Mediane(int fois, const std::function<void()>& faire)
{
    std::vector<double> t;
    for (int i = 0; i < fois; ++i) {
        const auto debut = Chrono::now();
        faire();
        t.push_back(Ms(Chrono::now() - debut));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Prints one row of the Markdown table, floor and ratio left blank, and returns whether the limit
// holds; a time equal to the limit passes.
bool Ligne(const char* figure, double mesure, double limite)
{
    const bool ok = mesure <= limite;
    std::printf("| %s | %.2f ms | | | <= %.0f ms | %s |\n", figure, mesure, limite, ok ? "ok" : "OVER");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is built, since its constructor loads the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const auto dossier =
        std::filesystem::temp_directory_path() / ("varnel-charts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    const std::string base = (dossier / "Budget.bgt").string();
    EcritDonnees(base, GenereLedger(500'000));
    Ecritures store;
    store.Charge(base);

    // Accented letters are single bytes (E9 is é). The literal is cut after \xE9 because a hex
    // escape takes every hex digit that follows, and the "b" of "bit" is one.
    const std::vector<std::string> postes = {"Alimentation",
                                             "D\xE9"
                                             "bit diff\xE9r\xE9",
                                             "Essence",
                                             "Loisirs",
                                             "Loyer",
                                             "Salaire",
                                             "Sant\xE9",
                                             "V\xEAtements",
                                             "Voyages",
                                             "Imp\xF4ts"};
    std::vector<std::string> comptes;
    // Each label is the account's name, a no-break space (A0) and an amount; the literal is cut
    // here too, as the "1" would join the escape.
    for (const auto& c : ComptesBench())
        comptes.push_back(c + "\xA0"
                              "1000,00");

    bool ok = true;
    {
        QApplication application(argc, argv);
        MessagesScriptes messages;
        TGraphique g(messages);
        g.show();
        // Handles the events of the first showing now, so that they do not fall into the first
        // timed run.
        QApplication::processEvents();
        auto* vue = g.findChild<QChartView*>();
        // Times the computing and the drawing together: `remplit` builds the series and hands it
        // to the chart, then repaint() paints at once, where update() would only queue the
        // painting until after the clock had stopped.
        auto dessine = [&](const std::function<void()>& remplit) {
            return Mediane(7, [&] {
                remplit();
                vue->repaint();
            });
        };
        std::printf("\n| figure (%zu lines) | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n",
                    store.Taille());
        // The measure stands to the left of &&, so a chart already over its limit does not keep
        // the later ones from being run and printed.
        ok = Ligne("breakdown chart, computed and drawn", dessine([&] {
                       g.BarresPostes(QStringLiteral("R"),
                                      BarresRepartition(store, postes, ComptesBench()[0], Periode(2010, 6)));
                   }),
                   100) &&
             ok;
        ok = Ligne("annual chart per category, computed and drawn",
                   dessine([&] { g.BarresPostes(QStringLiteral("B"), BarresBilan(store, postes, 2010)); }),
                   100) &&
             ok;
        ok = Ligne("annual chart by month, computed and drawn",
                   dessine([&] { g.BarresMois(QStringLiteral("M"), BilanParMois(store, postes, 2010)); }),
                   100) &&
             ok;
        ok = Ligne("forecast chart, computed and drawn", dessine([&] {
                       g.BarresEtat(QStringLiteral("E"), BarresEtat(CalculeEtat(store, postes, {}, 2010, 6)));
                   }),
                   100) &&
             ok;
        ok = Ligne("balances over 24 months chart, computed and drawn", dessine([&] {
                       g.CourbesSoldes(QStringLiteral("S"),
                                       SoldesParMois(store, comptes, Periode(2008, 7), 24));
                   }),
                   100) &&
             ok;
    }
    // The application and its window are gone by now: this times the computation alone, without
    // any drawing.
    ok = Ligne("month-end balances over 24 months, one pass",
               Mediane(11, [&] { (void)SoldesParMois(store, comptes, Periode(2008, 7), 24); }), 30) &&
         ok;

    const ResultatsRecherche r =
        Recherche(store, {"00000000", "99999999", std::string(TousLesPostes), 0, 9999999});
    // The identity order: row i of the export is result i.
    std::vector<std::size_t> ordre(r.Taille());
    for (std::size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    const TableResultats table(store, ComptesBench());
    const std::string fichier = (dossier / "export.csv").string();
    char figure[96];
    // At most 69 bytes with a 20-digit count and the final zero, so the 96 are enough.
    std::snprintf(figure, sizeof figure, "search of %zu entries exported as CSV, file written", r.Taille());
    // The search and the table are made once, outside the clock. Each run builds the whole CSV
    // text and writes it; the stream closes at the end of the lambda, so its last flush is
    // counted.
    ok = Ligne(figure,
               Mediane(3,
                       [&] {
                           const std::string csv = Csv(table.Tableau(r, ordre));
                           std::ofstream f(fichier, std::ios::binary);
                           f.write(csv.data(), static_cast<std::streamsize>(csv.size()));
                       }),
               1000) &&
         ok;

    std::filesystem::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
