#pragma once

#include <string>
#include <vector>

class QComboBox;

// A combo box whose entry is chosen from its list only: its text takes no typing, no paste and
// no drop; Up, Down and the drop-down still choose.
void RefuseSaisie(QComboBox* combo);

// Empties the selector, items and text, and lists the names in their order with none chosen.
void RemplitSelecteur(QComboBox* combo, const std::vector<std::string>& noms);
