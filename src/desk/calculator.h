#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A failed operation of the pocket calculator; the state stays as it was.
class ErreurCalculatrice : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    static ErreurCalculatrice DivisionParZero();
    static ErreurCalculatrice OperationIncorrecte();
    static ErreurCalculatrice Depassement();
};

// A decimal number, (-1)^negatif x coefficient x 10^exposant: the calculator counts as the
// user does, so that 0,1 + 0,2 - 0,3 is 0. Written by hand on a 128-bit whole number, which
// holds the exact sum or product of two 16-digit operands.
__extension__ typedef unsigned __int128 Naturel128;

struct NombreDecimal
{
    bool negatif = false;
    Naturel128 coefficient = 0;
    int exposant = 0;
};

// The display's grammar: an optional "-", digits with at most one comma (at least one digit),
// an optional "E" and a signed exponent. False for anything else. Digits past the 36th count
// as zeros.
bool EssaieLitDecimal(std::string_view texte, NombreDecimal& nombre);
// The same, throwing the conversion error with the text.
NombreDecimal LitDecimal(std::string_view texte);

// The pocket calculator's accumulator machine. The display text is the operand of the next
// step, and the accumulator is the number the display shows: + - and * are exact while their
// result fits on the display, / and sqr are rounded to its digits. Operations that fail throw
// (ErreurCalculatrice, or the conversion error for a display that is not a number) and change
// nothing.
class Calculatrice
{
public:
    // Room on the display.
    static constexpr std::size_t Largeur = 16;

    // "C", and each opening of the window: a new calculation and a new entry.
    void Efface();
    void Chiffre(int chiffre);
    void Virgule();
    // '+', '-', '*' or '/'.
    void Operation(char operateur);
    void Egal();
    void Inverse();
    void Racine();
    // The keyboard: digits, "," or ".", "=", the four operators, "c", "x" and "s" in either
    // case. False for any other character, which does nothing.
    bool Frappe(char touche);

    const std::string& Affichage() const { return affichage_; }

private:
    bool Evalue();
    // The result on the display; the number shown, which the calculation goes on with.
    NombreDecimal MontreResultat(const NombreDecimal& valeur);
    // The result of 1/x or sqr.
    void Fonction(const NombreDecimal& resultat);

    std::string affichage_;
    NombreDecimal accu_;
    char operateur_ = 0; // 0 when none is pending
    bool accuValide_ = false;
    bool nouvelleSaisie_ = false;
    // An operand was entered (typed, or given by 1/x or sqr) since the last operator or result:
    // only then does the pending operator apply.
    bool nouvelOperande_ = false;
};

// A result in the general form (fixed from 0,00001 up to what the width holds of whole digits,
// else mantissa, "E" and exponent), with as many significant digits as fit in `largeur`
// characters, at most 16, rounded half to even; an exponent is never cut off. Throws
// ErreurCalculatrice::Depassement beyond 1E308; below 1E-308 the result is 0.
std::string ResultatAjuste(const NombreDecimal& valeur, std::size_t largeur);
