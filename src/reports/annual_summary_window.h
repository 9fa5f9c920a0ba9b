#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class Ecritures;
class Horloge;
class Messages;
class ModeleRapport;
class TPostes;
namespace Ui {
class TBilan;
}

// "Bilan annuel": the year's totals per category over every account, browsed year by year.
// It reads the ledger store in place: nothing changes it while this modal window is open.
class TBilan : public QDialog
{
    Q_OBJECT
public:
    TBilan(const Ecritures& store, const TPostes& postes, const Horloge& horloge, QWidget* parent = nullptr);
    ~TBilan() override;

    // Fills the title and the grid for the year shown.
    // The print and export commands and the charts, whose errors go to `messages`.
    void AjouteCommandes(Messages& messages);
    // The year's chart per category; `parMois`: the twelve months instead.
    void Graphique(bool parMois);
    void Calcule();

protected:
    // Each opening takes the categories afresh and computes; the year is the one last shown.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    const Ecritures& store_;
    const TPostes& postes_;
    const Horloge& horloge_;
    Messages* messages_ = nullptr;
    std::unique_ptr<Ui::TBilan> ui_;
    ModeleRapport* modele_;
    std::vector<std::string> copiePostes_;
};
