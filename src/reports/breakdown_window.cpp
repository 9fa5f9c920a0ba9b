#include "reports/breakdown_window.h"

#include "ui_breakdown_window.h"

#include "charts/chart_window.h"
#include "charts/series.h"
#include "common/date.h"
#include "reports/breakdown.h"
#include "reports/report_grid_window.h"
#include "tables/categories_window.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/table_commands.h"
#include "ui/text.h"

TRepartition::TRepartition(const Ecritures& store, const TPostes& postes, const Horloge& horloge,
                           QWidget* parent)
    : QDialog(parent), store_(store), postes_(postes), horloge_(horloge),
      ui_(std::make_unique<Ui::TRepartition>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    modele_ = new ModeleRapport(
        {QStringLiteral("Poste"), QStringLiteral("Dépenses"), QStringLiteral("Recettes")}, this);
    PrepareGrille(ui_->grilleRapport, modele_, {233, 124, 117});
    // The names take what the window gives beyond its design width; the figures keep theirs.
    EtireColonne(ui_->grilleRapport, 0);

    const Date aujourdhui = horloge.Aujourdhui();
    ui_->Navigation->SetPas(TNavigation::Pas::Mois);
    ui_->Navigation->SetPeriode(Periode(aujourdhui.annee, aujourdhui.mois));
    ui_->Navigation->AjouteBoutonsMois(ui_->panneauMois);
    ui_->Navigation->FiltreTouches(this);
    connect(ui_->Navigation, &TNavigation::periodeChangee, this, &TRepartition::Calcule);
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->boutonGraphique, &QPushButton::clicked, this, &TRepartition::Graphique);
}

void TRepartition::AjouteCommandes(Messages& messages)
{
    messages_ = &messages;
    AjouteCommandesTableau(this, ui_->grilleRapport, ui_->rangeeCommandes, horloge_, messages,
                           [this] { return ui_->titre->text(); });
}

void TRepartition::Graphique()
{
    if (!messages_)
        return;
    TGraphique graphique(*messages_, this);
    graphique.BarresPostes(ui_->titre->text(),
                           BarresRepartition(store_, copiePostes_, compte_, ui_->Navigation->Courante()));
    graphique.exec();
}

TRepartition::~TRepartition() = default;

void TRepartition::Calcule()
{
    const Periode& periode = ui_->Navigation->Courante();
    ui_->titre->setText(VersQ(TitreRepartition(compte_, periode)));
    modele_->Remplit(Repartition(store_, copiePostes_, compte_, periode));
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
