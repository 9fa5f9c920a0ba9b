/*
 * Grows a savings balance month by month and lists each step. An empty rate or a zero duration
 * gives an empty answer, too long a duration a refusal, while an empty deposit counts as 0.
 * Without a positive monthly deposit no row is written, even if there is a first deposit.
 */
#include "calc/savings.h"

#include "common/amount.h"

Calcul CalculePlacement(const SaisiePlacement& saisie, const Date& aujourdhui)
{
    Calcul calcul;
    const double A = LitChamp(saisie.apport, 0);
    if (saisie.interets.empty())
        return calcul;
    const double R = LitMontant(saisie.interets);
    const int n = saisie.duree;
    if (n == 0)
        return calcul;
    if (n > DureeMaxPlacement) {
        calcul.issue = Calcul::Refus;
        calcul.message = "La dur\xE9"
                         "e ne peut d\xE9passer 1200 mois";
        return calcul;
    }
    const double M = LitChamp(saisie.mensualites, 0);

    calcul.issue = Calcul::Tableau;
    calcul.mensualite = FormatMontant(M);
    if (!(M > 0))
        return calcul;
    int mois = aujourdhui.mois, annee = aujourdhui.annee;
    MoisSuivant(annee, mois);
    double S = A, capital = 0, totalI = 0, totalM = 0;
    for (int r = 1; r <= n; ++r) {
        // The deposit is paid at the end of the month: it earns interest from the next one on.
        const double I = S * R / 1200;
        S = S + M + I;
        capital = S;
        totalI += I;
        totalM += M;
        VerifieFini({I, S, totalI, totalM});
        calcul.lignes.push_back({std::to_string(r), TexteDateLigne(aujourdhui.jour, mois, annee),
                                 FormatMontant(S), FormatMontant(I), FormatMontant(M)});
        calcul.duree = r;
        MoisSuivant(annee, mois);
    }
    // The capital total is the last balance, not a sum; totalM leaves out the first deposit.
    AjouteTotaux(calcul.lignes, capital, totalI, totalM);
    return calcul;
}
