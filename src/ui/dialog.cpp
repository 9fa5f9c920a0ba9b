#include "ui/dialog.h"

#include <QDialog>

void BordureDialogue(QDialog* dialogue)
{
    dialogue->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}
