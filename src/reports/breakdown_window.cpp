#include "reports/breakdown_window.h"

#include "ui_breakdown_window.h"

#include "charts/chart_window.h"
#include "charts/series.h"
#include "common/date.h"
#include "reports/breakdown.h"
#include "tables/categories_window.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/text.h"

TRepartition::TRepartition(const Ecritures& store, const TPostes& postes, const Horloge& horloge,
                           QWidget* parent)
    : FenetreRapportPeriode(horloge, parent), store_(store), postes_(postes),
      ui_(std::make_unique<Ui::TRepartition>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    setFixedSize(size());
    Installe({ui_->Panel1, ui_->Navigation, ui_->StringGrid1, ui_->rangeeCommandes, ui_->boutonGraphique,
              ui_->Button1, ui_->Panel2},
             {QStringLiteral("Poste"), QStringLiteral("Dépenses"), QStringLiteral("Recettes")},
             TNavigation::Pas::Mois, {this});
    PrepareGrille(ui_->StringGrid1);
}

void TRepartition::Graphique()
{
    if (!messages_)
        return;
    TGraphique graphique(*messages_, this);
    graphique.BarresPostes(Titre(), BarresRepartition(store_, copiePostes_, compte_, Courante()));
    graphique.exec();
}

TRepartition::~TRepartition() = default;

void TRepartition::Calcule()
{
    const Periode& periode = Courante();
    Montre(TitreRepartition(compte_, periode), Repartition(store_, copiePostes_, compte_, periode));
}

void TRepartition::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    postes_.Cpt(copiePostes_);
    Calcule();
}

void TRepartition::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    copiePostes_.clear();
}
