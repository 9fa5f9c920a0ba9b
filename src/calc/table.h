#pragma once

#include "common/date.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What the two calculators share: their answer, the month step and the date text of a row.
// Texts are Windows-1252 bytes.

// One grid row: month number, date, then three amounts ("Totaux" in the date column of the
// totals row).
using LigneCalcul = std::array<std::string, 5>;

// The answer to one "Calculer".
struct Calcul
{
    enum Issue {
        Rien,   // a required field is empty: nothing changes
        Refus,  // `message` in a plain box: nothing changes
        Tableau // the grid is cleared, then gets the fields' texts and `lignes`
    };
    Issue issue = Rien;
    std::string message;
    // The text for "Mensualités".
    std::string mensualite;
    // The number of month rows, for "Durée", when at least one was written.
    std::optional<int> duree;
    // Grid rows from row 1 on: the months, an empty row, the totals; none when no payment.
    std::vector<LigneCalcul> lignes;
};

// A figure that cannot be computed; nothing is shown.
class ErreurCalcul : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    static ErreurCalcul DivisionParZero() { return ErreurCalcul("Division par z\xE9ro"); }
    static ErreurCalcul Impossible() { return ErreurCalcul("Calcul impossible"); }
};

// "dd/mm/" then the year with all its digits. The day is not checked against the month's
// length: a loan taken on the 31st shows 31/02.
std::string TexteDateLigne(int jour, int mois, int annee);

// A duration field's text as a whole number; 0 for anything else (an empty field, a lone sign,
// a value out of range).
int LitDuree(std::string_view texte);

// The amount typed in a field; `vide` when the field is empty.
double LitChamp(const std::string& texte, double vide);

// Appends the rows of a table: the month rows already there, an empty row, then the totals.
void AjouteTotaux(std::vector<LigneCalcul>& lignes, double total2, double total3, double total4);

// Throws ErreurCalcul::Impossible unless every value is finite.
void VerifieFini(std::initializer_list<double> valeurs);
