#include "common/amount.h"

#include "common/errors.h"
#include "common/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

namespace {

bool EstChiffre(char c)
{
    return c >= '0' && c <= '9';
}

// Checks the grammar and gives the text in the form from_chars reads.
bool FormeC(std::string_view texte, std::string& c)
{
    texte = Rogne(texte);
    std::size_t i = 0;
    c.clear();
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) {
        if (texte[i] == '-')
            c += '-';
        ++i;
    }
    int chiffres = 0;
    bool virgule = false;
    for (; i < texte.size(); ++i) {
        const char ch = texte[i];
        if (EstChiffre(ch)) {
            ++chiffres;
            c += ch;
        } else if (ch == ',' && !virgule) {
            virgule = true;
            c += '.';
        } else {
            break;
        }
    }
    if (chiffres == 0)
        return false;
    if (i < texte.size() && (texte[i] == 'e' || texte[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < texte.size() && (texte[i] == '+' || texte[i] == '-'))
            c += texte[i++];
        int exposant = 0;
        for (; i < texte.size() && EstChiffre(texte[i]); ++i, ++exposant)
            c += texte[i];
        if (exposant == 0)
            return false;
    }
    return i == texte.size();
}

// A finite number as its shortest digits d1 d2 ... and the exponent e of d1 (value
// d1.d2... x 10^e).
struct Decimal
{
    std::string chiffres;
    int exposant = 0;
    bool negatif = false;
};

Decimal Decompose(double valeur)
{
    char tampon[64];
    const auto res = std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::scientific);
    const std::string_view s(tampon, static_cast<std::size_t>(res.ptr - tampon));
    Decimal d;
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negatif = true;
        ++i;
    }
    for (; i < s.size() && s[i] != 'e'; ++i)
        if (EstChiffre(s[i]))
            d.chiffres += s[i];
    int exposant = 0;
    std::from_chars(s.data() + i + 1 + (s[i + 1] == '+'), s.data() + s.size(), exposant);
    d.exposant = exposant;
    return d;
}

// Keeps the first `garde` digits, rounding half away from zero on the next one.
void Arrondit(Decimal& d, int garde)
{
    if (garde >= static_cast<int>(d.chiffres.size()))
        return;
    if (garde < 0) {
        d.chiffres.clear();
        return;
    }
    const bool hausse = d.chiffres[static_cast<std::size_t>(garde)] >= '5';
    d.chiffres.resize(static_cast<std::size_t>(garde));
    if (!hausse)
        return;
    int k = garde - 1;
    for (; k >= 0 && d.chiffres[static_cast<std::size_t>(k)] == '9'; --k)
        d.chiffres[static_cast<std::size_t>(k)] = '0';
    if (k >= 0) {
        ++d.chiffres[static_cast<std::size_t>(k)];
    } else {
        d.chiffres.insert(d.chiffres.begin(), '1');
        ++d.exposant;
    }
}

bool EstNul(const Decimal& d)
{
    return d.chiffres.find_first_not_of('0') == std::string::npos;
}

// Fixed form with `decimales` digits after the comma, or all the digits when negative.
std::string Fixe(const Decimal& d, int decimales)
{
    const int n = static_cast<int>(d.chiffres.size());
    const int entiers = d.exposant + 1;
    auto chiffre = [&](int i) { return i >= 0 && i < n ? d.chiffres[static_cast<std::size_t>(i)] : '0'; };
    std::string r = d.negatif && !EstNul(d) ? "-" : "";
    if (entiers <= 0)
        r += '0';
    for (int i = 0; i < entiers; ++i)
        r += chiffre(i);
    const int fin = decimales >= 0 ? entiers + decimales : n;
    if (fin > entiers) {
        r += ',';
        for (int i = entiers; i < fin; ++i)
            r += chiffre(i);
    }
    return r;
}

std::string NonFini(double valeur)
{
    if (std::isnan(valeur))
        return "NAN";
    return valeur < 0 ? "-INF" : "INF";
}

} // namespace

