#include "ui/dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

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
    fenetre->setFixedSize(fenetre->size().expandedTo(fenetre->minimumSizeHint()));
}
