#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

// The program's picture, drawn rather than shipped: a coin over a ledger page. The window
// icon, the about box, the splash and the installed icons all come from this one drawing.
void DessineProgramme(QPainter& p, double largeur, double hauteur);
QPixmap ImageProgramme(int largeur, int hauteur);
// The picture at the sizes a window manager asks for.
QIcon IconeProgramme();
