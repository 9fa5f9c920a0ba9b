#include "reports/annual_summary_window.h"
#include "reports/chart_series.h"

#include "ui_annual_summary_window.h"

#include "charts/chart_window.h"
#include "common/date.h"
#include "reports/annual_summary.h"
#include "tables/categories.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/qt_text.h"

TBilan::TBilan(const Ecritures& store, const Postes& postes, const Horloge& horloge, QWidget* parent)
    : FenetreRapportPeriode(horloge, parent), store_(store), postes_(postes),
      ui_(std::make_unique<Ui::TBilan>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    PrepareGrille(ui_->grilleRapport);
    Installe({ui_->titre, ui_->Navigation, ui_->grilleRapport, ui_->rangeeCommandes, ui_->boutonGraphique,
              ui_->boutonFermer},
             {QStringLiteral("Poste"), QStringLiteral("Dépenses"), QStringLiteral("Recettes")},
             TNavigation::Pas::Annee, {this});
    AjouteChoixComptes(ui_->rangeeGrille, ChoixRapport::Portee::Tous);
    connect(ui_->boutonParMois, &QPushButton::clicked, this, [this] { Graphique(true); });
}

void TBilan::Graphique(bool parMois)
{
    if (!messages_)
        return;
    const int annee = Courante().Annee();
    TGraphique graphique(*messages_, this);
    if (parMois)
        graphique.BarresMois(Titre() + QStringLiteral(" par mois"),
                             BilanParMois(store_, copiePostes_, annee, Filtre()));
    else
        graphique.BarresPostes(Titre(), BarresBilan(store_, copiePostes_, annee, Filtre()),
                               QStringLiteral("cette année"));
    MontreGraphique(graphique);
}

TBilan::~TBilan() = default;

std::optional<DetailRapport> TBilan::DetailDe(std::size_t rangee) const
{
    if (rangee > copiePostes_.size())
        return std::nullopt;
    return DetailRapport{ComptesDetail(),
                         rangee < copiePostes_.size() ? copiePostes_[rangee] : std::string(TousLesPostes),
                         Periode(Courante().Annee(), 1), 12, false};
}

std::vector<std::string> TBilan::PartiesNom() const
{
    if (PorteeComptes() == ChoixRapport::Portee::Tous)
        return {"Bilan", Courante().TexteAnnee()};
    return {"Bilan", NomComptes(), Courante().TexteAnnee()};
}

void TBilan::Calcule()
{
    const int annee = Courante().Annee();
    const TotauxPostes totaux = TotauxBilan(store_, copiePostes_, annee, Filtre());
    std::vector<RangeeRapport> rangees = RangeesBilan(totaux, copiePostes_);
    rangees.push_back(totaux.LigneTotal(21, 21));
    // The reference's title while every account counts.
    Montre(PorteeComptes() == ChoixRapport::Portee::Tous ? TitreBilan(annee)
                                                         : TitreBilan(annee, NomComptes()),
           std::move(rangees), 1);
}

void TBilan::showEvent(QShowEvent* e)
{
    FenetreRapportPeriode::showEvent(e);
    copiePostes_ = postes_.Noms();
    Calcule();
}

void TBilan::hideEvent(QHideEvent* e)
{
    FenetreRapportPeriode::hideEvent(e);
    copiePostes_.clear();
}
