#include "forecast/forecast_report_window.h"

#include "charts/chart_window.h"
#include "charts/series.h"
#include "common/date.h"
#include "forecast/comparison.h"
#include "forecast/forecast_table_window.h"
#include "ledger/store.h"
#include "reports/navigation_window.h"
#include "tables/categories_window.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/table_commands.h"
#include "ui/text.h"
#include "ui_forecast_report_window.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace {
constexpr int LargeursColonnes[] = {233, 124, 117};
}

TEtatP::TEtatP(Messages& messages, const Horloge& horloge, const Ecritures& store, const TPostes& postes,
               const TTableauP& tableau, QWidget* parent)
    : QDialog(parent), messages_(messages), store_(store), postes_(postes), tableau_(tableau),
      ui_(std::make_unique<Ui::TEtatP>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    ProtegeChiffres(ui_->grilleRapport);
    for (int c = 0; c < 3; ++c)
        ui_->grilleRapport->setColumnWidth(c, LargeursColonnes[c]);
    ui_->grilleRapport->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The names take what the window gives beyond its design width; the figures keep theirs.
    EtireColonne(ui_->grilleRapport, 0);

    const Date aujourdhui = horloge.Aujourdhui();
    ui_->Navigation->SetPeriode(Periode(aujourdhui.annee, aujourdhui.mois));
    ui_->Navigation->AjouteBoutonsMois(ui_->panneauMois);
    // The Page keys page from the grid and the month buttons, not from "Fermer".
    ui_->Navigation->FiltreTouches(ui_->grilleRapport);
    ui_->Navigation->FiltreTouches(ui_->panneauMois);
    connect(ui_->Navigation, &TNavigation::periodeChangee, this, &TEtatP::Calcule);
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->boutonGraphique, &QPushButton::clicked, this, &TEtatP::Graphique);
    AjouteCommandesTableau(this, ui_->grilleRapport, ui_->rangeeCommandes, horloge, messages,
                           [this] { return ui_->titre->text(); });
}

void TEtatP::Graphique()
{
    const Periode& p = ui_->Navigation->Courante();
    TGraphique graphique(messages_, this);
    graphique.BarresEtat(ui_->titre->text(), BarresEtat(CalculeEtat(store_, postesCopie_, previsionsCopie_,
                                                                    p.Annee(), p.NumeroMois())));
    graphique.exec();
}

TEtatP::~TEtatP() = default;

void TEtatP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per opening rather than at each activation, so that the error box of a bad planned
    // amount does not bring itself back.
    postes_.Cpt(postesCopie_);
    tableau_.GetPrevi(previsionsCopie_);
    ui_->boutonFermer->setFocus();
    Calcule();
}

void TEtatP::done(int resultat)
{
    postesCopie_.clear();
    postesCopie_.shrink_to_fit();
    previsionsCopie_.clear();
    previsionsCopie_.shrink_to_fit();
    QDialog::done(resultat);
}

void TEtatP::Calcule()
{
    const Periode& p = ui_->Navigation->Courante();
    QTableWidget* grille = ui_->grilleRapport;
    ui_->titre->setText(VersQ(p.Intitule()));

    const Etat etat = CalculeEtat(store_, postesCopie_, previsionsCopie_, p.Annee(), p.NumeroMois());
    const int rangees = static_cast<int>(postesCopie_.size());
    grille->setRowCount(rangees);
    // The cells are rewritten in place, so that the grid keeps its current cell from month to
    // month; rows past a planned amount that does not read stay empty.
    for (int r = 0; r < rangees; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const LigneEtat* l = i < etat.lignes.size() ? &etat.lignes[i] : nullptr;
        const std::string* textes[] = {l ? &l->poste : nullptr, l ? &l->prevu : nullptr,
                                       l ? &l->realise : nullptr};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* cellule = grille->item(r, c);
            if (!cellule) {
                cellule = new QTableWidgetItem;
                if (c > 0)
                    cellule->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grille->setItem(r, c, cellule);
            }
            cellule->setText(textes[c] ? VersQ(*textes[c]) : QString());
        }
    }
    if (etat.erreur)
        messages_.Erreur(VersQ(*etat.erreur));
}
