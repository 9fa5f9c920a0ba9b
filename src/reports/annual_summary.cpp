#include "reports/annual_summary.h"

#include "reports/category_totals.h"

std::string TitreBilan(int annee)
{
    return "Bilan " + std::to_string(annee);
}

TotauxPostes TotauxBilan(const Ecritures& store, const std::vector<std::string>& postes, int annee)
{
    TotauxPostes totaux(postes);
    const std::string an = std::to_string(annee);
    if (an.size() == 4) {
        for (std::size_t i = 0; i < store.Taille(); ++i) {
            const std::string_view l = store.Ligne(i);
            if (l.size() < 13 || l.substr(3, 4) != an)
                continue;
            // Any cell whose text is a category's name matches, but only a category cell has
            // the row's spending and income cells two and three lines further.
            if (CelluleVoisine(store, i, 2, '3').empty() && CelluleVoisine(store, i, 3, '4').empty())
                continue;
            if (auto* cumul = totaux.Trouve(l.substr(13)))
                TotauxPostes::AjouteRangee(store, i, *cumul);
        }
    }
    return totaux;
}

std::vector<RangeeRapport> Bilan(const Ecritures& store, const std::vector<std::string>& postes, int annee)
{
    return TotauxBilan(store, postes, annee).Rangees(postes, 21, 21);
}
