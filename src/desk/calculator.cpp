#include "desk/calculator.h"

#include "common/errors.h"

#include <cmath>
#include <utility>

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

namespace {

// Past this the display's exponent would not be a real number's any more.
constexpr int ExposantMax = 308;
// A coefficient is kept below 10^36 when read, so that the sums and products below stay
// within 128 bits.
constexpr int ChiffresLus = 36;

Naturel128 Puissance10(int n)
{
    Naturel128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

int NombreDeChiffres(Naturel128 n)
{
    int c = 1;
    while (n >= 10) {
        n /= 10;
        ++c;
    }
    return c;
}

std::string Chiffres(Naturel128 n)
{
    std::string r;
    do {
        r.insert(r.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        n /= 10;
    } while (n != 0);
    return r;
}

// An inexact result keeps one more digit than it needs, 1 when something was left out: it
// then never looks like an exact half, and rounds as the exact value would. Every caller keeps
// at least three digits more than the display shows.
Naturel128 AvecReste(Naturel128 quotient, bool reste)
{
    return quotient * 10 + (reste ? 1 : 0);
}

NombreDecimal Somme(NombreDecimal a, NombreDecimal b)
{
    if (b.coefficient == 0)
        return a;
    if (a.coefficient == 0)
        return b;
    if (a.exposant < b.exposant)
        std::swap(a, b);
    // Operands come from the display: at most 16 digits each.
    const int ecart = a.exposant - b.exposant;
    Naturel128 grand, petit;
    int exposant;
    if (ecart <= 20) {
        grand = a.coefficient * Puissance10(ecart);
        petit = b.coefficient;
        exposant = b.exposant;
    } else {
        // b lies far below a's last digit: only whether it is there counts.
        const int decale = ecart - 20;
        const Naturel128 diviseur = decale < 39 ? Puissance10(decale) : 0;
        const Naturel128 garde = diviseur != 0 ? b.coefficient / diviseur : 0;
        const bool reste = diviseur == 0 || b.coefficient % diviseur != 0;
        grand = a.coefficient * Puissance10(21);
        petit = AvecReste(garde, reste);
        exposant = b.exposant + decale - 1;
    }
    NombreDecimal r;
    r.exposant = exposant;
    if (a.negatif == b.negatif) {
        r.coefficient = grand + petit;
        r.negatif = a.negatif;
    } else if (grand >= petit) {
        r.coefficient = grand - petit;
        r.negatif = a.negatif && r.coefficient != 0;
    } else {
        r.coefficient = petit - grand;
        r.negatif = b.negatif;
    }
    return r;
}

NombreDecimal Oppose(NombreDecimal a)
{
    a.negatif = !a.negatif && a.coefficient != 0;
    return a;
}

NombreDecimal Produit(const NombreDecimal& a, const NombreDecimal& b)
{
    NombreDecimal r;
    r.coefficient = a.coefficient * b.coefficient;
    r.exposant = a.exposant + b.exposant;
    r.negatif = r.coefficient != 0 && a.negatif != b.negatif;
    return r;
}

NombreDecimal Quotient(const NombreDecimal& a, const NombreDecimal& b)
{
    if (b.coefficient == 0)
        throw ErreurCalculatrice::DivisionParZero();
    if (a.coefficient == 0)
        return {};
    // The dividend on 37 digits gives a quotient of at least 21.
    const int decale = 37 - NombreDeChiffres(a.coefficient);
    const Naturel128 dividende = a.coefficient * Puissance10(decale);
    NombreDecimal r;
    r.coefficient = AvecReste(dividende / b.coefficient, dividende % b.coefficient != 0);
    r.exposant = a.exposant - decale - b.exposant - 1;
    r.negatif = a.negatif != b.negatif;
    return r;
}

Naturel128 RacineEntiere(Naturel128 n)
{
    auto r = static_cast<Naturel128>(std::sqrt(static_cast<long double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

NombreDecimal RacineCarree(const NombreDecimal& a)
{
    if (a.coefficient == 0)
        return {};
    if (a.negatif)
        throw ErreurCalculatrice::OperationIncorrecte();
    // 36 or 37 digits with an even exponent: a root of 18 digits or more.
    int decale = 36 - NombreDeChiffres(a.coefficient);
    if ((a.exposant - decale) % 2 != 0)
        ++decale;
    const Naturel128 n = a.coefficient * Puissance10(decale);
    const Naturel128 racine = RacineEntiere(n);
    NombreDecimal r;
    r.coefficient = AvecReste(racine, racine * racine != n);
    r.exposant = (a.exposant - decale) / 2 - 1;
    return r;
}

// The digits rounded to `garde` of them, half to even; the exponent of the first digit goes up
// when a carry adds one.
void Arrondit(std::string& chiffres, int& premier, std::size_t garde)
{
    if (chiffres.size() <= garde)
        return;
    const char suivant = chiffres[garde];
    const bool resteApres = chiffres.find_first_not_of('0', garde + 1) != std::string::npos;
    const bool pair = garde == 0 || (chiffres[garde - 1] - '0') % 2 == 0;
    const bool hausse = suivant > '5' || (suivant == '5' && (resteApres || !pair));
    chiffres.resize(garde);
    if (!hausse)
        return;
    std::size_t k = garde;
    while (k > 0 && chiffres[k - 1] == '9')
        chiffres[--k] = '0';
    if (k > 0) {
        ++chiffres[k - 1];
    } else {
        chiffres.insert(chiffres.begin(), '1');
        chiffres.pop_back();
        ++premier;
    }
}

std::string Fixe(const std::string& chiffres, int premier, bool negatif)
{
    std::string r = negatif ? "-" : "";
    const int n = static_cast<int>(chiffres.size());
    if (premier < 0) {
        r += "0,";
        r.append(static_cast<std::size_t>(-premier - 1), '0');
        r += chiffres;
        return r;
    }
    for (int i = 0; i <= premier; ++i)
        r += i < n ? chiffres[static_cast<std::size_t>(i)] : '0';
    if (n > premier + 1) {
        r += ',';
        r += chiffres.substr(static_cast<std::size_t>(premier + 1));
    }
    return r;
}

std::string AvecExposant(const std::string& chiffres, int premier, bool negatif)
{
    std::string r = negatif ? "-" : "";
    r += chiffres[0];
    if (chiffres.size() > 1) {
        r += ',';
        r += chiffres.substr(1);
    }
    return r + "E" + std::to_string(premier);
}

} // namespace

bool EssaieLitDecimal(std::string_view texte, NombreDecimal& nombre)
{
    NombreDecimal r;
    std::size_t i = 0;
    if (i < texte.size() && texte[i] == '-') {
        r.negatif = true;
        ++i;
    }
    int chiffres = 0, decimales = 0, ignores = 0;
    bool virgule = false;
    for (; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c >= '0' && c <= '9') {
            ++chiffres;
            if (r.coefficient == 0 && c == '0') {
                decimales += virgule;
                continue;
            }
            if (NombreDeChiffres(r.coefficient) >= ChiffresLus && r.coefficient != 0) {
                ignores += !virgule;
                continue;
            }
            r.coefficient = r.coefficient * 10 + static_cast<unsigned>(c - '0');
            decimales += virgule;
        } else if (c == ',' && !virgule) {
            virgule = true;
        } else {
            break;
        }
    }
    if (chiffres == 0)
        return false;
    long exposant = 0;
    if (i < texte.size() && texte[i] == 'E') {
        ++i;
        const bool moins = i < texte.size() && texte[i] == '-';
        if (i < texte.size() && (texte[i] == '-' || texte[i] == '+'))
            ++i;
        const std::size_t debut = i;
        for (; i < texte.size() && texte[i] >= '0' && texte[i] <= '9'; ++i)
            if (exposant < 100000)
                exposant = exposant * 10 + (texte[i] - '0');
        if (i == debut)
            return false;
        if (moins)
            exposant = -exposant;
    }
    if (i != texte.size())
        return false;
    r.exposant = static_cast<int>(exposant) - decimales + ignores;
    if (r.coefficient == 0) {
        r.negatif = false;
        r.exposant = 0;
    }
    nombre = r;
    return true;
}

NombreDecimal LitDecimal(std::string_view texte)
{
    NombreDecimal r;
    if (!EssaieLitDecimal(texte, r))
        throw ErreurConversion::Flottant(std::string(texte));
    return r;
}

std::string ResultatAjuste(const NombreDecimal& valeur, std::size_t largeur)
{
    if (valeur.coefficient == 0)
        return "0";
    const std::string tous = Chiffres(valeur.coefficient);
    const int premierExact = valeur.exposant + static_cast<int>(tous.size()) - 1;
    if (premierExact < -ExposantMax - 1)
        return "0";
    const int largeurInt = static_cast<int>(largeur);
    for (std::size_t garde = 16; garde >= 1; --garde) {
        std::string chiffres = tous;
        int premier = premierExact;
        Arrondit(chiffres, premier, garde);
        if (premier > ExposantMax)
            throw ErreurCalculatrice::Depassement();
        if (premier < -ExposantMax)
            return "0";
        while (chiffres.size() > 1 && chiffres.back() == '0')
            chiffres.pop_back();
        const int entiers = premier + 1 + (valeur.negatif ? 1 : 0);
        if (premier >= -5 && entiers <= largeurInt) {
            const std::string fixe = Fixe(chiffres, premier, valeur.negatif);
            if (fixe.size() <= largeur)
                return fixe;
        } else {
            const std::string exposant = AvecExposant(chiffres, premier, valeur.negatif);
            if (exposant.size() <= largeur)
                return exposant;
        }
    }
    // Not even one digit fits: the width is too small for this number.
    throw ErreurCalculatrice::Depassement();
}

void Calculatrice::Efface()
{
    affichage_.clear();
    accu_ = {};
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
    // A comma that starts an entry starts "0,", as on a desk calculator.
    if (nouvelleSaisie_) {
        affichage_ = "0,";
        nouvelleSaisie_ = false;
        nouvelOperande_ = true;
        return;
    }
    if (affichage_.find_first_of(",E") != std::string::npos || affichage_.size() >= Largeur)
        return;
    if (affichage_.empty())
        affichage_.assign(1, '0'); // not = "0": a false -Wrestrict in GCC 12
    affichage_ += ',';
    nouvelOperande_ = true;
}

NombreDecimal Calculatrice::MontreResultat(const NombreDecimal& valeur)
{
    std::string texte = ResultatAjuste(valeur, Largeur);
    NombreDecimal montre = LitDecimal(texte);
    affichage_ = std::move(texte);
    return montre;
}

// False when there was no accumulator and the display held no number: the display is emptied
// and nothing else happens.
bool Calculatrice::Evalue()
{
    if (!accuValide_) {
        NombreDecimal valeur;
        if (!EssaieLitDecimal(affichage_, valeur)) {
            affichage_.clear();
            return false;
        }
        accu_ = valeur;
        accuValide_ = true;
    } else if (nouvelOperande_) {
        const NombreDecimal operande = LitDecimal(affichage_);
        NombreDecimal resultat = operande;
        switch (operateur_) {
        case '+':
            resultat = Somme(accu_, operande);
            break;
        case '-':
            resultat = Somme(accu_, Oppose(operande));
            break;
        case '*':
            resultat = Produit(accu_, operande);
            break;
        case '/':
            resultat = Quotient(accu_, operande);
            break;
        default:
            // No operator pending: a number entered after a result starts a new calculation.
            break;
        }
        accu_ = MontreResultat(resultat);
    } else {
        accu_ = MontreResultat(accu_);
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
    NombreDecimal un;
    un.coefficient = 1;
    Fonction(Quotient(un, LitDecimal(affichage_)));
}

void Calculatrice::Racine()
{
    Fonction(RacineCarree(LitDecimal(affichage_)));
}

void Calculatrice::Fonction(const NombreDecimal& resultat)
{
    const NombreDecimal montre = MontreResultat(resultat);
    nouvelleSaisie_ = true;
    // With an operator pending, the result is its operand; else it replaces the accumulator.
    if (operateur_) {
        nouvelOperande_ = true;
    } else {
        accu_ = montre;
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
