#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// A failed operation of the pocket calculator; the state stays as it was.
class ErreurCalculatrice : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    static ErreurCalculatrice DivisionParZero();
    static ErreurCalculatrice OperationIncorrecte();
    static ErreurCalculatrice Depassement();
};

// The pocket calculator's accumulator machine. The display text is the operand of the next
// step, so a shortened result is what the calculation goes on with. Operations that fail throw
// (ErreurCalculatrice, or the conversion error for a display that is not a number) and change nothing.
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
    void MontreResultat(double valeur);
    // The result of 1/x or sqr.
    void Fonction(double resultat);

    std::string affichage_;
    double accu_ = 0;
    char operateur_ = 0; // 0 when none is pending
    bool accuValide_ = false;
    bool nouvelleSaisie_ = false;
    // An operand was entered (typed, or given by 1/x or sqr) since the last operator or result:
    // only then does the pending operator apply.
    bool nouvelOperande_ = false;
};

// A result in the general form, dropping significant digits (rounding) until it takes at most
// `largeur` characters; an exponent is never cut off.
std::string ResultatAjuste(double valeur, std::size_t largeur);
