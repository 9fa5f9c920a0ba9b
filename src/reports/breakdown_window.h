#pragma once

#include "reports/period_report_window.h"

#include <memory>
#include <string>
#include <vector>

class Ecritures;
class Horloge;
class Postes;
namespace Ui {
class TRepartition;
}

// "Répartition par postes": one account's month per category, browsed month by month; or
// every account's, or the chosen accounts'. It reads the ledger store in place: nothing
// changes it while this modal window is open.
class TRepartition : public FenetreRapportPeriode
{
    Q_OBJECT
public:
    TRepartition(const Ecritures& store, const Postes& postes, const Horloge& horloge,
                 QWidget* parent = nullptr);
    ~TRepartition() override;

    // The month's chart, largest spending first.
    void Graphique() override;
    // Fills the title and the grid for the month shown.
    void Calcule() override;

protected:
    std::vector<std::string> PartiesNom() const override;
    std::string NomChoix() const override { return "REPARTITION"; }

public:
    // Its category's entries in the account and the month; the total's: all of them.
    std::optional<DetailRapport> DetailDe(std::size_t rangee) const override;

protected:
    // Each opening takes the categories afresh and computes; the month is the one last shown.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    const Ecritures& store_;
    const Postes& postes_;
    std::unique_ptr<Ui::TRepartition> ui_;
    std::vector<std::string> copiePostes_;
    // The month's totals in the accounts chosen; "Ce compte" by the frame's account's rule.
    TotauxPostes Totaux() const;
};
