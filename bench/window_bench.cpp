// The windows on a ledger of decades (500,000 entries), offscreen: a month switch from the Page
// Down key to the ledger window repainted, and the opening of every modal window through the
// frame (the ledger written back, the window shown and painted, then closed), its first opening,
// which builds it, counted among the others.
#include "generator.h"

#include "app/about_dialog.h"
#include "app/application.h"
#include "app/main_window.h"
#include "calc/loan_window.h"
#include "calc/savings_window.h"
#include "charts/chart_window.h"
#include "desk/calendar_window.h"
#include "desk/clock_window.h"
#include "desk/euro_window.h"
#include "desk/notepad_window.h"
#include "desk/pocket_window.h"
#include "forecast/forecast_report_window.h"
#include "forecast/forecast_table_window.h"
#include "ledger/budget_window.h"
#include "recurring/deferred_debits_window.h"
#include "recurring/transfers_window.h"
#include "reports/annual_summary_window.h"
#include "reports/balances_window.h"
#include "reports/breakdown_window.h"
#include "reports/search_window.h"
#include "support/scripted.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using Chrono = std::chrono::steady_clock;

// Converts to fractional milliseconds, so a step shorter than one millisecond still counts.
double Ms(Chrono::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty. With
// an even count it takes the upper of the two middle values: index 20 for 40 samples.
double Mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is built, since Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process id keeps two runs at the same time out of each other's folder.
    const auto dossier =
        std::filesystem::temp_directory_path() / ("varnel-windows-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    EcritDonnees((dossier / "Budget.bgt").string(), GenereLedger(500'000));
    // Appli is handed no path below, so the working directory has to be the ledger's folder before
    // it starts.
    std::filesystem::current_path(dossier);

    // Declared outside the block so that the verdict outlives it. The block's end destroys Appli
    // first and QApplication last, before the folder is removed.
    bool ok = true;
    {
        QApplication application(argc, argv);
        MessagesScriptes messages;
        HorlogeFixe horloge;
        // A fixed day keeps the run independent of today's date.
        horloge.date = {2010, 6, 15};
        Appli appli(messages, horloge);
        appli.Demarre();
        // Handles the events left pending by the start, so that they don't weigh on the first
        // switch.
        QApplication::processEvents();

        QWidget& budget = appli.FenetreBudget();
        // Found by object name, which must stay the same as in the ledger window.
        QWidget* champ = budget.findChild<QWidget*>(QStringLiteral("MaskEdit1"));
        std::vector<double> bascules;
        // Even turns press Page Down and odd ones Page Up, so the 40 switches go back and forth
        // instead of moving through the years.
        for (int i = 0; i < 40; ++i) {
            const auto debut = Chrono::now();
            QTest::keyClick(champ, i % 2 ? Qt::Key_PageUp : Qt::Key_PageDown);
            // repaint() paints at once, where update() would only queue the work and leave it out
            // of the time.
            budget.repaint();
            bascules.push_back(Ms(Chrono::now() - debut));
        }
        const double bascule = Mediane(bascules);
        std::printf("\n| figure | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n");
        // Shown without a limit, so it has no part in the verdict.
        std::printf("| month switch, key to repaint, real window | %.2f ms | | | | |\n", bascule);

        Appli& a = appli;
        // The explicit return type matters: without it each lambda would return a QDialog by
        // value, which can't be copied.
        const std::function<QDialog&()> fenetres[] = {
            [&]() -> QDialog& { return a.FenetreAPropos(); },
            [&]() -> QDialog& { return a.FenetreHorloge(); },
            [&]() -> QDialog& { return a.FenetreCalculatrice(); },
            [&]() -> QDialog& { return a.FenetreEuro(); },
            [&]() -> QDialog& { return a.FenetreComptes(); },
            [&]() -> QDialog& { return a.FenetrePostes(); },
            [&]() -> QDialog& { return a.FenetreCalendrier(); },
            [&]() -> QDialog& { return a.FenetreBlocNotes(); },
            [&]() -> QDialog& { return a.FenetreEmprunts(); },
            [&]() -> QDialog& { return a.FenetrePlacements(); },
            [&]() -> QDialog& { return a.FenetreTableauPrevisionnel(); },
            [&]() -> QDialog& { return a.FenetreEtatPrevisions(); },
            [&]() -> QDialog& { return a.FenetreVirements(); },
            [&]() -> QDialog& { return a.FenetreDebitsDifferes(); },
            [&]() -> QDialog& { return a.FenetreSoldes(); },
            [&]() -> QDialog& { return a.FenetreRepartition(); },
            [&]() -> QDialog& { return a.FenetreBilan(); },
            [&]() -> QDialog& { return a.FenetreRecherche(); },
            [&]() -> QDialog& { return a.FenetreEvolutionSoldes(); }};
        double pire = 0;
        QString laPire;
        for (const auto& fenetre : fenetres) {
            std::vector<double> t;
            QDialog* f = nullptr;
            for (int i = 0; i < 5; ++i) {
                // The clock starts before the window is asked for, so building it on the first
                // turn is counted.
                const auto debut = Chrono::now();
                f = &fenetre();
                // Queued before Ouvre, because the modal window holds the control until it is
                // closed. The time is taken before reject(), so closing isn't counted.
                QTimer::singleShot(0, f, [&, f] {
                    f->repaint();
                    t.push_back(Ms(Chrono::now() - debut));
                    f->reject();
                });
                appli.Ouvre(*f);
            }
            // The middle of five: openings of 80, 12, 11, 13 and 12 ms give 12, so one slow first
            // opening doesn't set the figure.
            const double m = Mediane(t);
            if (m > pire) {
                pire = m;
                laPire = f->windowTitle().isEmpty() ? f->objectName() : f->windowTitle();
            }
        }
        std::printf("| slowest of the %zu windows to open (%s) | %.2f ms | | | <= 100 ms | %s |\n",
                    std::size(fenetres), laPire.toUtf8().constData(), pire, pire <= 100 ? "ok" : "OVER");
        ok = pire <= 100;
    }
    // Leaves the folder before deleting it, so the process isn't left in a directory that is gone.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
