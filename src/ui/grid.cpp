#include "ui/grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace {

const QStyle* StyleDe(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

bool EstChiffre(const QString& texte)
{
    bool chiffre = false;
    for (QChar c : texte) {
        if (c.isLetter())
            return false;
        chiffre = chiffre || c.isDigit();
    }
    return chiffre;
}

} // namespace

int DelegueGrille::LargeurTexte(const QStyleOptionViewItem& option)
{
    const QStyle* style = StyleDe(option);
    const QRect zone = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
    const int marge = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return zone.width() - 2 * marge;
}

QStyleOptionViewItem DelegueGrille::OptionDessin(const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    QStyleOptionViewItem dessin = option;
    initStyleOption(&dessin, index);
    if (!EstChiffre(dessin.text) || dessin.rect.width() <= 0)
        return dessin;
    const int largeur = LargeurTexte(dessin);
    if (dessin.fontMetrics.horizontalAdvance(dessin.text) <= largeur)
        return dessin;
    // The padding spaces give way first.
    dessin.text = dessin.text.trimmed();
    QFont police = dessin.font;
    for (int essai = 0; essai < 40 && QFontMetrics(police).horizontalAdvance(dessin.text) > largeur;
         ++essai) {
        const qreal rapport =
            qreal(std::max(largeur, 1)) / QFontMetrics(police).horizontalAdvance(dessin.text);
        if (police.pixelSize() > 0) {
            const int taille = std::min(police.pixelSize() - 1, int(police.pixelSize() * rapport));
            if (taille < 1)
                break;
            police.setPixelSize(taille);
        } else {
            const qreal taille = std::min(police.pointSizeF() - 0.5, police.pointSizeF() * rapport);
            if (taille < 1)
                break;
            police.setPointSizeF(taille);
        }
    }
    dessin.font = police;
    dessin.fontMetrics = QFontMetrics(police);
    return dessin;
}

void DelegueGrille::paint(QPainter* peintre, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    const QStyleOptionViewItem dessin = OptionDessin(option, index);
    StyleDe(dessin)->drawControl(QStyle::CE_ItemViewItem, &dessin, peintre, dessin.widget);
}

void ProtegeChiffres(QAbstractItemView* vue)
{
    vue->setItemDelegate(new DelegueGrille(vue));
}

namespace {

class Etirement : public QObject
{
public:
    Etirement(QTableView* vue, int colonne)
        : QObject(vue), vue_(vue), colonne_(colonne), minimum_(vue->columnWidth(colonne))
    {
        vue->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && objet == vue_->viewport())
            Ajuste();
        return QObject::eventFilter(objet, e);
    }

private:
    void Ajuste()
    {
        if (!vue_->model())
            return;
        int autres = 0;
        for (int c = 0; c < vue_->model()->columnCount(); ++c)
            if (c != colonne_)
                autres += vue_->columnWidth(c);
        const int libre = vue_->viewport()->width() - autres - minimum_;
        // The room the design leaves after the last column stays as it is: the column takes
        // only what the window gains beyond its first size.
        if (!reste_)
            reste_ = std::max(0, libre);
        vue_->setColumnWidth(colonne_, minimum_ + std::max(0, libre - *reste_));
    }

    QTableView* vue_;
    int colonne_;
    int minimum_;
    std::optional<int> reste_;
};

} // namespace

void EtireColonne(QTableView* vue, int colonne, bool entiere)
{
    new Etirement(vue, colonne);
    if (!entiere || !vue->model())
        return;
    int largeur = 2 * vue->frameWidth();
    for (int c = 0; c < vue->model()->columnCount(); ++c)
        largeur += vue->columnWidth(c);
    if (vue->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        largeur += vue->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vue);
    vue->setMinimumWidth(largeur);
}
