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
class TRepartition;
}

// "Répartition par postes": one account's month per category, browsed month by month. It
// reads the ledger store in place: nothing changes it while this modal window is open.
class TRepartition : public QDialog
{
    Q_OBJECT
public:
    TRepartition(const Ecritures& store, const TPostes& postes, const Horloge& horloge,
                 QWidget* parent = nullptr);
    ~TRepartition() override;

    // The account whose rows are counted, from the frame's selector.
    void SetCompte(const std::string& nom) { compte_ = nom; }
    // The print and export commands and the chart, whose errors go to `messages`.
    void AjouteCommandes(Messages& messages);
    // The month's chart, largest spending first.
    void Graphique();
    // Fills the title and the grid for the month shown.
    void Calcule();

protected:
    // Each opening takes the categories afresh and computes; the month is the one last shown.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    const Ecritures& store_;
    const TPostes& postes_;
    const Horloge& horloge_;
    Messages* messages_ = nullptr;
    std::unique_ptr<Ui::TRepartition> ui_;
    ModeleRapport* modele_;
    std::string compte_;
    std::vector<std::string> copiePostes_;
};
