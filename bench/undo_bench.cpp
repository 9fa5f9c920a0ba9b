// Undo and redo on the ledger of 3 million lines, each figure the median of seven with its
// limit; a line ends with "ok" or "OVER".
//   an entry typed in a month that stands in the middle of the store, the month then left
//   (written back at the end of the store), the entry undone (the month's lines put back at
//   their places) and redone;
//   an import of 10,000 lines into 240 months of one account, as the import window files
//   them, undone and redone;
//   the peak memory after two such imports with their undo and redo, beside the peak of the
//   ledger loaded and shown before them.
#include "generator.h"

#include "common/text.h"
#include "import/import.h"
#include "import/memory.h"
#include "ledger/budget.h"
#include "tables/categories.h"
#include "undo/history.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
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

// The peak resident memory of the process, in MiB; `remet` starts the peak again from now.
double PicMio(bool remet = false)
{
    if (remet) {
        // What the generator freed goes back to the system first, so as not to count it.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        return 0;
    }
    std::ifstream statut("/proc/self/status");
    std::string ligne;
    while (std::getline(statut, ligne))
        if (ligne.starts_with("VmHWM:"))
            return std::stod(ligne.substr(6)) / 1024.0;
    return 0;
}

// `lignes` transactions of the account, spread over `mois` of its months from the first one,
// each with a bank id, ticked with a category of the table.
Apercu ReleveBanque(const std::string& compte, int lignes, int mois, const std::vector<std::string>& postes,
                    int lot)
{
    Apercu a;
    a.format = "OFX";
    a.compteBanque = "FR76-" + compte;
    for (int i = 0; i < lignes; ++i) {
        LigneApercu& l = a.lignes.emplace_back();
        const int m = (i % mois) * 2 + lot; // every other month, the next lot in those between
        l.op.date = {1987 + m / 12, 1 + m % 12, 1 + i % 28};
        l.op.centimes = i % 5 == 0 ? 150000 : -(100 + i % 9000);
        l.op.id = std::to_string(lot) + "-" + std::to_string(i);
        l.libelle = "PRLV SEPA " + std::to_string(lot) + " " + std::to_string(i);
        l.normalise = l.libelle;
        l.poste = l.propose = postes[static_cast<std::size_t>(i) % postes.size()];
        l.coche = true;
    }
    return a;
}

bool MesureImport(const fs::path& dossier)
{
    constexpr std::size_t Entrees = 500'000;
    constexpr int Lignes = 10'000, Mois = 240;
    fs::create_directories(dossier);
    const std::string base = (dossier / "Budget").string();
    std::size_t nbLignes = 0;
    {
        const auto lignes = GenereLedger(Entrees);
        nbLignes = lignes.size();
        EcritDonnees(base, lignes);
    }
    PicMio(true);
    Budget b(2000, 6);
    b.Charge(base);
    Postes postes;
    postes.Charge(base);
    MemoireImport memoire;
    PileAnnulation pile;
    b.Suit(&pile);
    postes.Suit(&pile);
    b.MarquePostes([&postes] { return &postes; });
    const std::string compte = ComptesBench()[3];
    b.SetCompte(compte, true);
    b.AllerA(2000, 6);
    std::vector<std::string> noms;
    for (const auto& n : postes.Noms())
        noms.push_back(n);
    // Shown as the window shows it: the month's balances.
    (void)b.SoldesDuMois(0);
    const double picAvant = PicMio();

    std::vector<double> annulations, retablissements;
    bool memeResultat = true;
    for (int lot = 0; lot < 2; ++lot) {
        const std::size_t avant = b.Registre().Taille();
        ImporteReleve(b, postes, memoire, ReleveBanque(compte, Lignes, Mois, noms, lot), compte, {});
        const std::size_t apres = b.Registre().Taille();
        for (int essai = 0; essai < (lot == 0 ? 7 : 1); ++essai) {
            auto debut = Horloge::now();
            pile.Annule();
            (void)b.Registre().Taille(); // what is shown is in the store: the undo is over
            annulations.push_back(Ms(Horloge::now() - debut));
            memeResultat = memeResultat && b.Registre().Taille() == avant;
            debut = Horloge::now();
            pile.Retablit();
            (void)b.Registre().Taille();
            retablissements.push_back(Ms(Horloge::now() - debut));
            memeResultat = memeResultat && b.Registre().Taille() == apres;
        }
    }
    const double picApres = PicMio();
    std::printf("\n%zu entries, %zu lines, an import of %d lines into %d months\n\n| figure | now | limit | "
                "|\n|---|---|---|---|\n",
                Entrees, nbLignes, Lignes, Mois);
    bool ok = true;
    for (const auto& [nom, t] : {std::pair{"undo of the import", Mediane(annulations)},
                                 std::pair{"redo of the import", Mediane(retablissements)}}) {
        const bool tient = t <= 50.0;
        ok = ok && tient;
        std::printf("| %s | %.1f ms | <= 50 ms | %s |\n", nom, t, tient ? "ok" : "OVER");
    }
    const bool tient = picApres <= 1.2 * picAvant;
    ok = ok && tient && memeResultat;
    std::printf(
        "| peak memory after two imports with their undo and redo | %.0f MiB | <= 1.2 x %.0f MiB | %s "
        "|\n",
        picApres, picAvant, tient ? "ok" : "OVER");
    // Beside it, what the undo list holds then, within its bound.
    const double liste = static_cast<double>(pile.Octets()) / 1048576.0;
    const bool borne = pile.Octets() <= PileAnnulation::OctetsMax;
    ok = ok && borne;
    std::printf("| the undo list's memory then | %.1f MiB | <= %zu MiB | %s |\n", liste,
                PileAnnulation::OctetsMax >> 20, borne ? "ok" : "OVER");
    if (!memeResultat)
        std::printf("| undo and redo gave back other lines than the import's | | | OVER |\n");
    return ok;
}

} // namespace

int main()
{
    const fs::path dossier = fs::temp_directory_path() / ("varnel-bench-undo-" + std::to_string(::getpid()));
    bool ok = true;
    for (const std::size_t entrees : {100'000, 500'000})
        ok = Mesure(entrees, dossier) && ok;
    ok = MesureImport(dossier / "import") && ok;
    fs::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
