#pragma once

#include "reports/category_months.h"

#include <QDialog>
#include <string>
#include <vector>

class Ecritures;
class Horloge;
class Messages;
class ModeleGrille;
class Postes;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;

// "Dépenses par poste": each category's spending month by month over the months chosen, in
// the accounts ticked, with each category's, each month's and the whole total; as lines on a
// chart, printed, saved as PDF or CSV like the other reports. It changes no data.
class TDepensesParPoste : public QDialog
{
    Q_OBJECT
public:
    TDepensesParPoste(const Ecritures& store, const Postes& postes, Messages& messages,
                      const Horloge& horloge, QWidget* parent = nullptr);
    ~TDepensesParPoste() override;

    // The accounts to choose from (names), every one ticked, at each opening.
    void SetComptes(const std::vector<std::string>& noms);
    // The table for the months and accounts chosen.
    void Calcule();
    const DepensesParPoste& Depenses() const { return depenses_; }
    // The categories' lines over the months.
    void Graphique();

private:
    std::vector<std::string> ComptesChoisis() const;
    QString TextePeriode() const;

    const Ecritures& store_;
    const Postes& postes_;
    Messages& messages_;
    QSpinBox* mois_;
    QSpinBox* annee_;
    QSpinBox* nombre_;
    QListWidget* comptes_;
    QLabel* titre_;
    QTableView* grille_;
    ModeleGrille* modele_ = nullptr;
    DepensesParPoste depenses_;
    TableauExport tableau_;
    std::vector<std::vector<std::string>> cellules_;
};
