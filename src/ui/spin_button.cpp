#include "ui/spin_button.h"

#include <QToolButton>
#include <QVBoxLayout>

SpinButton::SpinButton(QWidget* parent) : QWidget(parent)
{
    auto fleche = [this](Qt::ArrowType sens, const char* nom) {
        auto* bouton = new QToolButton(this);
        bouton->setObjectName(QString::fromLatin1(nom));
        bouton->setArrowType(sens);
        bouton->setFocusPolicy(Qt::NoFocus);
        bouton->setAutoRepeat(true);
        bouton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return bouton;
    };
    haut_ = fleche(Qt::UpArrow, "Haut");
    bas_ = fleche(Qt::DownArrow, "Bas");
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    pile->addWidget(haut_);
    pile->addWidget(bas_);
    connect(haut_, &QToolButton::clicked, this, &SpinButton::upClick);
    connect(bas_, &QToolButton::clicked, this, &SpinButton::downClick);
}
