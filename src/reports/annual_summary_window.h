#pragma once

#include "reports/period_report_window.h"

#include <memory>
#include <string>
#include <vector>

class Ecritures;
class Horloge;
class Postes;
namespace Ui {
class TBilan;
}

// "Bilan annuel": the year's totals per category over every account (or this account, or the
// chosen ones), browsed year by year.
// It reads the ledger store in place: nothing changes it while this modal window is open.
class TBilan : public FenetreRapportPeriode
{
    Q_OBJECT
public:
    TBilan(const Ecritures& store, const Postes& postes, const Horloge& horloge, QWidget* parent = nullptr);
    ~TBilan() override;

    // The year's chart per category; `parMois`: the twelve months instead.
    void Graphique(bool parMois);
    void Graphique() override { Graphique(false); }
    // Fills the title and the grid for the year shown.
    void Calcule() override;

protected:
    std::vector<std::string> PartiesNom() const override;
    std::string NomChoix() const override { return "BILAN"; }

public:
    // Its category's entries over the year in the accounts counted, the name's letter case kept; the
    // total's: all of them.
    std::optional<DetailRapport> DetailDe(std::size_t rangee) const override;

protected:
    // Each opening takes the categories afresh and computes; the year is the one last shown.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    const Ecritures& store_;
    const Postes& postes_;
    std::unique_ptr<Ui::TBilan> ui_;
    std::vector<std::string> copiePostes_;
};
