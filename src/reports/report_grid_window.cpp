#include "reports/report_grid_window.h"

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
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= rangees_.size())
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

void PrepareGrille(QTableView* grille, ModeleRapport* modele, std::initializer_list<int> largeurs)
{
    grille->setModel(modele);
    grille->setFont(PoliceFixe());
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grille->verticalHeader()->hide();
    grille->verticalHeader()->setDefaultSectionSize(22);
    grille->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grille->horizontalHeader()->setFont(PoliceFixe());
    grille->horizontalHeader()->setHighlightSections(false);
    int colonne = 0;
    for (int largeur : largeurs)
        grille->setColumnWidth(colonne++, largeur);
}
