#include "charts/series.h"

#include <algorithm>
#include <cmath>

std::vector<Part> PartsDepenses(const std::vector<Barre>& barres)
{
    double total = 0;
    for (const auto& b : barres)
        if (b.depenses > 0)
            total += b.depenses;
    std::vector<Part> parts, petites;
    if (total <= 0)
        return parts;
    for (const auto& b : barres)
        if (b.depenses > 0)
            (b.depenses / total < 0.02 ? petites : parts)
                .push_back({b.libelle, b.depenses, b.depenses / total * 100});
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& a, const Part& b) { return a.montant > b.montant; });
    if (petites.size() == 1) {
        parts.push_back(petites.front());
    } else if (!petites.empty()) {
        Part autres{"Autres postes", 0, 0};
        for (const auto& p : petites)
            autres.montant += p.montant;
        autres.pourcentage = autres.montant / total * 100;
        parts.push_back(autres);
    }
    return parts;
}

BarreEtat::Ecart BarreEtat::Marque() const
{
    if (prevu <= 0 || !std::isfinite(realise))
        return Ecart::Aucun;
    const double montre = std::nearbyint(realise);
    if (!recette && montre > prevu)
        return Ecart::Depasse;
    if (recette && montre < prevu)
        return Ecart::EnDeca;
    return Ecart::Aucun;
}
