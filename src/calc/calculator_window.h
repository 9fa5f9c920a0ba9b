#pragma once

#include "calc/table.h"
#include "common/date.h"
#include "ui/messages.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>
#include <vector>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

// The grid of a calculator: a header row, then at least 295 rows, more when a table needs them.
class ModeleCalcul : public QAbstractTableModel
{
    Q_OBJECT
public:
    ModeleCalcul(QStringList entetes, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows from 1 on; empty rows after them.
    void Montre(std::vector<LigneCalcul> lignes);
    const std::vector<LigneCalcul>& Lignes() const { return lignes_; }

private:
    QStringList entetes_;
    std::vector<LigneCalcul> lignes_;
};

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
    ModeleCalcul* modele_ = nullptr;
    // The table's width at the first showing, for which the form gives the columns' widths.
    int largeurDeBase_ = 0;
};
