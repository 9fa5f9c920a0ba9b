#include "desk/calculator.h"

#include "common/amount.h"

#include <charconv>
#include <cmath>

ErreurCalculatrice ErreurCalculatrice::DivisionParZero()
{
    return ErreurCalculatrice("Division par z\xE9ro");
}

ErreurCalculatrice ErreurCalculatrice::OperationIncorrecte()
{
    return ErreurCalculatrice("Op\xE9ration en virgule flottante incorrecte");
}

ErreurCalculatrice ErreurCalculatrice::Depassement()
{
    return ErreurCalculatrice("D\xE9passement de capacit\xE9");
}

std::string ResultatAjuste(double valeur, std::size_t largeur)
{
    std::string texte = FormatGeneral(valeur);
    for (int chiffres = 14; texte.size() > largeur && chiffres >= 1; --chiffres) {
        // Rounded to that many significant digits, then written in its shortest form again.
        char tampon[64];
        const auto ecrit = std::to_chars(tampon, tampon + sizeof tampon, valeur,
                                         std::chars_format::scientific, chiffres - 1);
        double arrondi = 0;
        std::from_chars(tampon, ecrit.ptr, arrondi);
        texte = FormatGeneral(arrondi);
    }
    return texte;
}

void Calculatrice::Efface()
{
    affichage_.clear();
    accu_ = 0;
    operateur_ = 0;
    accuValide_ = false;
    nouvelleSaisie_ = true;
    nouvelOperande_ = false;
}

void Calculatrice::Chiffre(int chiffre)
{
    if (nouvelleSaisie_) {
        affichage_.clear();
        nouvelleSaisie_ = false;
    } else if (affichage_.size() >= Largeur) {
        return;
    }
    affichage_ += static_cast<char>('0' + chiffre);
    nouvelOperande_ = true;
}

void Calculatrice::Virgule()
{
    if (affichage_.find_first_of(",E") != std::string::npos || affichage_.size() >= Largeur)
        return;
    affichage_ += ',';
}

void Calculatrice::MontreResultat(double valeur)
{
    affichage_ = ResultatAjuste(valeur, Largeur);
}

// False when there was no accumulator and the display held no number: the display is emptied
// and nothing else happens.
bool Calculatrice::Evalue()
{
    if (!accuValide_) {
        double valeur = 0;
        if (!EssaieLitMontant(affichage_, valeur)) {
            affichage_.clear();
            return false;
        }
        accu_ = valeur;
        accuValide_ = true;
    } else if (nouvelOperande_) {
        const double operande = LitMontant(affichage_);
        double resultat = operande;
        switch (operateur_) {
        case '+':
            resultat = accu_ + operande;
            break;
        case '-':
            resultat = accu_ - operande;
            break;
        case '*':
            resultat = accu_ * operande;
            break;
        case '/':
            if (operande == 0)
                throw ErreurCalculatrice::DivisionParZero();
            resultat = accu_ / operande;
            break;
        default:
            // No operator pending: a number entered after a result starts a new calculation.
            break;
        }
        if (!std::isfinite(resultat))
            throw ErreurCalculatrice::Depassement();
        accu_ = resultat;
        MontreResultat(accu_);
    } else {
        MontreResultat(accu_);
    }
    nouvelleSaisie_ = true;
    nouvelOperande_ = false;
    return true;
}

void Calculatrice::Operation(char operateur)
{
    if (Evalue())
        operateur_ = operateur;
}

void Calculatrice::Egal()
{
    if (Evalue())
        operateur_ = 0;
}

void Calculatrice::Inverse()
{
    const double operande = LitMontant(affichage_);
    if (operande == 0)
        throw ErreurCalculatrice::DivisionParZero();
    const double resultat = 1 / operande;
    if (!std::isfinite(resultat))
        throw ErreurCalculatrice::Depassement();
    Fonction(resultat);
}

void Calculatrice::Racine()
{
    const double operande = LitMontant(affichage_);
    if (operande < 0)
        throw ErreurCalculatrice::OperationIncorrecte();
    Fonction(std::sqrt(operande));
}

void Calculatrice::Fonction(double resultat)
{
    MontreResultat(resultat);
    nouvelleSaisie_ = true;
    // With an operator pending, the result is its operand; else it replaces the accumulator.
    if (operateur_) {
        nouvelOperande_ = true;
    } else {
        accu_ = resultat;
        accuValide_ = true;
        nouvelOperande_ = false;
    }
}

bool Calculatrice::Frappe(char touche)
{
    if (touche >= '0' && touche <= '9') {
        Chiffre(touche - '0');
        return true;
    }
    switch (touche) {
    case ',':
    case '.':
        Virgule();
        return true;
    case '=':
        Egal();
        return true;
    case '+':
    case '-':
    case '*':
    case '/':
        Operation(touche);
        return true;
    case 'c':
    case 'C':
        Efface();
        return true;
    case 'x':
    case 'X':
        Inverse();
        return true;
    case 's':
    case 'S':
        Racine();
        return true;
    default:
        return false;
    }
}
