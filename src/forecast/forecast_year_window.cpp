#include "forecast/forecast_year_window.h"

#include "charts/chart_window.h"
#include "common/date.h"
#include "forecast/forecast_list.h"
#include "forecast/forecast_series.h"
#include "ledger/store.h"
#include "tables/categories.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

TEtatAnnuel::TEtatAnnuel(Messages& messages, const Horloge& horloge, const Ecritures& store,
                         const Postes& postes, const Previsions& previsions, QWidget* parent)
    : QDialog(parent), messages_(messages), store_(store), postes_(postes), previsions_(previsions)
{
    setObjectName(QStringLiteral("TEtatAnnuel"));
    setWindowTitle(QStringLiteral("Prévisions de l'année"));
    TailleAuPlus(this, QSize(1000, 560));
    auto* colonne = new QVBoxLayout(this);
    auto* choix = new QHBoxLayout;
    auto* legende = new QLabel(QStringLiteral("&Année"), this);
    annee_ = new QSpinBox(this);
    annee_->setObjectName(QStringLiteral("annee"));
    annee_->setRange(1000, 9999);
    annee_->setValue(horloge.Aujourdhui().annee);
    legende->setBuddy(annee_);
    choix->addWidget(legende);
    choix->addWidget(annee_);
    choix->addStretch(1);
    colonne->addLayout(choix);
    grille_ = new QTableView(this);
    grille_->setObjectName(QStringLiteral("grilleRapport"));
    PrepareGrille(grille_);
    colonne->addWidget(grille_, 1);

    auto* commandes = new CommandesTableau(
        this,
        [this] {
            TableauExport t = tableau_;
            t.titre = Vers1252(windowTitle());
            t.periode = std::to_string(etat_.annee);
            t.nomFichier = NomFichierRapport({"Pr\xE9visions", t.periode});
            return t;
        },
        horloge, messages);
    colonne->addLayout(BoutonsRapport(this, commandes, [this] { Graphique(); }));
    connect(annee_, &QSpinBox::valueChanged, this, [this] { Calcule(); });
    SurActivation(grille_, [this](const QModelIndex& i) { DemandeDetail(i); });
}

void TEtatAnnuel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Calcule();
}

void TEtatAnnuel::Calcule()
{
    std::vector<std::string> previsions;
    previsions_.GetPrevi(previsions);
    etat_ = CalculeEtatAnnuel(store_, postes_.Noms(), previsions, annee_->value());
    tableau_ = TableauEtatAnnuel(etat_);
    cellules_ = tableau_.rangees;
    cellules_.insert(cellules_.end(), tableau_.totaux.begin(), tableau_.totaux.end());
    auto* ancien = modele_;
    modele_ = new ModeleGrille(VersQ(tableau_.entetes), this);
    for (int c = 2; c < modele_->columnCount(); ++c)
        modele_->Aligne(c, Qt::AlignRight | Qt::AlignVCenter);
    modele_->PresenteRangees(cellules_);
    PresenteGrille(grille_, modele_);
    grille_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    delete ancien;
    if (etat_.erreur)
        messages_.Erreur(VersQ(*etat_.erreur));
}

void TEtatAnnuel::Graphique()
{
    std::vector<BarreEtat> barres;
    for (const auto& l : etat_.lignes)
        if (l.PrevuAnnee() != 0 || l.RealiseAnnee() != 0)
            barres.push_back({l.poste, static_cast<double>(l.PrevuAnnee()),
                              static_cast<double>(l.RealiseAnnee()), l.Recette()});
    TGraphique graphique(messages_, this);
    graphique.BarresEtat(QStringLiteral("Prévisions de l'année %1").arg(etat_.annee), barres);
    graphique.exec();
}

TEtatAnnuel::~TEtatAnnuel()
{
    // The grid goes before the cells it reads, which the members' end would free first.
    delete grille_;
}

void TEtatAnnuel::DemandeDetail(const QModelIndex& cellule)
{
    if (!surDetail_ || !cellule.isValid())
        return;
    if (const auto detail = DetailEtatAnnuel(etat_, static_cast<std::size_t>(cellule.row()),
                                             static_cast<std::size_t>(cellule.column())))
        surDetail_(*detail);
}
