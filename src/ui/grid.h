#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractItemView;
class QTableView;

// The model of every string grid and list: it shows cells that a core object keeps, read when
// they are drawn, so that the core's cells stay the only copy.
class ModeleGrille : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The text of a cell, valid until the next change of the cells.
    using Lecteur = std::function<std::string_view(std::size_t rangee, int colonne)>;

    // `entetes`: the header row, one per column.
    ModeleGrille(const QStringList& entetes, QObject* parent);
    // Columns without headers of their own.
    ModeleGrille(int colonnes, QObject* parent);

    // The cells: as many rows as `rangees` gives, each read through `cellule`; the source may
    // change behind the view's back (a table loaded again), a row past its end is never read.
    void Presente(std::function<std::size_t()> rangees, Lecteur cellule);
    // One text per row.
    void PresenteListe(const std::vector<std::string>& lignes);
    // Rows of texts, one per column (a report's rows, a calculator's lines), kept by the caller.
    template <class Rangees> void PresenteRangees(const Rangees& rangees)
    {
        Presente([&rangees] { return rangees.size(); },
                 [&rangees](std::size_t r, int c) -> std::string_view {
                     const auto& rangee = rangees[r];
                     return static_cast<std::size_t>(c) < rangee.size() ? std::string_view(rangee[c])
                                                                        : std::string_view();
                 });
    }
    // Empty rows after the cells, up to `n` rows in all.
    void SetRangeesMin(int n) { rangeesMin_ = n; }
    // The figures of a column keep flush with its edge whatever the font.
    void Aligne(int colonne, Qt::Alignment alignement);

    // After cells changed in place, or rows were added or taken off at the end: the view keeps
    // its current cell.
    void Rafraichit();
    // After the cells were replaced by others (another result, another order).
    void Recharge();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int Rangees() const;

    QStringList entetes_;
    int colonnes_;
    std::vector<Qt::Alignment> alignements_;
    std::function<std::size_t()> rangees_;
    Lecteur cellule_;
    int rangeesMin_ = 0;
    // The rows the view was told of.
    int montrees_ = 0;
};

// The drawing of every grid's cells. A figure (a cell whose text holds digits and no letter)
// that is wider than its cell first loses its padding spaces, then is drawn in a font narrowed
// for that cell: its digits and its sign are never cut.
class DelegueGrille : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* peintre, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // What a cell is drawn with: its text, font and rectangle once fitted.
    QStyleOptionViewItem OptionDessin(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The width the text of a cell drawn with `option` has, between the style's margins.
    static int LargeurTexte(const QStyleOptionViewItem& option);
};

// Draws the view's cells through a DelegueGrille.
void ProtegeChiffres(QAbstractItemView* vue);
// A grid over its model, drawn so that no figure is hidden.
void PresenteGrille(QAbstractItemView* vue, ModeleGrille* modele);
// The grid of a report: read-only, whole-row selection, no row numbers, nothing cut short;
// `fixe`: in the fixed-pitch font of 17 pixels.
void PrepareGrille(QTableView* grille, bool fixe = false);

// Column `colonne` of the view takes the width the view gains beyond its first size, never
// less than the width it has when this is called; the other columns keep theirs. `entiere`: the
// view is never made narrower than its columns, so that a figure never lies beyond its edge.
void EtireColonne(QTableView* vue, int colonne, bool entiere = true);
// A double-click or Enter on a cell calls `fait` with it: what a report shows behind a figure.
void SurActivation(QAbstractItemView* vue, std::function<void(const QModelIndex&)> fait);
