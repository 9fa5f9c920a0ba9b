#pragma once

#include <QString>
#include <string>
#include <vector>

class QComboBox;

// A combo box whose entry is chosen from its list only: letters typed choose the first entry
// that starts with them (case and accents ignored), the rest of its name shown selected, and
// Backspace takes the last one back; a pause of a second starts a new search. Its text takes no
// paste and no drop, nor anything the list does not hold; Up, Down and the drop-down still
// choose, and every other key (Enter, Tab) does what it did.
void ChoixDansLaListe(QComboBox* combo);
// The key a name is searched by: case folded, accents taken off.
QString CleRecherche(const QString& nom);

// Empties the selector, items and text, and lists the names in their order with none chosen.
void RemplitSelecteur(QComboBox* combo, const std::vector<std::string>& noms);
