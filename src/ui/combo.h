#pragma once

class QComboBox;

// A combo box whose entry is chosen from its list only: typed characters, Backspace and
// Delete are discarded; Up, Down and the drop-down still choose.
void RefuseSaisie(QComboBox* combo);
