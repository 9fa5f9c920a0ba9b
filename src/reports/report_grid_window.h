#pragma once

#include "reports/report_rows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class QTableView;

// A report grid's rows, as the core computed them; the three headers stand in the header row.
class ModeleRapport : public QAbstractTableModel
{
    Q_OBJECT
public:
    ModeleRapport(const QStringList& entetes, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Every row replaced: as many rows as given, none left from before.
    void Remplit(std::vector<RangeeRapport> rangees);
    const std::vector<RangeeRapport>& Rangees() const { return rangees_; }

private:
    QStringList entetes_;
    std::vector<RangeeRapport> rangees_;
};

// The grid of a report: read-only, whole-row selection, the given column widths, no row
// numbers; `fixe`: in the fixed-pitch font of 17 pixels.
void PrepareGrille(QTableView* grille, ModeleRapport* modele, std::initializer_list<int> largeurs,
                   bool fixe = false);
