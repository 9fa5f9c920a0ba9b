#pragma once

#include "forecast/comparison.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class Ecritures;
class Horloge;
class Messages;
class ModeleGrille;
class Postes;
class Previsions;
class QSpinBox;
class QModelIndex;
class QTableView;

// "Prévisions de l'année": for each category, the twelve months' planned and actual amounts of
// a year side by side, the year's sums and the difference, the totals of spending and income
// apart; a chart of the year's planned and actual; print, PDF and CSV. It changes no data.
class TEtatAnnuel : public QDialog
{
    Q_OBJECT
public:
    TEtatAnnuel(Messages& messages, const Horloge& horloge, const Ecritures& store, const Postes& postes,
                const Previsions& previsions, QWidget* parent = nullptr);
    ~TEtatAnnuel() override;

    // The table for the year chosen, from the categories and the forecasts as they stand; a
    // planned amount that does not read stops it there, with the message.
    void Calcule();
    const EtatAnnuel& Etat() const { return etat_; }
    // The year's planned and actual per category as bars, with the month report's marks.
    void Graphique();
    // A double-click or Enter on a cell asks for the entries behind its figure, handed to
    // `faire` (the search opened on them).
    void SurDetail(std::function<void(const DetailRapport&)> faire) { surDetail_ = std::move(faire); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    Messages& messages_;
    const Ecritures& store_;
    const Postes& postes_;
    const Previsions& previsions_;
    QSpinBox* annee_;
    QTableView* grille_;
    ModeleGrille* modele_ = nullptr;
    EtatAnnuel etat_;
    TableauExport tableau_;
    std::vector<std::vector<std::string>> cellules_;
    std::function<void(const DetailRapport&)> surDetail_;
    void DemandeDetail(const QModelIndex& cellule);
};
