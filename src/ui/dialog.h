#pragma once

class QDialog;

// A dialog border with a title and only the system menu's close box: no minimise or maximise.
void BordureDialogue(QDialog* dialogue);
