#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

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

class QTableView;

// Column `colonne` of the view takes the width the view gains beyond its first size, never
// less than the width it has when this is called; the other columns keep theirs. `entiere`: the
// view is never made narrower than its columns, so that a figure never lies beyond its edge.
void EtireColonne(QTableView* vue, int colonne, bool entiere = true);
