#include "ledger/balances.h"

#include "common/amount.h"
#include "common/text.h"

#include <algorithm>
#include <cstdint>

namespace {

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Index of a three-digit account code, or -1.
int IndexCode(std::string_view l)
{
    if (l.size() < 3)
        return -1;
    const int a = Hex(l[0]), b = Hex(l[1]), c = Hex(l[2]);
    return a < 0 || b < 0 || c < 0 ? -1 : (a << 8) | (b << 4) | c;
}

} // namespace

// Straight to cents; the value is the general reading's, since cents / 100 is rounded once, as
// the decimal text is.
bool LitMontantLedger(std::string_view t, double& valeur)
{
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    const bool negatif = i < t.size() && t[i] == '-';
    i += negatif ? 1 : 0;
    const std::size_t debutChiffres = i;
    std::int64_t cents = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - debutChiffres < 13)
        cents = cents * 10 + (t[i++] - '0');
    if (i == debutChiffres)
        return EssaieLitMontant(t, valeur);
    int decimales = 0;
    if (i < t.size() && t[i] == ',') {
        ++i;
        while (decimales < 2 && i < t.size() && t[i] >= '0' && t[i] <= '9') {
            cents = cents * 10 + (t[i++] - '0');
            ++decimales;
        }
    }
    if (i != t.size())
        return EssaieLitMontant(t, valeur);
    for (; decimales < 2; ++decimales)
        cents *= 10;
    const double v = static_cast<double>(cents) / 100.0;
    valeur = negatif ? -v : v;
    return true;
}

namespace {

struct Mouvements
{
    double depenses = 0, recettes = 0;
};

} // namespace

void Soldes(std::vector<std::string>& comptes, const Ecritures& store)
{
    std::vector<std::string> noms;
    std::vector<double> ouvertures;
    for (const auto& ligne : comptes) {
        const auto p = ligne.find(EspaceInsecable);
        noms.push_back(ligne.substr(0, p));
        std::string_view reste =
            p == std::string::npos ? std::string_view{} : std::string_view(ligne).substr(p);
        reste.remove_prefix(std::min(reste.find_first_not_of(EspaceInsecable), reste.size()));
        ouvertures.push_back(LitMontant(reste));
    }

    // One pass over the store for every account at once.
    std::vector<Mouvements> parCode(4096);
    for (std::size_t i = 0; i < store.Taille(); ++i) {
        const std::string_view l = store.Ligne(i);
        if (l.size() < 13 || (l[12] != '3' && l[12] != '4'))
            continue;
        const int index = IndexCode(l);
        double valeur;
        if (index < 0 || !LitMontantLedger(l.substr(13), valeur))
            continue;
        (l[12] == '3' ? parCode[index].depenses : parCode[index].recettes) += valeur;
    }

    for (std::size_t i = 0; i < comptes.size(); ++i) {
        const std::string code = CodeCompte(noms[i]);
        const int index = code.size() == 3 ? IndexCode(code) : -1;
        const Mouvements m = index >= 0 ? parCode[index] : Mouvements{};
        comptes[i] = noms[i] + '\0' + FormatMontant(ouvertures[i] - m.depenses + m.recettes);
    }
}
