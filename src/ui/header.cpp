#include "ui/header.h"

#include <QStandardItemModel>

EnTete::EnTete(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), titres_(new QStandardItemModel(this))
{
    setModel(titres_);
    setSectionsClickable(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QStringList EnTete::Titres() const
{
    QStringList r;
    for (int i = 0; i < titres_->columnCount(); ++i)
        r.append(titres_->horizontalHeaderItem(i) ? titres_->horizontalHeaderItem(i)->text() : QString());
    return r;
}

void EnTete::setTitres(const QStringList& titres)
{
    titres_->setColumnCount(static_cast<int>(titres.size()));
    titres_->setHorizontalHeaderLabels(titres);
    setLargeurs(largeurs_);
    // One line of text high, whatever size hint was cached before the titles came.
    if (count() > 0)
        setFixedHeight(sectionSizeFromContents(0).height());
}

QStringList EnTete::Largeurs() const
{
    return largeurs_;
}

void EnTete::setLargeurs(const QStringList& largeurs)
{
    largeurs_ = largeurs;
    for (int i = 0; i < static_cast<int>(largeurs_.size()) && i < count(); ++i)
        resizeSection(i, largeurs_[i].toInt());
}
