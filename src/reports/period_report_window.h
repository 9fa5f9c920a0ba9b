#pragma once

#include "reports/category_totals.h"
#include "reports/navigation_window.h"
#include "reports/report_choices.h"
#include "reports/report_rows.h"
#include "reports/search.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ChoixRapports;
class Comptes;
class Horloge;
class Messages;
class TChoixComptes;
class TGraphique;
class ModeleGrille;
class QBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

// What the breakdown, the annual summary and the forecast report share: a title over a grid of
// a category and two figures, browsed by period with the navigation, "Graphique" and the print
// and export commands under the grid, and "Fermer".
class FenetreRapportPeriode : public QDialog
{
    Q_OBJECT
public:
    // The print and export commands, whose errors go to `messages`, as the charts' do.
    void AjouteCommandes(Messages& messages);
    // The period shown.
    const Periode& Courante() const;
    // Fills the title and the grid for the period shown.
    virtual void Calcule() = 0;
    // A double-click or Enter on a row asks for the entries behind it, handed to `faire` (the
    // search opened on them).
    void SurDetail(std::function<void(const DetailRapport&)> faire) { surDetail_ = std::move(faire); }
    // The entries behind row `rangee`, or nothing for a row without them.
    virtual std::optional<DetailRapport> DetailDe(std::size_t rangee) const = 0;
    // The account of "Ce compte": the frame's.
    void SetCompte(const std::string& nom) { compte_ = nom; }
    // Keeps the report's choices in `choix` under NomChoix() (each time it closes or its
    // chart does), and takes back those kept: the period, the chart's choices, and the
    // accounts, chosen among those of `comptes`, where the report offers their choice.
    void Retient(ChoixRapports& choix, const Comptes& comptes);

protected:
    FenetreRapportPeriode(const Horloge& horloge, QWidget* parent);

    struct Controles
    {
        QLabel* titre;
        TNavigation* navigation;
        QTableView* grille;
        QBoxLayout* commandes;
        QPushButton* graphique;
        QPushButton* fermer;
        // The month buttons' panel; none for a report by year.
        QWidget* boutonsMois = nullptr;
    };
    // Once the form is built: the grid with its headers shows Rangees(), the navigation starts
    // at today's period and pages where the focus is in `pages` (after the navigation's
    // buttons are placed); "Graphique" calls Graphique().
    void Installe(const Controles& controles, const QStringList& entetes, TNavigation::Pas pas,
                  std::initializer_list<QWidget*> pages);
    virtual void Graphique() = 0;
    // The rows printed under the table; none: the sums of its figures.
    virtual std::vector<std::vector<std::string>> RangeesTotaux() const { return {}; }
    // What its saved files are named after (NomFichierRapport): the report, and what it shows.
    virtual std::vector<std::string> PartiesNom() const = 0;

    // A new title and rows, none left from before; the last `totaux` of them are the total
    // lines, printed as such.
    void Montre(const std::string& titre, std::vector<RangeeRapport> rangees, std::size_t totaux = 0);
    // How many of the grid's last rows are total lines.
    virtual std::size_t NombreTotaux() const { return totaux_; }
    QString Titre() const;
    // The report's name in the choices' file; none: its choices are not kept.
    virtual std::string NomChoix() const { return {}; }
    // Puts the choice of accounts in the commands' row, after the window's own buttons, and its
    // list of accounts at the left of the grid, in its row; `parDefaut` is the report's own
    // rule, while nothing else is chosen. Call it once, from the constructor, after Installe.
    void AjouteChoixComptes(QBoxLayout* grille, ChoixRapport::Portee parDefaut);
    ChoixRapport::Portee PorteeComptes() const;
    // The accounts counted, as a filter; as the search takes them (none: every account); as
    // the title names them ("Banque", "Tous les comptes", "Banque, Livret", "Aucun compte").
    FiltreComptes Filtre() const;
    std::vector<std::string> ComptesDetail() const;
    std::string NomComptes() const;
    const std::string& Compte() const { return compte_; }
    // Shows the chart drawn in `graphique` with the choices kept, then keeps the user's.
    void MontreGraphique(TGraphique& graphique);
    // The accounts' list afresh at each opening; the choices kept at each closing.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    ModeleGrille* Modele() const { return modele_; }
    QTableView* Grille() const { return c_.grille; }
    // Null until AjouteCommandes.
    Messages* messages_ = nullptr;

private:
    const Horloge& horloge_;
    Controles c_{};
    ModeleGrille* modele_ = nullptr;
    std::vector<RangeeRapport> rangees_;
    std::size_t totaux_ = 0;
    std::function<void(const DetailRapport&)> surDetail_;
    std::string compte_;
    TChoixComptes* choixComptes_ = nullptr;
    ChoixRapport::Portee parDefaut_ = ChoixRapport::Portee::CeCompte;
    ChoixRapports* retenus_ = nullptr;
    const Comptes* comptes_ = nullptr;
    std::vector<std::string> choixGraphique_;
    void NoteChoix();
    void DemandeDetail(int rangee);
};
