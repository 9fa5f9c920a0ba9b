// "Quitter" on a ledger of decades (500,000 entries, about 3 million lines) after two statement
// imports of 10,000 transactions each, undone and redone (20,000 entries more, and their steps in
// the undo list), beside "Quitter" after one entry imported: from the command to the frame gone,
// each in a fresh process after an idle pause, offscreen. The program's own windows and files.
// Beside it, the whole program's peak memory after those imports against its peak before them.
#include "after_idle.h"
#include "generator.h"

#include "app/application.h"
#include "app/main_window.h"
#include "common/date.h"
#include "import/import_dialog.h"
#include "support/scripted.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Chrono = std::chrono::steady_clock;
constexpr int Transactions = 10'000;
constexpr int Essais = 5;
constexpr double Limite = 1.2;

double Ms(Chrono::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// About sixty transactions a month over fourteen years, beside the fifty rows the ledger's
// months hold: every month of the account takes them.
void EcritCsv(const std::string& nom, int transactions)
{
    std::ofstream f(nom, std::ios::binary);
    f << "Date;Libell\xE9;Montant\r\n";
    for (int i = 0; i < transactions; ++i) {
        const int mois = i % 168;
        f << TexteDate({2012 + mois / 12, 1 + mois % 12, 1 + i / 168 % 28}) << ";\"CB MAGASIN " << i % 97
          << " 4973XXXX" << 1000 + i % 9000 << "\";-" << 1 + i % 300 << "," << 10 + i % 90 << "\r\n";
    }
}

// The statement imported into the account, every line ticked under the first category.
bool Importe(Appli& appli, MessagesScriptes& messages, const char* fichier, const std::string& compte,
             int attendues)
{
    TImport& d = appli.FenetreImport();
    if (!d.Prepare(fichier, compte))
        return false;
    d.findChild<QTableView*>(QStringLiteral("lignes"))->selectAll();
    auto* poste = d.findChild<QComboBox*>(QStringLiteral("poste"));
    poste->setCurrentIndex(1);
    emit poste->activated(1);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("importer")), Qt::LeftButton);
    d.hide();
    return !messages.Textes().isEmpty() &&
           messages.Textes().last().startsWith(QString::number(attendues) + QLatin1Char(' '));
}

// A fixed day whose seconds pass, as the recovery of unsaved work counts them.
class HorlogeQuiAvance : public Horloge
{
public:
    Date Aujourdhui() const override { return {2024, 6, 15}; }
    Heure HeureDuJour() const override
    {
        const auto s = std::chrono::duration_cast<std::chrono::seconds>(Chrono::now() - debut_).count();
        return {10, static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
    }

private:
    Chrono::time_point debut_ = Chrono::now();
};

// The moment the frame is hidden.
class Cache : public QObject
{
public:
    std::optional<Chrono::time_point> quand;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && !quand)
            quand = Chrono::now();
        return false;
    }
};

// The process's peak resident memory so far, in MiB.
double PicMio()
{
    std::ifstream f("/proc/self/status");
    for (std::string ligne; std::getline(f, ligne);)
        if (ligne.starts_with("VmHWM:"))
            return std::stod(ligne.substr(6)) / 1024.0;
    return NAN;
}

// One run: the ms from "Quitter" to the frame hidden, and the peak memory once the program had
// started and once `avant` was done.
struct Essai
{
    double ms = NAN, picAvant = NAN, picApres = NAN;
};

