#include "reports/breakdown.h"

#include "common/date.h"
#include "common/text.h"
#include "reports/category_totals.h"

std::string TitreRepartition(std::string_view compte, const Periode& periode)
{
    std::string titre(compte);
    titre += " - ";
    titre += periode.Intitule();
    return titre;
}

namespace {

// A total for each category, none counted yet: its name in the case the store's lines are matched in.
TotauxPostes Vides(const std::vector<std::string>& postes)
{
    std::vector<std::string> cles;
    cles.reserve(postes.size());
    for (const auto& p : postes)
        cles.push_back(MajAZ(p));
    return TotauxPostes(cles);
}

// The rows whose category line (column 1) `garde` keeps, added to their category's total.
template <class F> void Cumule(const Ecritures& store, TotauxPostes& totaux, F&& garde)
{
    std::string texte;
    for (std::size_t i = 0; i < store.Taille(); ++i) {
        const std::string_view l = store.Ligne(i);
        if (l.size() < 13 || l[12] != '1' || !garde(l))
            continue;
        texte.assign(l.substr(13));
        for (char& c : texte)
            c = MajAZ(c);
        if (auto* cumul = totaux.Trouve(texte))
            TotauxPostes::AjouteRangee(store, i, *cumul);
    }
}

} // namespace

TotauxPostes TotauxRepartition(const Ecritures& store, const std::vector<std::string>& postes,
                               const FiltreComptes& comptes, const Periode& periode)
{
    TotauxPostes totaux = Vides(postes);
    // The year and the month as the keys of the store hold them, after the account's code.
    const std::string mois = periode.TexteAnnee() + periode.TexteMois();
    if (mois.size() == LongueurCle - 3)
        Cumule(store, totaux,
               [&](std::string_view l) { return l.substr(3, mois.size()) == mois && comptes.Garde(l); });
    return totaux;
}

TotauxPostes TotauxRepartition(const Ecritures& store, const std::vector<std::string>& postes,
                               std::string_view compte, const Periode& periode)
{
    TotauxPostes totaux = Vides(postes);
    // Account, year and month as the keys of the store hold them; an account code of four
    // digits or a year outside 1000-9999 is never in a key, and so matches nothing.
    const std::string prefixe = MajAZ(CodeCompte(compte) + periode.TexteAnnee() + periode.TexteMois());
    if (prefixe.size() == LongueurCle)
        Cumule(store, totaux, [&](std::string_view l) {
            for (std::size_t k = 0; k < LongueurCle; ++k)
                if (l[k] != prefixe[k] && MajAZ(l[k]) != prefixe[k])
                    return false;
            return true;
        });
    return totaux;
}

std::vector<RangeeRapport> Repartition(const Ecritures& store, const std::vector<std::string>& postes,
                                       std::string_view compte, const Periode& periode)
{
    return TotauxRepartition(store, postes, compte, periode).Rangees(postes, 20, 18);
}
