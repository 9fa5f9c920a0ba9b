#pragma once

#include <QPixmap>

// The program's picture, drawn rather than shipped: a coin over a ledger page.
QPixmap ImageProgramme(int largeur, int hauteur);
