#pragma once

#include "ui/grid.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

// The option a cell is drawn with: through the grid's own delegate when it has one.
inline QStyleOptionViewItem OptionCellule(QAbstractItemView* vue, const QModelIndex& index)
{
    struct Delegue : QStyledItemDelegate
    {
        using QStyledItemDelegate::initStyleOption;
    } simple;
    QStyleOptionViewItem option;
    option.initFrom(vue->viewport());
    option.widget = vue;
    option.font = vue->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.textElideMode = vue->textElideMode();
    option.rect = vue->visualRect(index);
    if (const auto* grille = qobject_cast<const DelegueGrille*>(vue->itemDelegateForIndex(index)))
        return grille->OptionDessin(option, index);
    simple.initStyleOption(&option, index);
    return option;
}

// What a cell shows once drawn: an elided text, or, for a text drawn whole but wider than its
// cell, the characters that fall inside it from its aligned end.
inline QString TexteVisible(QAbstractItemView* vue, int rangee, int colonne)
{
    const QStyleOptionViewItem option = OptionCellule(vue, vue->model()->index(rangee, colonne));
    const int largeur = DelegueGrille::LargeurTexte(option);
    const QFontMetrics mesure(option.font);
    if (option.textElideMode != Qt::ElideNone)
        return mesure.elidedText(option.text, option.textElideMode, largeur);
    const bool droite = option.displayAlignment & Qt::AlignRight;
    QString visible = option.text;
    while (!visible.isEmpty() && mesure.horizontalAdvance(visible) > largeur)
        visible = droite ? visible.mid(1) : visible.chopped(1);
    return visible;
}

// Why a figure of the cell is not wholly drawn; empty when its digits and sign all show.
inline QString FigureCoupee(QAbstractItemView* vue, int rangee, int colonne)
{
    const QString texte = vue->model()->index(rangee, colonne).data().toString().trimmed();
    bool chiffre = false;
    for (QChar c : texte) {
        if (c.isLetter())
            return {};
        chiffre = chiffre || c.isDigit();
    }
    if (!chiffre || vue->visualRect(vue->model()->index(rangee, colonne)).width() <= 0)
        return {};
    const QString visible = TexteVisible(vue, rangee, colonne).trimmed();
    if (visible == texte)
        return {};
    return QStringLiteral("%1 (%2, %3) : \"%4\" montre \"%5\"")
        .arg(vue->objectName())
        .arg(rangee)
        .arg(colonne)
        .arg(texte, visible);
}
