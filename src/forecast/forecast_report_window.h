#pragma once

#include "forecast/comparison.h"
#include "reports/period_report_window.h"

#include <memory>
#include <string>
#include <vector>

class Ecritures;
class Horloge;
class Messages;
class Postes;
class Previsions;
namespace Ui {
class TEtatP;
}

// "Etat des prévisions": for one month, each category's planned amount beside what every
// account booked under it. It changes no data.
class TEtatP : public FenetreRapportPeriode
{
    Q_OBJECT
public:
    TEtatP(Messages& messages, const Horloge& horloge, const Ecritures& store, const Postes& postes,
           const Previsions& previsions, QWidget* parent = nullptr);
    ~TEtatP() override;

    // The title and the grid for the month shown; a planned amount that does not read stops
    // it there, with the message.
    void Calcule() override;
    void done(int resultat) override;
    // Planned against actual as bars, the overspent categories marked.
    void Graphique() override;

protected:
    void showEvent(QShowEvent* e) override;
    // Spending and income apart, in the columns' whole numbers.
    std::vector<std::vector<std::string>> RangeesTotaux() const override;
    std::vector<std::string> PartiesNom() const override;
    std::size_t NombreTotaux() const override { return totaux_.size(); }

public:
    // Its category's entries in the month, in every account.
    std::optional<DetailRapport> DetailDe(std::size_t rangee) const override;

protected:
private:
    const Ecritures& store_;
    const Postes& postes_;
    const Previsions& previsions_;
    std::unique_ptr<Ui::TEtatP> ui_;
    // Taken at each opening, released at closing. The store is read in place: it cannot change
    // while this modal window is open.
    std::vector<std::string> postesCopie_;
    std::vector<std::string> previsionsCopie_;
    // The month shown, kept after closing: one row per category, empty past a planned amount
    // that does not read.
    Etat etat_;
    std::size_t rangees_ = 0;
    std::vector<std::vector<std::string>> totaux_;
};
