#include "reports/report_grid_window.h"

#include "ui/grid.h"
#include "ui/text.h"

#include <QHeaderView>
#include <QTableView>

ModeleRapport::ModeleRapport(const QStringList& entetes, QObject* parent)
    : QAbstractTableModel(parent), entetes_(entetes)
{}

int ModeleRapport::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rangees_.size());
}

int ModeleRapport::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ModeleRapport::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rangees_.size())
        return {};
    // The amounts are right-aligned by their leading spaces; their cells keep them flush right
    // whatever the font.
    if (role == Qt::TextAlignmentRole && index.column() > 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return VersQ(rangees_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())]);
}

QVariant ModeleRapport::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < entetes_.size())
        return entetes_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ModeleRapport::Remplit(std::vector<RangeeRapport> rangees)
{
    beginResetModel();
    rangees_ = std::move(rangees);
    endResetModel();
}

void PrepareGrille(QTableView* grille, ModeleRapport* modele, std::initializer_list<int> largeurs, bool fixe)
{
    grille->setModel(modele);
    ProtegeChiffres(grille);
    if (fixe) {
        QFont police = PoliceFixe();
        police.setPixelSize(17);
        grille->setFont(police);
        grille->horizontalHeader()->setFont(police);
    }
    // The amounts are padded with leading spaces: only those may fall outside a narrow cell,
    // never the digits that end the text.
    grille->setTextElideMode(Qt::ElideNone);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grille->verticalHeader()->hide();
    grille->verticalHeader()->setDefaultSectionSize(22);
    grille->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grille->horizontalHeader()->setHighlightSections(false);
    int colonne = 0;
    for (int largeur : largeurs)
        grille->setColumnWidth(colonne++, largeur);
}
