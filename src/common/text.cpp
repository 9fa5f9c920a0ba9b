#include "common/text.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

char MajAZ(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string MajAZ(std::string_view texte)
{
    std::string r(texte);
    for (char& c : r)
        c = MajAZ(c);
    return r;
}

std::string_view Rogne(std::string_view texte)
{
    const auto debut = texte.find_first_not_of(' ');
    if (debut == std::string_view::npos)
        return {};
    return texte.substr(debut, texte.find_last_not_of(' ') - debut + 1);
}

std::string AligneDroite(std::string_view texte, std::size_t largeur)
{
    std::string r;
    if (texte.size() < largeur)
        r.assign(largeur - texte.size(), ' ');
    r += texte;
    return r;
}

namespace {
std::int16_t SommeCode(std::string_view nom)
{
    std::uint16_t somme = 0;
    for (char c : nom)
        somme = static_cast<std::uint16_t>(somme + static_cast<unsigned char>(c));
    return static_cast<std::int16_t>(somme);
}
} // namespace

std::string CodeCompte(std::string_view nom)
{
    // A negative sum prints as its 32-bit two's complement, as the integer-to-hex routine did.
    const auto valeur = static_cast<std::uint32_t>(static_cast<std::int32_t>(SommeCode(nom)));
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%03X", valeur);
    return tampon;
}

bool CodeCompteTientSurTrois(std::string_view nom)
{
    const auto somme = SommeCode(nom);
    return somme >= 0 && somme < 4096;
}

std::string NomFichier(std::string_view base, std::string_view extension)
{
    std::string r(base.substr(0, base.find('.')));
    r += extension;
    return r;
}

std::string NomHote()
{
    char nom[256] = {};
    ::gethostname(nom, sizeof nom - 1);
    std::string r = nom;
    for (auto& c : r)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';
    return r;
}

std::size_t HachageAZ::operator()(std::string_view s) const
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : s) {
        h ^= static_cast<unsigned char>(MajAZ(c));
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

bool EgalAZ::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (MajAZ(a[i]) != MajAZ(b[i]))
            return false;
    return true;
}

int NombreEcrit(std::string_view chiffres)
{
    int v = 0;
    for (const char c : chiffres) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}
