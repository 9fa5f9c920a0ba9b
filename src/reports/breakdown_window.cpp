#include "reports/breakdown_window.h"
#include "reports/chart_series.h"

#include "ui_breakdown_window.h"

#include "charts/chart_window.h"
#include "common/date.h"
#include "reports/breakdown.h"
#include "tables/categories.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/qt_text.h"

TRepartition::TRepartition(const Ecritures& store, const Postes& postes, const Horloge& horloge,
                           QWidget* parent)
    : FenetreRapportPeriode(horloge, parent), store_(store), postes_(postes),
      ui_(std::make_unique<Ui::TRepartition>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    PrepareGrille(ui_->grilleRapport);
    Installe({ui_->titre, ui_->Navigation, ui_->grilleRapport, ui_->rangeeCommandes, ui_->boutonGraphique,
              ui_->boutonFermer, ui_->panneauMois},
             {QStringLiteral("Poste"), QStringLiteral("Dépenses"), QStringLiteral("Recettes")},
             TNavigation::Pas::Mois, {this});
    AjouteChoixComptes(ui_->rangeeGrille, ChoixRapport::Portee::CeCompte);
}

TotauxPostes TRepartition::Totaux() const
{
    if (PorteeComptes() == ChoixRapport::Portee::CeCompte)
        return TotauxRepartition(store_, copiePostes_, Compte(), Courante());
    return TotauxRepartition(store_, copiePostes_, Filtre(), Courante());
}

void TRepartition::Graphique()
{
    if (!messages_)
        return;
    TGraphique graphique(*messages_, this);
    graphique.BarresPostes(Titre(), BarresDesTotaux(Totaux(), copiePostes_));
    MontreGraphique(graphique);
}

TRepartition::~TRepartition() = default;

std::optional<DetailRapport> TRepartition::DetailDe(std::size_t rangee) const
{
    if (rangee > copiePostes_.size())
        return std::nullopt;
    return DetailRapport{ComptesDetail(),
                         rangee < copiePostes_.size() ? copiePostes_[rangee] : std::string(TousLesPostes),
                         Courante(), 1, true};
}

std::vector<std::string> TRepartition::PartiesNom() const
{
    return {"R\xE9partition", NomComptes(), Courante().TexteAnnee() + "-" + Courante().TexteMois()};
}

void TRepartition::Calcule()
{
    const Periode& periode = Courante();
    const TotauxPostes totaux = Totaux();
    std::vector<RangeeRapport> rangees = totaux.Rangees(copiePostes_, 20, 18);
    rangees.push_back(totaux.LigneTotal(20, 18));
    Montre(TitreRepartition(NomComptes(), periode), std::move(rangees), 1);
}

void TRepartition::showEvent(QShowEvent* e)
{
    FenetreRapportPeriode::showEvent(e);
    copiePostes_ = postes_.Noms();
    Calcule();
}

void TRepartition::hideEvent(QHideEvent* e)
{
    FenetreRapportPeriode::hideEvent(e);
    copiePostes_.clear();
}
