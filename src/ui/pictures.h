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

// Small pictures drawn when they are shown, in the palette's text colour, rather than taken from
// the style or the icon theme, whose look-ups cost at start-up: the ledger's month arrows and
// its bin.
enum class Dessin { FlecheGauche, FlecheDroite, Corbeille };
QIcon IconeDessinee(Dessin dessin);
