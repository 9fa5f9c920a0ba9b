/*
 * Helpers for both calculators: they read typed fields, write a row's date, close a table with its
 * totals and stop a calculation whose figures are no longer finite.
 */
#include "calc/table.h"

#include "common/amount.h"
#include "common/errors.h"

#include <climits>
#include <cmath>
#include <cstdio>

std::string TexteDateLigne(int jour, int mois, int annee)
{
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%02d/%02d/%d", jour, mois, annee);
    return tampon;
}

int LitDuree(std::string_view texte)
{
    try {
        const long long n = LitEntier(texte);
        // The range is tested on the long long, before the cast could change the value.
        return n < INT_MIN || n > INT_MAX ? 0 : static_cast<int>(n);
    } catch (const ErreurConversion&) {
        // Callers give 0 its meaning: the loan throws unless a payment is typed, the savings plan
        // returns an empty answer.
        return 0;
    }
}

double LitChamp(const std::string& texte, double vide)
{
    return texte.empty() ? vide : LitMontant(texte);
}

void AjouteTotaux(std::vector<LigneCalcul>& lignes, double total2, double total3, double total4)
{
    lignes.emplace_back();
    lignes.push_back({"", "Totaux", FormatMontant(total2), FormatMontant(total3), FormatMontant(total4)});
}

void VerifieFini(std::initializer_list<double> valeurs)
{
    for (double v : valeurs)
        if (!std::isfinite(v))
            throw ErreurCalcul::Impossible();
}
