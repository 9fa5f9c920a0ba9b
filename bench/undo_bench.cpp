// Undo and redo of one change on the ledger of 3 million lines: an entry typed in a month that
// stands in the middle of the store, the month then left (written back at the end of the
// store), the entry undone (the month's lines put back at their places) and redone. Each
// figure is the median of seven, with its limit; a line ends with "ok" or "OVER".
#include "generator.h"

#include "common/text.h"
#include "ledger/budget.h"
#include "undo/history.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

double Ms(Horloge::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Mediane(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

bool Mesure(std::size_t entrees, const fs::path& dossier)
{
    fs::create_directories(dossier);
    const std::string base = (dossier / "Budget.bgt").string();
    const auto lignes = GenereLedger(entrees);
    EcritDonnees(base, lignes);

    Budget b(2000, 6);
    b.Charge(base);
    PileAnnulation pile;
    b.Suit(&pile);
    // A month half-way through the store.
    const std::string milieu = lignes[lignes.size() / 2];
    const int annee = std::stoi(milieu.substr(3, 4)), mois = std::stoi(milieu.substr(7, 2));
    std::string compte;
    for (const auto& c : ComptesBench())
        if (CodeCompte(c) == milieu.substr(0, 3))
            compte = c;
    b.SetCompte(compte, true);
    b.AllerA(annee, mois);

    std::vector<double> saisies, annulations, retablissements;
    for (int essai = 0; essai < 7; ++essai) {
        auto debut = Horloge::now();
        b.Valide(
            {"15/" + milieu.substr(7, 2) + "/" + milieu.substr(3, 4), "Alimentation", "essai", "12,5", ""});
        saisies.push_back(Ms(Horloge::now() - debut));
        b.MoisSuivant(); // the month goes back to the end of the store
        debut = Horloge::now();
        pile.Annule();
        annulations.push_back(Ms(Horloge::now() - debut));
        b.MoisSuivant();
        debut = Horloge::now();
        pile.Retablit();
        retablissements.push_back(Ms(Horloge::now() - debut));
        pile.Annule();
    }
    const bool juge = entrees >= 500'000; // about 3 million lines
    std::printf("\n%zu entries, %zu lines\n\n| figure | now | limit | |\n|---|---|---|---|\n", entrees,
                lignes.size());
    bool ok = true;
    for (const auto& [nom, t] :
         {std::pair{"entry typed, its step kept", Mediane(saisies)},
          std::pair{"undo of the entry, its month written back since", Mediane(annulations)},
          std::pair{"redo of the entry", Mediane(retablissements)}}) {
        const bool tient = t <= 5.0;
        ok = ok && tient;
        std::printf("| %s | %.3f ms | <= 5.0 ms | %s |\n", nom, t, !juge ? "" : tient ? "ok" : "OVER");
    }
    return !juge || ok;
}

} // namespace

int main()
{
    const fs::path dossier = fs::temp_directory_path() / ("varnel-bench-undo-" + std::to_string(::getpid()));
    bool ok = true;
    for (const std::size_t entrees : {100'000, 500'000})
        ok = Mesure(entrees, dossier) && ok;
    fs::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
