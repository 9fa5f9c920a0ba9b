#include "forecast/forecast_report_window.h"

#include "charts/chart_window.h"
#include "common/date.h"
#include "forecast/comparison.h"
#include "forecast/forecast_list.h"
#include "forecast/forecast_series.h"
#include "ledger/store.h"
#include "reports/navigation_window.h"
#include "tables/categories.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"
#include "ui_forecast_report_window.h"

#include <QHeaderView>
#include <QTableView>

TEtatP::TEtatP(Messages& messages, const Horloge& horloge, const Ecritures& store, const Postes& postes,
               const Previsions& previsions, QWidget* parent)
    : FenetreRapportPeriode(horloge, parent), store_(store), postes_(postes), previsions_(previsions),
      ui_(std::make_unique<Ui::TEtatP>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    ui_->grilleRapport->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The Page keys page from the grid and the month buttons, not from "Fermer".
    Installe({ui_->titre, ui_->Navigation, ui_->grilleRapport, ui_->rangeeCommandes, ui_->boutonGraphique,
              ui_->boutonFermer, ui_->panneauMois},
             {QStringLiteral("Poste"), QStringLiteral("Prévu"), QStringLiteral("Réalisé")},
             TNavigation::Pas::Mois, {ui_->grilleRapport, ui_->panneauMois});
    // A row per category, so that the grid keeps its current cell from month to month.
    // Then the totals of spending and of income.
    Modele()->Presente([this] { return rangees_ + totaux_.size(); },
                       [this](std::size_t r, int c) -> std::string_view {
                           if (r >= rangees_)
                               return r - rangees_ < totaux_.size()
                                          ? std::string_view(
                                                totaux_[r - rangees_][static_cast<std::size_t>(c)])
                                          : std::string_view();
                           if (r >= etat_.lignes.size())
                               return {};
                           const LigneEtat& l = etat_.lignes[r];
                           return c == 0 ? l.poste : c == 1 ? l.prevu : l.realise;
                       });
    AjouteCommandes(messages);
}

void TEtatP::Graphique()
{
    const Periode& p = Courante();
    TGraphique graphique(*messages_, this);
    graphique.BarresEtat(
        Titre(), BarresEtat(CalculeEtat(store_, postesCopie_, previsionsCopie_, p.Annee(), p.NumeroMois())));
    graphique.exec();
}

TEtatP::~TEtatP() = default;

std::optional<DetailRapport> TEtatP::DetailDe(std::size_t rangee) const
{
    if (rangee >= etat_.lignes.size())
        return std::nullopt;
    return DetailRapport{{}, etat_.lignes[rangee].poste, Courante(), 1, true};
}

std::vector<std::string> TEtatP::PartiesNom() const
{
    return {"Pr\xE9visions", Courante().TexteAnnee() + "-" + Courante().TexteMois()};
}

std::vector<std::vector<std::string>> TEtatP::RangeesTotaux() const
{
    return ::RangeesTotaux(etat_);
}

void TEtatP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per opening rather than at each activation, so that the error box of a bad planned
    // amount does not bring itself back.
    postesCopie_ = postes_.Noms();
    previsions_.GetPrevi(previsionsCopie_);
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
    const Periode& p = Courante();
    ui_->titre->setText(VersQ(p.Intitule()));
    etat_ = CalculeEtat(store_, postesCopie_, previsionsCopie_, p.Annee(), p.NumeroMois());
    rangees_ = postesCopie_.size();
    totaux_ = ::RangeesTotaux(etat_);
    Modele()->Rafraichit();
    if (etat_.erreur)
        messages_->Erreur(VersQ(*etat_.erreur));
}
