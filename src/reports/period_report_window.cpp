#include "reports/period_report_window.h"

#include "charts/chart_window.h"
#include "common/date.h"
#include "reports/account_choice_window.h"
#include "tables/accounts.h"
#include "ui/grid.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int LargeursColonnes[] = {233, 124, 117};
}

FenetreRapportPeriode::FenetreRapportPeriode(const Horloge& horloge, QWidget* parent)
    : QDialog(parent), horloge_(horloge)
{}

void FenetreRapportPeriode::Installe(const Controles& controles, const QStringList& entetes,
                                     TNavigation::Pas pas, std::initializer_list<QWidget*> pages)
{
    c_ = controles;
    modele_ = new ModeleGrille(entetes, this);
    // The figures are right-aligned by their leading spaces; their cells keep them flush right
    // whatever the font.
    for (int c = 1; c < modele_->columnCount(); ++c)
        modele_->Aligne(c, Qt::AlignRight | Qt::AlignVCenter);
    modele_->PresenteRangees(rangees_);
    PresenteGrille(c_.grille, modele_);
    int colonne = 0;
    for (int largeur : LargeursColonnes)
        c_.grille->setColumnWidth(colonne++, largeur);
    // The names take what the window gives beyond its design width; the figures keep theirs.
    EtireColonne(c_.grille, 0);

    const Date aujourdhui = horloge_.Aujourdhui();
    c_.navigation->SetPas(pas);
    c_.navigation->SetPeriode(Periode(aujourdhui.annee, aujourdhui.mois));
    if (c_.boutonsMois)
        c_.navigation->AjouteBoutonsMois(c_.boutonsMois);
    for (QWidget* page : pages)
        c_.navigation->FiltreTouches(page);
    connect(c_.navigation, &TNavigation::periodeChangee, this, [this] { Calcule(); });
    connect(c_.fermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(c_.graphique, &QPushButton::clicked, this, [this] { Graphique(); });
    SurActivation(c_.grille, [this](const QModelIndex& i) { DemandeDetail(i.row()); });
}

void FenetreRapportPeriode::AjouteCommandes(Messages& messages)
{
    messages_ = &messages;
    auto* commandes = new CommandesTableau(
        this,
        [this] {
            TableauExport t = TableauDeGrille(c_.grille, windowTitle(), Titre());
            // The grid's total lines go under the table as totals, not among its rows.
            const std::size_t k = std::min(NombreTotaux(), t.rangees.size());
            t.totaux.assign(t.rangees.end() - static_cast<std::ptrdiff_t>(k), t.rangees.end());
            t.rangees.resize(t.rangees.size() - k);
            if (auto propres = RangeesTotaux(); !propres.empty())
                t.totaux = std::move(propres);
            t.nomFichier = NomFichierRapport(PartiesNom());
            return t;
        },
        horloge_, messages);
    if (c_.commandes)
        c_.commandes->addWidget(commandes->Bouton());
}

void FenetreRapportPeriode::DemandeDetail(int rangee)
{
    if (rangee < 0 || !surDetail_)
        return;
    if (const auto detail = DetailDe(static_cast<std::size_t>(rangee)))
        surDetail_(*detail);
}

const Periode& FenetreRapportPeriode::Courante() const
{
    return c_.navigation->Courante();
}

void FenetreRapportPeriode::Montre(const std::string& titre, std::vector<RangeeRapport> rangees,
                                   std::size_t totaux)
{
    c_.titre->setText(VersQ(titre));
    rangees_ = std::move(rangees);
    totaux_ = std::min(totaux, rangees_.size());
    modele_->Recharge();
}

QString FenetreRapportPeriode::Titre() const
{
    return c_.titre->text();
}

void FenetreRapportPeriode::AjouteChoixComptes(QBoxLayout* grille, ChoixRapport::Portee parDefaut)
{
    parDefaut_ = parDefaut;
    choixComptes_ = new TChoixComptes(this);
    choixComptes_->Choisit(parDefaut, {});
    // Before the form's spacer, which keeps the print command on the right.
    c_.commandes->insertWidget(std::max(c_.commandes->count() - 1, 0), choixComptes_);
    grille->insertWidget(0, choixComptes_->Liste());
    connect(choixComptes_, &TChoixComptes::change, this, [this] { Calcule(); });
}

void FenetreRapportPeriode::Retient(ChoixRapports& choix, const Comptes& comptes)
{
    retenus_ = &choix;
    comptes_ = &comptes;
    const std::string nom = NomChoix();
    if (nom.empty())
        return;
    const ChoixRapport& c = choix.De(nom);
    if (c.annee != 0)
        c_.navigation->SetPeriode(Periode(c.annee, c.mois));
    choixGraphique_ = c.graphique;
    if (choixComptes_ && c.portee)
        choixComptes_->Choisit(*c.portee, c.comptes);
}

void FenetreRapportPeriode::NoteChoix()
{
    const std::string nom = NomChoix();
    if (!retenus_ || nom.empty())
        return;
    ChoixRapport c;
    if (choixComptes_) {
        c.portee = choixComptes_->Portee();
        c.comptes = choixComptes_->Choisis();
    }
    c.annee = Courante().Annee();
    c.mois = Courante().NumeroMois();
    c.graphique = choixGraphique_;
    retenus_->Note(nom, c);
}

ChoixRapport::Portee FenetreRapportPeriode::PorteeComptes() const
{
    return choixComptes_ ? choixComptes_->Portee() : parDefaut_;
}

FiltreComptes FenetreRapportPeriode::Filtre() const
{
    switch (PorteeComptes()) {
    case ChoixRapport::Portee::CeCompte:
        return FiltreComptes({compte_});
    case ChoixRapport::Portee::Tous:
        return FiltreComptes::Tous();
    case ChoixRapport::Portee::Choisis:
        break;
    }
    return FiltreComptes(choixComptes_->Choisis());
}

std::vector<std::string> FenetreRapportPeriode::ComptesDetail() const
{
    switch (PorteeComptes()) {
    case ChoixRapport::Portee::CeCompte:
        return {compte_};
    case ChoixRapport::Portee::Tous:
        return {};
    case ChoixRapport::Portee::Choisis:
        break;
    }
    return choixComptes_->Choisis();
}

std::string FenetreRapportPeriode::NomComptes() const
{
    switch (PorteeComptes()) {
    case ChoixRapport::Portee::CeCompte:
        return compte_;
    case ChoixRapport::Portee::Tous:
        return "Tous les comptes";
    case ChoixRapport::Portee::Choisis:
        break;
    }
    std::string noms;
    for (const auto& n : choixComptes_->Choisis())
        noms += (noms.empty() ? "" : ", ") + n;
    return noms.empty() ? "Aucun compte" : noms;
}

void FenetreRapportPeriode::MontreGraphique(TGraphique& graphique)
{
    graphique.Applique(choixGraphique_);
    graphique.exec();
    choixGraphique_ = graphique.Choix();
    NoteChoix();
}

void FenetreRapportPeriode::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (choixComptes_ && comptes_)
        choixComptes_->SetComptes(comptes_->Noms());
}

void FenetreRapportPeriode::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    NoteChoix();
}
