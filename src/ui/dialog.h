#pragma once

#include <QList>

class QBoxLayout;
class QPushButton;
class QSpinBox;
class QSize;
class QString;
class QDialog;
class QWidget;

// A dialog border with a title and only the system menu's close box: no minimise or maximise.
// The dialog reopens where it was closed (see GardePosition).
void BordureDialogue(QDialog* dialogue);
// Centred on the screen, for the windows the references place there.
void CentreSurEcran(QWidget* fenetre);
// Fixed at its form's size, made larger where its contents need more (a larger font, longer
// texts): the layout then never squeezes a control.
void TailleFixe(QWidget* fenetre);
// Between a hiding and the next showing, the window keeps its frame's place: a window manager
// that maps it again from its inner geometry would move it by its frame's size at each opening.
void GardePosition(QWidget* fenetre);
// The window at `taille`, or as much of it as its screen has room for: a large scale factor or
// a small screen never puts its buttons out of reach.
void TailleAuPlus(QWidget* fenetre, const QSize& taille);
// A window that just grew (a part of it shown) kept whole on its screen: `partie`, which may
// give way, narrows as far as the window needs to fit its screen's width, and once the layout has
// grown the window, it is moved back within the screen.
void TientSurEcran(QWidget* fenetre, QWidget* partie);
// The least sizes the form gives its controls grow to what their contents need (a larger font);
// before TailleFixe for a form whose controls have their form's sizes as least sizes.
void MinimumsSelonPolice(QWidget* fenetre);
// A number field from `bas` to `haut` named `nom`, after its caption (whose letter reaches it), at
// the end of `rangee`.
QSpinBox* ChampNombre(QWidget* parent, QBoxLayout* rangee, const QString& legende, const char* nom, int bas,
                      int haut);
// Keys drawn at their form's fixed sizes. When the font's captions would not fit, all of them
// grow by one factor, so that a keypad keeps its shape.
void TouchesALaPolice(const QList<QPushButton*>& touches);
