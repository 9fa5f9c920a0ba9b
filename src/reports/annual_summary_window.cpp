#include "reports/annual_summary_window.h"

#include "ui_annual_summary_window.h"

#include "charts/chart_window.h"
#include "charts/series.h"
#include "common/date.h"
#include "reports/annual_summary.h"
#include "reports/report_grid_window.h"
#include "tables/categories_window.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/table_commands.h"
#include "ui/text.h"

TBilan::TBilan(const Ecritures& store, const TPostes& postes, const Horloge& horloge, QWidget* parent)
    : QDialog(parent), store_(store), postes_(postes), horloge_(horloge), ui_(std::make_unique<Ui::TBilan>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    modele_ = new ModeleRapport(
        {QStringLiteral("Poste"), QStringLiteral("Dépenses"), QStringLiteral("Recettes")}, this);
    PrepareGrille(ui_->grilleRapport, modele_, {233, 124, 117});
    // The names take what the window gives beyond its design width; the figures keep theirs.
    EtireColonne(ui_->grilleRapport, 0);

    const Date aujourdhui = horloge.Aujourdhui();
    ui_->Navigation->SetPas(TNavigation::Pas::Annee);
    ui_->Navigation->SetPeriode(Periode(aujourdhui.annee, aujourdhui.mois));
    ui_->Navigation->FiltreTouches(this);
    connect(ui_->Navigation, &TNavigation::periodeChangee, this, &TBilan::Calcule);
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->boutonGraphique, &QPushButton::clicked, this, [this] { Graphique(false); });
    connect(ui_->boutonParMois, &QPushButton::clicked, this, [this] { Graphique(true); });
}

void TBilan::AjouteCommandes(Messages& messages)
{
    messages_ = &messages;
    AjouteCommandesTableau(this, ui_->grilleRapport, ui_->rangeeCommandes, horloge_, messages,
                           [this] { return ui_->titre->text(); });
}

void TBilan::Graphique(bool parMois)
{
    if (!messages_)
        return;
    const int annee = ui_->Navigation->Courante().Annee();
    TGraphique graphique(*messages_, this);
    if (parMois)
        graphique.BarresMois(ui_->titre->text() + QStringLiteral(" par mois"),
                             BilanParMois(store_, copiePostes_, annee));
    else
        graphique.BarresPostes(ui_->titre->text(), BarresBilan(store_, copiePostes_, annee));
    graphique.exec();
}

TBilan::~TBilan() = default;

void TBilan::Calcule()
{
    const int annee = ui_->Navigation->Courante().Annee();
    ui_->titre->setText(VersQ(TitreBilan(annee)));
    modele_->Remplit(Bilan(store_, copiePostes_, annee));
}

void TBilan::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    postes_.Cpt(copiePostes_);
    Calcule();
}

void TBilan::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    copiePostes_.clear();
}
