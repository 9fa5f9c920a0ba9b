#pragma once

#include "reports/category_months.h"
#include "reports/report_choices.h"

#include <QDialog>
#include <functional>
#include <optional>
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
class QModelIndex;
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

    // The accounts to choose from (names), at each opening: those ticked before stay so, every
    // one the first time (or those of the choice kept).
    void SetComptes(const std::vector<std::string>& noms);
    // Keeps the months, the accounts and the chart's choices in `choix` at each closing, and
    // takes back those kept.
    void Retient(ChoixRapports& choix);
    static constexpr const char* NomChoix = "DEPENSES PAR POSTE";
    // The table for the months and accounts chosen.
    void Calcule();
    const DepensesParPoste& Depenses() const { return depenses_; }
    // The categories' lines over the months.
    void Graphique();
    // A double-click or Enter on a cell asks for the entries behind its figure, handed to
    // `faire` (the search opened on them).
    void SurDetail(std::function<void(const DetailRapport&)> faire) { surDetail_ = std::move(faire); }

private:
    std::vector<std::string> ComptesChoisis() const;
    // As the search takes them: none for every account.
    std::vector<std::string> ComptesDetail() const;
    QString TextePeriode() const;
    void NoteChoix();
    void hideEvent(QHideEvent* e) override;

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
    std::function<void(const DetailRapport&)> surDetail_;
    void DemandeDetail(const QModelIndex& cellule);
    ChoixRapports* retenus_ = nullptr;
    // The accounts to tick at the next SetComptes; none: keep the ticks as they stand.
    std::optional<std::vector<std::string>> aCocher_;
    bool premiere_ = true;
    std::vector<std::string> choixGraphique_;
};
