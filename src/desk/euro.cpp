#include "desk/euro.h"

#include "common/errors.h"

#include <cstdint>

namespace {

bool EstChiffre(char c)
{
    return c >= '0' && c <= '9';
}

// A whole number with `decimales` figures after the comma, dropping trailing zeros.
std::string Ecrit(std::int64_t n, int decimales)
{
    std::string texte = std::to_string(n);
    if (texte.size() <= static_cast<std::size_t>(decimales))
        texte.insert(0, static_cast<std::size_t>(decimales) + 1 - texte.size(), '0');
    std::string fin = texte.substr(texte.size() - static_cast<std::size_t>(decimales));
    texte.resize(texte.size() - static_cast<std::size_t>(decimales));
    while (!fin.empty() && fin.back() == '0')
        fin.pop_back();
    if (!fin.empty())
        texte += ',' + fin;
    return texte;
}

// round(x * multiplicateur / diviseur) to the nearest whole number, ties to the even one, for
// x the decimal number of `chiffres` with `decimales` figures after the comma. Nothing when the
// result exceeds INT32_MAX. Both factors are at most INT32_MAX, so no step overflows.
std::optional<std::int64_t> Arrondi(const std::string& chiffres, std::size_t decimales,
                                    std::int64_t multiplicateur, std::int64_t diviseur)
{
    // x * multiplicateur, as decimal figures (least significant first), exactly.
    std::string produit;
    std::int64_t retenue = 0;
    for (auto c = chiffres.rbegin(); c != chiffres.rend(); ++c) {
        const std::int64_t v = (*c - '0') * multiplicateur + retenue;
        produit += static_cast<char>('0' + v % 10);
        retenue = v / 10;
    }
    for (; retenue > 0; retenue /= 10)
        produit += static_cast<char>('0' + retenue % 10);
    // Long division of its whole part by the divisor.
    std::int64_t quotient = 0;
    std::int64_t reste = 0;
    std::size_t i = produit.size();
    for (; i > decimales; --i) {
        reste = reste * 10 + (produit[i - 1] - '0');
        quotient = quotient * 10 + reste / diviseur;
        reste %= diviseur;
        if (quotient > INT32_MAX)
            return std::nullopt;
    }
    // The fraction left is (reste + f) / diviseur, f being the figures after the comma.
    bool fEstNul = true;
    int fCompareDemi = -1; // f against 1/2
    for (std::size_t k = i; k > 0; --k) {
        const char c = produit[k - 1];
        if (k == i)
            fCompareDemi = c > '5' ? 1 : (c < '5' ? -1 : 0);
        else if (c != '0' && fCompareDemi == 0)
            fCompareDemi = 1;
        if (c != '0')
            fEstNul = false;
    }
    int compare = 0; // the fraction against 1/2
    if (fEstNul)
        compare = 2 * reste < diviseur ? -1 : (2 * reste > diviseur ? 1 : 0);
    else if (2 * reste + 1 == diviseur)
        compare = fCompareDemi;
    else
        compare = 2 * reste + 1 < diviseur ? -1 : 1;
    if (compare > 0 || (compare == 0 && quotient % 2 == 1))
        ++quotient;
    if (quotient > INT32_MAX)
        return std::nullopt;
    return quotient;
}

} // namespace

std::optional<std::string> Convertit(std::string_view montant, Sens sens, std::int64_t taux)
{
    if (taux < 1 || taux > Convertisseur::TauxMaximal)
        return std::nullopt;
    std::string chiffres;
    std::size_t decimales = 0;
    bool virgule = false;
    for (const char c : montant) {
        if (EstChiffre(c)) {
            chiffres += c;
            if (virgule)
                ++decimales;
        } else if (c == ',' && !virgule) {
            virgule = true;
        } else {
            return std::nullopt;
        }
    }
    if (chiffres.empty())
        return std::nullopt;
    // Francs to euros: x * 100 / taux euros, in cents. Euros to francs: x * taux / 1000
    // francs, in cents and then to the tenth: round(x * taux / 10) tenths.
    const auto n = sens == Sens::FrancsEnEuros ? Arrondi(chiffres, decimales, 10000, taux)
                                               : Arrondi(chiffres, decimales, taux, 10);
    if (!n)
        return std::nullopt;
    return Ecrit(*n, sens == Sens::FrancsEnEuros ? 2 : 1);
}

std::string TexteTaux(std::int64_t taux)
{
    return Ecrit(taux, 2);
}

void Convertisseur::Ajoute(char caractere)
{
    if (resultatAffiche_)
        montant_.clear();
    resultatAffiche_ = false;
    montant_ += caractere;
    refus_.clear();
    // A result never stands beside an amount it does not belong to.
    resultat_.clear();
}

void Convertisseur::Chiffre(int chiffre)
{
    Ajoute(static_cast<char>('0' + chiffre));
}

bool Convertisseur::Frappe(char touche)
{
    if (touche == '\r') {
        refus_.clear();
        if (montant_.empty())
            return true; // nothing typed: nothing to say either
        resultatAffiche_ = true;
        if (auto resultat = Convertit(montant_, sens_, taux_)) {
            resultat_ = std::move(*resultat);
            return true;
        }
        // The amount stays in sight beside the reason; the next digit starts a new one.
        resultat_.clear();
        const bool nombre = montant_.find_first_of("0123456789") != std::string::npos &&
                            montant_.find(',') == montant_.rfind(',');
        refus_ = nombre ? "Le montant " + montant_ + " est trop grand pour \xEAtre converti."
                        : ErreurConversion::Flottant(montant_).what();
        return true;
    }
    if (touche == '.')
        touche = ',';
    if (touche != ',' && !EstChiffre(touche))
        return false;
    Ajoute(touche);
    return true;
}

void Convertisseur::ChoisitSens(Sens sens)
{
    if (sens == sens_)
        return;
    sens_ = sens;
    resultat_.clear();
}

void Convertisseur::Monte()
{
    if (taux_ >= TauxMaximal)
        return;
    ++taux_;
    resultat_.clear();
}

void Convertisseur::Descend()
{
    if (taux_ <= 1)
        return;
    --taux_;
    resultat_.clear();
}
