// The reports beside the reference's, on a ledger of decades (500,000 entries, about 3 million
// lines), offscreen: each computed from the store in one pass and drawn in its real window, and
// each one's chart drawn, against 100 ms.
#include "generator.h"

#include "charts/chart_window.h"
#include "forecast/forecast_list.h"
#include "forecast/forecast_year_window.h"
#include "ledger/balances.h"
#include "ledger/store.h"
#include "reports/annual_summary.h"
#include "reports/annual_summary_window.h"
#include "reports/balances_window.h"
#include "reports/breakdown_window.h"
#include "reports/category_months_window.h"
#include "reports/chart_series.h"
#include "reports/navigation_window.h"
#include "reports/report_choices.h"
#include "support/scripted.h"
#include "tables/accounts.h"
#include "tables/categories.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using Chrono = std::chrono::steady_clock;

double Mediane(int fois, const std::function<void()>& faire)
{
    std::vector<double> t;
    for (int i = 0; i < fois; ++i) {
        const auto debut = Chrono::now();
        faire();
        t.push_back(std::chrono::duration<double, std::milli>(Chrono::now() - debut).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

bool Ligne(const char* figure, double mesure, double limite)
{
    const bool ok = mesure <= limite;
    std::printf("| %s | %.2f ms | | | <= %.0f ms | %s |\n", figure, mesure, limite, ok ? "ok" : "OVER");
    return ok;
}

// The window's figures shown: its grid painted now, not at the next event.
void Peint(QWidget& fenetre)
{
    for (auto* grille : fenetre.findChildren<QTableView*>())
        grille->viewport()->repaint();
}

// The chart's figures drawn now.
void Peint(TGraphique& g)
{
    g.findChild<QChartView*>()->repaint();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto dossier =
        std::filesystem::temp_directory_path() / ("varnel-reports-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    const std::string base = (dossier / "Budget.bgt").string();
    EcritDonnees(base, GenereLedger(500'000));
    Ecritures store;
    store.Charge(base);
    Postes postes;
    postes.Charge(base);
    Comptes comptes;
    comptes.Charge(base);
    Previsions previsions;
    const std::vector<std::string> noms = comptes.Noms();

    bool ok = true;
    {
        QApplication application(argc, argv);
        MessagesScriptes messages;
        HorlogeFixe horloge;
        horloge.date = {2010, 6, 15};
        ChoixRapports choix;
        std::printf("\n| figure (%zu lines) | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n",
                    store.Taille());

        TGraphique g(messages);
        g.show();

        // "Dépenses par poste": the twelve months of a year over every account.
        TDepensesParPoste depenses(store, postes, messages, horloge);
        depenses.SetComptes(noms);
        depenses.show();
        QApplication::processEvents();
        auto* annee = depenses.findChild<QSpinBox*>(QStringLiteral("anneeDebut"));
        int an = 2000;
        ok = Ligne("Depenses par poste, 12 months of every account, computed and drawn",
                   Mediane(7,
                           [&] {
                               annee->setValue(an++);
                               Peint(depenses);
                           }),
                   100) &&
             ok;
        // A few accounts ticked: the same one pass.
        auto* liste = depenses.findChild<QListWidget*>(QStringLiteral("comptes"));
        for (int k = 1; k < liste->count(); k += 2)
            liste->item(k)->setCheckState(Qt::Unchecked);
        ok = Ligne("Depenses par poste, 12 months of chosen accounts, computed and drawn",
                   Mediane(7,
                           [&] {
                               annee->setValue(an++);
                               Peint(depenses);
                           }),
                   100) &&
             ok;
        annee->setValue(2010);
        ok = Ligne("Depenses par poste chart, drawn",
                   Mediane(7,
                           [&] {
                               const auto& d = depenses.Depenses();
                               std::vector<SerieGraphique> series;
                               for (std::size_t p = 0; p < d.postes.size(); ++p)
                                   series.push_back({QString::number(p), d.montants[p]});
                               QStringList mois;
                               for (int m = 1; m <= d.nombreMois; ++m)
                                   mois << QString::number(m);
                               g.Courbes(QStringLiteral("D"), mois, series);
                               Peint(g);
                           }),
                   100) &&
             ok;

        // "Prévisions de l'année".
        TEtatAnnuel etat(messages, horloge, store, postes, previsions);
        etat.show();
        QApplication::processEvents();
        auto* anneeEtat = etat.findChild<QSpinBox*>(QStringLiteral("annee"));
        an = 2000;
        ok = Ligne("Previsions de l'annee, computed and drawn",
                   Mediane(7,
                           [&] {
                               anneeEtat->setValue(an++);
                               Peint(etat);
                           }),
                   100) &&
             ok;
        ok = Ligne("Previsions de l'annee chart, drawn",
                   Mediane(7,
                           [&] {
                               std::vector<BarreEtat> barres;
                               for (const auto& l : etat.Etat().lignes)
                                   barres.push_back({l.poste, static_cast<double>(l.PrevuAnnee()),
                                                     static_cast<double>(l.RealiseAnnee()), l.Recette()});
                               g.BarresEtat(QStringLiteral("E"), barres);
                               Peint(g);
                           }),
                   100) &&
             ok;

        // The breakdown and the annual summary over every account, then chosen ones.
        TRepartition repartition(store, postes, horloge);
        repartition.SetCompte(noms.front());
        repartition.Retient(choix, comptes);
        repartition.show();
        QApplication::processEvents();
        repartition.findChild<QComboBox*>(QStringLiteral("porteeComptes"))->setCurrentIndex(1);
        auto* mois = repartition.findChild<TNavigation*>();
        ok = Ligne("breakdown of every account, computed and drawn",
                   Mediane(7,
                           [&] {
                               mois->Suivant();
                               Peint(repartition);
                           }),
                   100) &&
             ok;
        TBilan bilan(store, postes, horloge);
        bilan.Retient(choix, comptes);
        bilan.show();
        QApplication::processEvents();
        auto* porteeBilan = bilan.findChild<QComboBox*>(QStringLiteral("porteeComptes"));
        porteeBilan->setCurrentIndex(2);
        auto* choisis = bilan.findChild<QListWidget*>(QStringLiteral("comptesChoisis"));
        for (int k = 0; k < choisis->count(); k += 2)
            choisis->item(k)->setCheckState(Qt::Checked);
        auto* annees = bilan.findChild<TNavigation*>();
        ok = Ligne("annual summary of chosen accounts, computed and drawn",
                   Mediane(7,
                           [&] {
                               annees->Precedent();
                               Peint(bilan);
                           }),
                   100) &&
             ok;

        // The balances on a chosen day.
        TSoldes soldes(horloge);
        soldes.AuJour(store, comptes);
        std::vector<std::string> liste0 = comptes.Lignes();
        Soldes(liste0, store);
        soldes.Init(liste0);
        soldes.show();
        QApplication::processEvents();
        auto* jour = soldes.findChild<QDateEdit*>(QStringLiteral("jourSoldes"));
        QDate d(2005, 1, 31);
        ok = Ligne("balances on a chosen day, computed and drawn",
                   Mediane(7,
                           [&] {
                               d = d.addMonths(1);
                               jour->setDate(d);
                               Peint(soldes);
                           }),
                   100) &&
             ok;

        // A chart whose tall bars flatten the rest, on the logarithmic scale.
        std::vector<Barre> barres;
        for (const auto& b : BarresDesTotaux(TotauxBilan(store, postes.Noms(), 2010), postes.Noms()))
            barres.push_back(b);
        if (!barres.empty())
            barres.front().depenses *= 1000;
        g.BarresPostes(QStringLiteral("L"), barres);
        g.Applique({"LOG"});
        ok = Ligne("chart on the logarithmic scale, drawn",
                   Mediane(7,
                           [&] {
                               g.BarresPostes(QStringLiteral("L"), barres);
                               Peint(g);
                           }),
                   100) &&
             ok;
    }
    std::filesystem::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
