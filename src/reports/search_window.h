#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reports/search.h"

class Ecritures;
class Horloge;
class Messages;
class ModeleGrille;
class Postes;
namespace Ui {
class TRechercher;
}

// "Rechercher": the entries of every account by dates, category and amounts, one line each.
// It reads the ledger store in place: nothing changes it while this modal window is open.
class TRechercher : public QDialog
{
    Q_OBJECT
public:
    TRechercher(const Ecritures& store, const Postes& postes, Messages& messages, const Horloge& horloge,
                QWidget* parent = nullptr);
    ~TRechercher() override;

    // Blank criteria take their defaults, written into their fields; the list is emptied, then
    // filled with the entries found. A bound that does not read stops the search with its
    // message; a stored amount that does not read leaves its entry out, with one message after.
    void rechercherClicked();

    // The account names that name the results' account codes, at each opening.
    void SetComptes(std::vector<std::string> noms);
    // A result chosen by a double-click or Enter: its account, year and month, and what tells
    // its entry from the others of the month. The window closes first.
    struct Choix
    {
        std::string compte;
        int annee = 0, mois = 0;
        EcritureTrouvee ecriture;
    };
    void SurChoix(std::function<void(const Choix&)> faire) { surChoix_ = std::move(faire); }
    // Opens the result on row `rangee` of the list as it is sorted.
    void OuvreResultat(int rangee);
    // At the next opening, the entries behind a report's figure rather than the usual start:
    // its dates and category in the fields, its results listed (its accounts only, negative
    // amounts too). "Rechercher" then searches the fields as usual.
    void PrepareDetail(const DetailRapport& detail) { detail_ = detail; }

protected:
    // Each opening (not the return from a message box): the categories afresh with
    // "Tous les postes" chosen, the last date set to today, the focus in the first date.
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void MontreTotaux();
    // The results shown, in store order.
    void Montre(ResultatsRecherche resultats);

    const Ecritures& store_;
    const Postes& postes_;
    Messages& messages_;
    const Horloge& horloge_;
    std::unique_ptr<Ui::TRechercher> ui_;
    // The results, read in place from the store, in the order of the column sorted on.
    TableResultats table_;
    ResultatsRecherche resultats_;
    std::vector<std::size_t> ordre_;
    ModeleGrille* modele_;
    std::function<void(const Choix&)> surChoix_;
    std::optional<DetailRapport> detail_;
    void MontreDetail(const DetailRapport& detail);
};