namespace {

enum class Lecture { Lu, Refuse, Autre };

// The amounts the ledger stores (a sign, at most 15 digits with one decimal comma, no exponent)
// without building the C form: the digits as a whole number and one division by a power of ten,
// both exact in a double, give the correctly rounded value, as from_chars does. A text without
// a digit before anything else (an empty cell) is refused here as the general grammar refuses
// it; any other text (an exponent, more digits) takes the general path.
Lecture LectureRapide(std::string_view texte, double& valeur)
{
    static constexpr double Puissances[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0, fin = texte.size();
    while (i < fin && texte[i] == ' ')
        ++i;
    while (fin > i && texte[fin - 1] == ' ')
        --fin;
    const bool negatif = i < fin && texte[i] == '-';
    if (i < fin && (texte[i] == '+' || texte[i] == '-'))
        ++i;
    std::uint64_t entier = 0;
    int chiffres = 0, decimales = 0;
    bool virgule = false;
    for (; i < fin; ++i) {
        const char ch = texte[i];
        if (EstChiffre(ch)) {
            ++chiffres;
            entier = entier * 10 + static_cast<std::uint64_t>(ch - '0');
            decimales += virgule;
        } else if (ch == ',' && !virgule) {
            virgule = true;
        } else {
            break;
        }
    }
    if (chiffres == 0)
        return Lecture::Refuse;
    if (i < fin || chiffres > 15)
        return Lecture::Autre;
    const double v = static_cast<double>(entier) / Puissances[decimales];
    valeur = negatif ? -v : v;
    return Lecture::Lu;
}

} // namespace

bool EssaieLitMontant(std::string_view texte, double& valeur)
{
    switch (LectureRapide(texte, valeur)) {
    case Lecture::Lu:
        return true;
    case Lecture::Refuse:
        return false;
    case Lecture::Autre:
        break;
    }
    std::string c;
    if (!FormeC(texte, c))
        return false;
    const auto res = std::from_chars(c.data(), c.data() + c.size(), valeur);
    return res.ec == std::errc{} && res.ptr == c.data() + c.size();
}

double LitMontant(std::string_view texte)
{
    double valeur = 0;
    if (!EssaieLitMontant(texte, valeur))
        throw ErreurConversion::Flottant(std::string(texte));
    return valeur;
}

long long LitEntier(std::string_view texte)
{
    const auto t = Rogne(texte);
    std::size_t debut = !t.empty() && t[0] == '+' ? 1 : 0;
    long long valeur = 0;
    const auto res = std::from_chars(t.data() + debut, t.data() + t.size(), valeur);
    if (t.size() == debut || res.ec != std::errc{} || res.ptr != t.data() + t.size() ||
        (debut == 1 && t.size() > 1 && t[1] == '-'))
        throw ErreurConversion::Entier(std::string(texte));
    return valeur;
}

std::string FormatMontant(double valeur)
{
    if (!std::isfinite(valeur))
        return NonFini(valeur);
    Decimal d = Decompose(valeur);
    Arrondit(d, d.exposant + 1 + 2);
    if (d.chiffres.empty())
        return "0,00";
    return Fixe(d, 2);
}

std::optional<std::string> MontantDecimal(std::string_view texte)
{
    std::string c;
    if (!FormeC(texte, c))
        return std::nullopt;
    Decimal d;
    std::size_t i = 0;
    d.negatif = c[0] == '-';
    i += d.negatif;
    int entiers = 0;
    bool virgule = false;
    for (; i < c.size() && c[i] != 'e'; ++i) {
        if (c[i] == '.') {
            virgule = true;
        } else if (d.chiffres.empty() && c[i] == '0') {
            if (virgule)
                --entiers; // a zero after the comma, before the first digit
        } else {
            d.chiffres += c[i];
            entiers += !virgule;
        }
    }
    long exposant = 0;
    if (i < c.size()) {
        const char* debut = c.data() + i + 1 + (c[i + 1] == '+');
        // Beyond a few hundred places no double holds the value anyway.
        if (c.size() - i > 6 || std::from_chars(debut, c.data() + c.size(), exposant).ec != std::errc{})
            return std::string();
    }
    if (d.chiffres.empty())
        return "0,00";
    d.exposant = static_cast<int>(entiers - 1 + exposant);
    Arrondit(d, d.exposant + 1 + 2);
    if (d.chiffres.empty())
        return "0,00";
    return Fixe(d, 2);
}

std::string FormatGeneral(double valeur)
{
    if (!std::isfinite(valeur))
        return NonFini(valeur);
    if (valeur == 0)
        return "0";
    Decimal d = Decompose(valeur);
    Arrondit(d, 15);
    while (d.chiffres.size() > 1 && d.chiffres.back() == '0')
        d.chiffres.pop_back();
    if (d.exposant >= -5 && d.exposant <= 14)
        return Fixe(d, -1);
    std::string r = d.negatif ? "-" : "";
    r += d.chiffres[0];
    if (d.chiffres.size() > 1) {
        r += ',';
        r += d.chiffres.substr(1);
    }
    r += 'E';
    r += std::to_string(d.exposant);
    return r;
}