// In a fresh process, in a copy of `modele`: the program started, `avant` done, an idle pause,
// then "Quitter"; NAN figures when something failed.
Essai UnQuitter(const fs::path& modele, const fs::path& dossier, int argc, char** argv,
                const std::function<bool(Appli&, MessagesScriptes&)>& avant)
{
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    for (const auto& f : fs::directory_iterator(modele))
        fs::copy(f.path(), dossier / f.path().filename());
    int tube[2];
    if (::pipe(tube) != 0)
        return {};
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        ::close(tube[0]);
        fs::current_path(dossier);
        // The peak counts from here: not what the bench held while it made the ledger.
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        Essai e;
        {
            QApplication application(argc, argv);
            MessagesScriptes messages;
            HorlogeQuiAvance horloge;
            Appli appli(messages, horloge);
            appli.Demarre();
            QApplication::processEvents();
            e.picAvant = PicMio();
            const bool pret = avant(appli, messages);
            QApplication::processEvents();
            e.picApres = PicMio();
            // Idle as a user's program is: its event loop running, the recovery of unsaved work
            // following the changes on its timer.
            QEventLoop attente;
            QTimer::singleShot(PauseMs, &attente, &QEventLoop::quit);
            attente.exec();
            Cache cache;
            appli.Cadre().installEventFilter(&cache);
            const auto debut = Chrono::now();
            const bool fait = pret && appli.Cadre().isVisible() && appli.Quitte();
            if (fait && cache.quand)
                e.ms = Ms(*cache.quand - debut);
        }
        const bool ecrit = ::write(tube[1], &e, sizeof e) == static_cast<ssize_t>(sizeof e);
        ::_exit(ecrit ? 0 : 1);
    }
    ::close(tube[1]);
    Essai e;
    if (enfant < 0 || ::read(tube[0], &e, sizeof e) != static_cast<ssize_t>(sizeof e))
        e = Essai();
    ::close(tube[0]);
    if (enfant > 0)
        ::waitpid(enfant, nullptr, 0);
    return e;
}

double Mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

constexpr double LimiteMemoire = 1.2;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path racine = fs::temp_directory_path() / ("varnel-quit-" + std::to_string(::getpid()));
    const fs::path modele = racine / "modele", dossier = racine / "dossier";
    fs::create_directories(modele);
    EcritDonnees((modele / "Budget.bgt").string(), GenereLedger(500'000));
    EcritCsv((modele / "import.csv").string(), Transactions);
    EcritCsv((modele / "un.csv").string(), 1);

    const auto unChangement = [](Appli& appli, MessagesScriptes& messages) {
        return Importe(appli, messages, "un.csv", ComptesBench()[0], 1);
    };
    const auto importsDefaitsRefaits = [](Appli& appli, MessagesScriptes& messages) {
        bool ok = true;
        for (std::size_t k = 1; k <= 2; ++k) {
            ok = Importe(appli, messages, "import.csv", ComptesBench()[k], Transactions) && ok;
            appli.Cadre().Action(Commande::Annuler)->trigger();
            appli.Cadre().Action(Commande::Retablir)->trigger();
        }
        return ok;
    };
    std::vector<double> un, vingtMille, picAvant, picApres;
    bool ok = true;
    for (int i = 0; i < Essais && ok; ++i) {
        un.push_back(UnQuitter(modele, dossier, argc, argv, unChangement).ms);
        const Essai imports = UnQuitter(modele, dossier, argc, argv, importsDefaitsRefaits);
        vingtMille.push_back(imports.ms);
        picAvant.push_back(imports.picAvant);
        picApres.push_back(imports.picApres);
        ok = !std::isnan(un.back()) && !std::isnan(vingtMille.back());
        std::fprintf(stderr, "run %d: one entry %.0f ms, +20,000 entries %.0f ms\n", i + 1, un.back(),
                     vingtMille.back());
    }
    fs::remove_all(racine);
    if (!ok) {
        std::printf("a run failed: see above\n");
        return 1;
    }
    const double u = Mediane(un), v = Mediane(vingtMille);
    std::printf("\"Quitter\" offscreen on 500,000 entries, each run a fresh process after %u s idle "
                "(medians of %d runs)\n\n",
                PauseMs / 1000, Essais);
    std::printf("| figure | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n");
    std::printf("| \"Quitter\" after two imports of %d entries undone and redone (+%d entries), to "
                "the frame gone | %.0f ms | %.0f ms (one entry imported) | %.2fx | <= %.1fx | %s |\n",
                Transactions, 2 * Transactions, v, u, v / u, Limite, v <= Limite * u ? "ok" : "OVER");
    // What the two imports with their undo and redo leave at the memory's peak: the undo list
    // within its bounds, the statements and their previews given back.
    const double avant = Mediane(picAvant), apres = Mediane(picApres);
    std::printf("| peak memory after those imports, the whole program | %.0f MiB | %.0f MiB (before them) | "
                "%.2fx | <= %.1fx | %s |\n",
                apres, avant, apres / avant, LimiteMemoire, apres <= LimiteMemoire * avant ? "ok" : "OVER");
    return 0;
}
