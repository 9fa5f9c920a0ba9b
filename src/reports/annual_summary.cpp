#include "reports/annual_summary.h"

#include "reports/category_totals.h"

std::string TitreBilan(int annee, std::string_view comptes)
{
    std::string titre = "Bilan " + std::to_string(annee);
    if (!comptes.empty())
        titre.append(" - ").append(comptes);
    return titre;
}

TotauxPostes TotauxBilan(const Ecritures& store, const std::vector<std::string>& postes, int annee,
                         const FiltreComptes& comptes)
{
    TotauxPostes totaux(postes);
    const std::string an = std::to_string(annee);
    if (an.size() == 4) {
        for (std::size_t i = 0; i < store.Taille(); ++i) {
            const std::string_view l = store.Ligne(i);
            if (l.size() < 13 || l.substr(3, 4) != an || !comptes.Garde(l))
                continue;
            // Any cell whose text is a category's name matches, but only a category cell has
            // the row's spending and income cells two and three lines further.
            if (CelluleVoisine(store, i, 2, '3').empty() && CelluleVoisine(store, i, 3, '4').empty())
                continue;
            if (auto* cumul = totaux.Trouve(l.substr(13)))
                TotauxPostes::AjouteRangee(store, i, *cumul);
            else if (l[12] == '1')
                TotauxPostes::AjouteRangee(store, i, totaux.Autres());
        }
    }
    return totaux;
}

std::vector<RangeeRapport> RangeesBilan(const TotauxPostes& totaux, const std::vector<std::string>& postes)
{
    std::vector<RangeeRapport> rangees = totaux.Rangees(postes, 21, 21);
    const TotauxPostes::Cumul& autres = totaux.Autres();
    if (autres.depenses != 0 || autres.recettes != 0)
        rangees.push_back(
            {std::string(AutresPostes), TexteTotal(autres.depenses, 21), TexteTotal(autres.recettes, 21)});
    return rangees;
}

std::vector<RangeeRapport> Bilan(const Ecritures& store, const std::vector<std::string>& postes, int annee)
{
    return RangeesBilan(TotauxBilan(store, postes, annee), postes);
}
