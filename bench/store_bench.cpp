// The ledger at the sizes of decades: each figure beside its floor, both measured in this run,
// and the limit it must keep.
//   load  - Ecritures::Charge; floor: reading the whole file into one buffer (memory taken as
//           the store takes it) and finding its line ends (medians of nine, taken in turn)
//   save  - Ecritures::Sauve in a fresh process that loaded the ledger and then stayed idle a
//           few seconds, as a user saves after minutes of work; floor: the same bytes written to
//           a temporary file, fsync, rename and the folder's fsync, the steps of every safe
//           save, by a process that read them and stayed idle as long (medians of five, in turn)
//   month read, month switch (a changed month written back, the next one read), balances,
//   a pass over every line by position after a write-back.
#include "after_idle.h"
#include "generator.h"

#include "common/list_file.h"
#include "common/text.h"
#include "ledger/budget.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

volatile std::size_t puits; // keeps the measured work from being optimised away

double Ms(Horloge::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Median in milliseconds of seven runs of `f`, each divided by `fois` repetitions.
double Mediane(const std::function<void()>& f, int fois = 1)
{
    std::vector<double> t;
    for (int essai = 0; essai < 7; ++essai) {
        const auto debut = Horloge::now();
        for (int i = 0; i < fois; ++i)
            f();
        t.push_back(Ms(Horloge::now() - debut) / fois);
    }
    std::sort(t.begin(), t.end());
    return t[3];
}

// Medians of a figure and its floor measured in turn, so that a busy machine weighs on both alike.
std::pair<double, double> EnAlternance(const std::function<void()>& f, const std::function<void()>& plancher)
{
    std::vector<double> a, b;
    for (int essai = 0; essai < 9; ++essai) {
        auto debut = Horloge::now();
        plancher();
        b.push_back(Ms(Horloge::now() - debut));
        debut = Horloge::now();
        f();
        a.push_back(Ms(Horloge::now() - debut));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[4], b[4]};
}

void PlancherLecture(const std::string& nom)
{
    const int fd = ::open(nom.c_str(), O_RDONLY);
    struct stat st;
    ::fstat(fd, &st);
    const auto taille = static_cast<std::size_t>(st.st_size);
    // The same kind of memory as the store takes, so the floor is the plain read and scan.
    const Octets memoire(taille + 2);
    char* const tampon = memoire.Donnees();
    std::size_t lu = 0;
    while (lu < taille) {
        const ssize_t n = ::read(fd, tampon + lu, taille - lu);
        if (n <= 0)
            break;
        lu += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::size_t fins = 0;
    for (const char* p = tampon; (p = static_cast<const char*>(std::memchr(p, '\n', tampon + lu - p))); ++p)
        ++fins;
    puits = fins;
}

// Medians of five of each, taken in turn.
std::pair<double, double> ApresUnePauseEnAlternance(const std::function<void()>& prepare,
                                                    const std::function<void()>& f,
                                                    const std::function<void()>& preparePlancher,
                                                    const std::function<void()>& plancher)
{
    std::vector<double> a, b;
    for (int essai = 0; essai < 5; ++essai) {
        b.push_back(ApresUnePause(preparePlancher, plancher));
        a.push_back(ApresUnePause(prepare, f));
    }
    const auto mediane = [](std::vector<double>& v) {
        if (std::any_of(v.begin(), v.end(), [](double x) { return std::isnan(x); }))
            return static_cast<double>(NAN);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {mediane(a), mediane(b)};
}

struct Ligne
{
    std::string figure;
    double mesure, plancher; // plancher: NAN when the figure has no floor
    double limite;           // a ratio to the floor, or a time in ms when there is no floor
};

bool Tient(const Ligne& l)
{
    if (std::isnan(l.mesure))
        return false; // the measuring process failed
    return std::isnan(l.plancher) ? l.mesure <= l.limite : l.mesure <= l.plancher * l.limite;
}

// The limits hold for the ledger of 3 million lines; at a smaller size they are only shown.
void Tableau(const std::vector<Ligne>& lignes, bool juge)
{
    std::printf("| figure | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n");
    for (const auto& l : lignes) {
        if (std::isnan(l.plancher))
            std::printf("| %s | %.3f ms | | | <= %.1f ms | %s |\n", l.figure.c_str(), l.mesure, l.limite,
                        !juge      ? ""
                        : Tient(l) ? "ok"
                                   : "OVER");
        else
            std::printf("| %s | %.1f ms | %.1f ms | %.2fx | <= %.1fx | %s |\n", l.figure.c_str(), l.mesure,
                        l.plancher, l.mesure / l.plancher, l.limite,
                        !juge      ? ""
                        : Tient(l) ? "ok"
                                   : "OVER");
    }
}

bool Mesure(std::size_t entrees, const fs::path& dossier)
{
    fs::create_directories(dossier);
    const std::string base = (dossier / "Budget.bgt").string();
    const std::string fichier = NomFichier(base, ".bgt");
    std::string octets;
    {
        const auto lignes = GenereLedger(entrees);
        EcritDonnees(base, lignes);
        octets = std::string(ChargeOctets(fichier).Vue());
        std::printf("\n%zu entries, %zu lines, %.1f MB\n\n", entrees, lignes.size(), octets.size() / 1e6);
    }
    std::vector<Ligne> r;

    const auto [chargement, plancherLecture] = EnAlternance(
        [&] {
            Ecritures e;
            e.Charge(base);
            puits = e.Taille();
        },
        [&] { PlancherLecture(fichier); });
    r.push_back({"load (in process)", chargement, plancherLecture, 1.5});

    {
        Ecritures e;
        Octets lus;
        const auto [sauvegarde, plancherEcriture] = ApresUnePauseEnAlternance(
            [&] { e.Charge(base); }, [&] { e.Sauve(base); }, [&] { lus = ChargeOctets(fichier); },
            [&] { EcritureSure(fichier, lus.Vue()); });
        r.push_back({"save in a fresh process after " + std::to_string(PauseMs / 1000) + " s idle",
                     sauvegarde, plancherEcriture, 1.2});
        if (ChargeOctets(fichier).Vue() != octets)
            std::printf("the saved file differs from the loaded one\n");
    }

    Budget b(2010, 6);
    b.Charge(base);
    b.SetCompte(ComptesBench()[3], true);
    r.push_back({"month read in the core", Mediane([&] { b.LitMois(); }, 200), NAN, 0.1});
    r.push_back({"month switch with write-back in the core",
                 Mediane(
                     [&] {
                         // A changed month goes back into the
                         // store, then the next one is read.
                         b.MoisAffiche().SetPointage(true);
                         b.MoisAffiche().Marque(5, 0);
                         b.MoisSuivant();
                         b.MoisAffiche().Marque(5, 0);
                         b.MoisPrecedent();
                     },
                     100) /
                     2,
                 NAN, 0.5});
    r.push_back({"balances", Mediane([&] {
                     std::vector<std::string> comptes;
                     for (const auto& c : ComptesBench())
                         comptes.push_back(c + "\xA0"
                                               "1000,00");
                     b.Soldes(comptes);
                     puits = comptes.size();
                 }),
                 NAN, 10});
    r.push_back({"pass over every line by position after a write-back", Mediane([&] {
                     b.MoisAffiche().Marque(5, 0);
                     b.EcritMois();
                     std::size_t n = 0;
                     for (std::size_t i = 0; i < b.Registre().Taille(); ++i)
                         n += b.Registre().Ligne(i).size();
                     puits = n;
                 }),
                 NAN, 30});
    const bool juge = entrees >= 500'000;
    Tableau(r, juge);
    return !juge || std::all_of(r.begin(), r.end(), Tient);
}

} // namespace

int main()
{
    const fs::path dossier = fs::temp_directory_path() / ("varnel-bench-" + std::to_string(::getpid()));
    bool ok = true;
    for (const std::size_t entrees : {100'000, 500'000})
        ok = Mesure(entrees, dossier) && ok;
    fs::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
