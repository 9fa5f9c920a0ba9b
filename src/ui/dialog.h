#pragma once

class QDialog;
class QWidget;

// A dialog border with a title and only the system menu's close box: no minimise or maximise.
void BordureDialogue(QDialog* dialogue);
// Centred on the screen, for the windows the references place there.
void CentreSurEcran(QWidget* fenetre);
// Fixed at its form's size, made larger where its contents need more (a larger font, longer
// texts): the layout then never squeezes a control.
void TailleFixe(QWidget* fenetre);
