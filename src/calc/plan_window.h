#pragma once

#include "calc/table.h"
#include "common/date.h"
#include "ui/messages.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class ModeleGrille;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

// What the loan and savings windows share: the fields' key filter, Enter computing, the grid
// and the way a calculation's answer is shown.
class FenetreCalcul : public QDialog
{
    Q_OBJECT
public:
    FenetreCalcul(Messages& messages, const Horloge& horloge, QWidget* parent);

    // "Calculer".
    void calculerClicked();
    // Empties every row of the grid.
    void Raz();

protected:
    struct Controles
    {
        // The amount borrowed, or the first deposit.
        QLineEdit* capital;
        QLineEdit* taux;
        QSpinBox* duree;
        QLineEdit* mensualite;
        QTableView* tableau;
        QPushButton* calculer;
        QPushButton* fermer;
    };
    // Once the form is built.
    void Installe(const Controles& controles, const QStringList& entetes);
    // The calculation from the fields' texts and today's date; may throw.
    virtual Calcul Calcule() = 0;

    std::string Texte(const QLineEdit* champ) const;
    int Duree() const;
    Date Aujourdhui() const { return horloge_.Aujourdhui(); }

    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    Messages& messages_;
    const Horloge& horloge_;
    // The columns' widths for the table's width.
    void Largeurs();

    Controles c_{};
    // The grid: a header row, then at least 295 rows, more when a table needs them.
    std::vector<LigneCalcul> lignes_;
    ModeleGrille* modele_ = nullptr;
    // The table's width at the first showing, for which the form gives the columns' widths.
    int largeurDeBase_ = 0;
};
