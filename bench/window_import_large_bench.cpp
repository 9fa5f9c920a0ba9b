// The largest statement the import takes: a CSV of 30 MB (about 370,000 lines) previewed in a
// program of its own, so that the memory it takes at its peak is the preview's, over what the
// program held before. The ledger is the one of decades (500,000 entries).
#include "generator.h"

#include "app/application.h"
#include "common/date.h"
#include "import/import_dialog.h"
#include "ledger/budget_window.h"
#include "support/scripted.h"

#include <QApplication>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using Chrono = std::chrono::steady_clock;
constexpr std::uintmax_t Taille = 30u << 20;
constexpr double LimiteMs = 1000, LimiteMo = 150;

// A figure of /proc/self/status, in MB.
double Statut(const char* nom)
{
    std::ifstream f("/proc/self/status");
    std::string ligne;
    while (std::getline(f, ligne))
        if (ligne.starts_with(nom)) {
            std::istringstream s(ligne.substr(std::strlen(nom) + 1));
            double ko = 0;
            s >> ko;
            return ko / 1024;
        }
    return 0;
}

// The peak resident size starts again from the present one.
bool RemetPic()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return static_cast<bool>(f);
}

// Lines as banks write them, some descriptions long, a fourth of them received.
std::uintmax_t EcritCsv(const std::string& nom)
{
    static const char* const noms[] = {"PAIEMENT PAR CARTE X4973 CARREFOUR MARKET PARIS 15 RUE DU COMMERCE",
                                       "PRLV SEPA EDF CLIENTS PARTICULIERS REF 123456789 ECH 05",
                                       "VIR SEPA RECU /DE ACME SAS /MOTIF SALAIRE /REF 2024",
                                       "CB PHARMACIE DU CENTRE HOSPITALIER 4973XXXXXXXX1234",
                                       "RETRAIT DAB BNP PARIBAS PARIS GARE DE LYON HALL 2"};
    std::ofstream f(nom, std::ios::binary);
    f << "Compte courant\r\n\r\nDate;Libell\xE9;D\xE9"
         "bit;Cr\xE9"
         "dit\r\n";
    for (int i = 0; static_cast<std::uintmax_t>(f.tellp()) < Taille; ++i) {
        const Date d{2024, 1 + i % 12, 1 + i % 28};
        f << TexteDate(d) << ";\"" << noms[i % 5] << " " << (i % 28 + 1) << "/" << (i % 12 + 1) << "\";"
          << (i % 4 ? std::to_string(1 + i % 300) + "," + std::to_string(10 + i % 90) : "") << ";"
          << (i % 4 ? "" : std::to_string(1000 + i % 3000) + ",00") << "\r\n";
    }
    return static_cast<std::uintmax_t>(f.tellp());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto dossier =
        std::filesystem::temp_directory_path() / ("varnel-import-large-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    EcritDonnees((dossier / "Budget.bgt").string(), GenereLedger(500'000));
    const std::uintmax_t octets = EcritCsv((dossier / "releve.csv").string());
    std::filesystem::current_path(dossier);

    bool ok = true;
    {
        QApplication application(argc, argv);
        MessagesScriptes messages;
        HorlogeFixe horloge;
        horloge.date = {2024, 6, 15};
        Appli appli(messages, horloge);
        appli.Demarre();
        QApplication::processEvents();
        const std::string compte = ComptesBench()[0];
        TImport& d = appli.FenetreImport();
        std::printf("a CSV of %.1f MB, a ledger of %zu lines\n\n", static_cast<double>(octets) / (1 << 20),
                    appli.FenetreBudget().Core().Store().Taille());

        // The memory first, in a dialog that never held a statement.
        const bool pic = RemetPic();
        const double avant = Statut("VmRSS:");
        const auto debut = Chrono::now();
        const bool lu = d.Prepare("releve.csv", compte);
        d.show();
        d.repaint();
        const double premier = std::chrono::duration<double, std::milli>(Chrono::now() - debut).count();
        const double memoire = (pic ? Statut("VmHWM:") : Statut("VmPeak:")) - avant;
        const double garde = Statut("VmRSS:") - avant;
        d.hide();
        ok = lu;
        if (!lu)
            std::printf("refused: %s\n", qPrintable(messages.Textes().join(QLatin1Char('\n'))));

        std::vector<double> t{premier};
        for (int i = 0; i < 2; ++i) {
            const auto debut = Chrono::now();
            ok = d.Prepare("releve.csv", compte) && ok;
            d.show();
            d.repaint();
            d.hide();
            t.push_back(std::chrono::duration<double, std::milli>(Chrono::now() - debut).count());
        }
        std::sort(t.begin(), t.end());
        const double temps = t[t.size() / 2];
        std::printf("| figure | now | limit | |\n|---|---|---|---|\n");
        std::printf("| 30 MB CSV: the preview shown, from the file | %.0f ms | <= %.0f ms | %s |\n", temps,
                    LimiteMs, temps <= LimiteMs ? "ok" : "OVER");
        std::printf(
            "| 30 MB CSV: memory at the preview's peak, over the program's before | %.0f MB | <= %.0f "
            "MB | %s |\n",
            memoire, LimiteMo, memoire <= LimiteMo ? "ok" : "OVER");
        std::printf("| 30 MB CSV: memory the preview holds while shown | %.0f MB | | |\n", garde);
        ok = ok && temps <= LimiteMs && memoire <= LimiteMo;
    }
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
