#pragma once

class QDialog;
class QWidget;

// A dialog border with a title and only the system menu's close box: no minimise or maximise.
void BordureDialogue(QDialog* dialogue);
// Centred on the screen, for the windows the references place there.
void CentreSurEcran(QWidget* fenetre);
