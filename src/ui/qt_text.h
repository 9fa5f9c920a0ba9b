#pragma once

#include "ui/messages.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;

// Windows-1252 bytes of the core <-> QString.
QString VersQ(std::string_view texte);
std::optional<std::string> Essaie1252(const QString& texte);
// For texts already checked where typed; a character the code page lacks becomes "?".
std::string Vers1252(const QString& texte);
QStringList VersQ(const std::vector<std::string>& textes);
std::vector<std::string> Vers1252(const QStringList& textes);

// Why a text cannot reach a data file: a character that Windows-1252 cannot hold (the first
// one is named whole), or a CR, LF or TAB (which would split or shift a stored line); nothing
// when it can.
std::optional<QString> TexteRefuse(const QString& texte);
// Refuses, with that message, what the user types or pastes into the field: the field goes
// back to its text before. What the program puts in the field is left as it is.
void Refuse1252(QLineEdit* champ, Messages& messages);

// "Courier New", or the system's fixed font when it is missing.
QFont PoliceFixe();

class QLabel;
// Sets a display's text, in a font narrowed from the label's own as far as the text needs to
// show whole: a long amount is never cut on the left.
void AfficheEntier(QLabel* etiquette, const QString& texte);
// The same for a read-only field, a total for one: its text whole, never scrolled out of sight.
void AfficheEntier(QLineEdit* champ, const QString& texte);
// The width a field gives its text, inside its frame and margins.
int LargeurTexte(const QLineEdit* champ);
