/*
 * Works out a loan's payment and its month-by-month table from the typed fields. The amount, the
 * rate and the payment are tested in that order, and a failed test returns at once, empty or with
 * a refusal. Past them, one loop splits each payment into interest and principal and carries the
 * balance down to almost nil or to the row limit. A non-finite figure leaves by exception, so no
 * partial table comes back.
 */
#include "calc/loan.h"

#include "common/amount.h"

#include <cmath>

namespace {
// The table never runs longer, whatever the payment.
constexpr int LignesMax = 292;
// What is left unpaid at the end rather than making a last month of it.
constexpr double Reliquat = 0.7;
} // namespace

Calcul CalculeEmprunt(const SaisieEmprunt& saisie, const Date& aujourdhui)
{
    Calcul calcul;
    if (saisie.montant.empty())
        return calcul;
    const double C = LitMontant(saisie.montant);
    if (saisie.interets.empty())
        return calcul;
    const double R = LitMontant(saisie.interets);
    if (R < 1.0) {
        calcul.issue = Calcul::Refus;
        calcul.message = "Taux d'int\xE9r\xEAt insufisant";
        return calcul;
    }
    const double i = R / 1200;
    const int n = saisie.duree;
    double M = 0;
    if (!saisie.mensualites.empty()) {
        M = LitMontant(saisie.mensualites);
    } else {
        // Zero months would make the divisor below 1 - exp(0) = 0.
        if (n == 0)
            throw ErreurCalcul::DivisionParZero();
        // exp(-n * log(1 + i)) is (1 + i) to the power -n. With C = 10000, R = 12 and n = 12, i is
        // 0.01 and M about 888.49.
        M = C * i / (1 - std::exp(-static_cast<double>(n) * std::log(1 + i)));
    }
    // The first month repays at least 1.1 of principal, so the balance always falls.
    const double Mmin = C * R / 1200 + 1.1;
    VerifieFini({C, M, Mmin});
    if (M < Mmin) {
        calcul.issue = Calcul::Refus;
        calcul.message = "La mensualit\xE9 doit \xEAtre > " + FormatMontant(Mmin);
        return calcul;
    }

    calcul.issue = Calcul::Tableau;
    calcul.mensualite = FormatMontant(M);
    if (!(M > 0))
        return calcul;
    int mois = aujourdhui.mois, annee = aujourdhui.annee;
    MoisSuivant(annee, mois);
    double S = C, totalP = 0, totalI = 0;
    for (int r = 1; r <= LignesMax; ++r) {
        const double I = S * R / 1200;
        // A balance below the payment is repaid whole, which ends the table: S = 50 with M = 100
        // gives P = 50 and a new balance of 0.
        const double P = S < M ? S : M - I;
        totalP += P;
        totalI += I;
        S = S - P;
        VerifieFini({I, P, S, totalP, totalI, totalP + totalI});
        calcul.lignes.push_back({std::to_string(r), TexteDateLigne(aujourdhui.jour, mois, annee),
                                 FormatMontant(P), FormatMontant(I), FormatMontant(S)});
        calcul.duree = r;
        MoisSuivant(annee, mois);
        if (S <= Reliquat)
            break;
    }
    AjouteTotaux(calcul.lignes, totalP, totalI, totalP + totalI);
    return calcul;
}
