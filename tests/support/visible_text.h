#pragma once

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

// What a cell shows once the view's style has fitted its text to the cell.
inline QString TexteVisible(QAbstractItemView* vue, int rangee, int colonne)
{
    struct Delegue : QStyledItemDelegate
    {
        using QStyledItemDelegate::initStyleOption;
    } delegue;
    const QModelIndex index = vue->model()->index(rangee, colonne);
    QStyleOptionViewItem option;
    option.initFrom(vue->viewport());
    option.font = vue->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.textElideMode = vue->textElideMode();
    option.rect = vue->visualRect(index);
    delegue.initStyleOption(&option, index);
    const QRect zone = vue->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, vue);
    const int marge = vue->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) + 1;
    return option.fontMetrics.elidedText(option.text, option.textElideMode, zone.width() - 2 * marge);
}
