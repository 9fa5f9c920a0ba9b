#include "ui/dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <algorithm>

void BordureDialogue(QDialog* dialogue)
{
    dialogue->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void CentreSurEcran(QWidget* fenetre)
{
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        fenetre->move(ecran->availableGeometry().center() - fenetre->rect().center());
}

void TailleFixe(QWidget* fenetre)
{
    QSize taille = fenetre->size().expandedTo(fenetre->minimumSizeHint());
    // A text that wraps needs the height of its lines at the width it is given.
    if (const QLayout* l = fenetre->layout(); l && l->hasHeightForWidth())
        taille.setHeight(std::max(taille.height(), l->totalHeightForWidth(taille.width())));
    fenetre->setFixedSize(taille);
}
