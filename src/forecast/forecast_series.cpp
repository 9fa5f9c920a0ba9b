#include "forecast/forecast_series.h"

#include "common/amount.h"

#include <cmath>

namespace {

double LitOuZero(std::string_view t)
{
    double v = 0;
    if (t.find_first_not_of(' ') == std::string_view::npos || !EssaieLitMontant(t, v))
        return 0;
    return v;
}

} // namespace

std::vector<BarreEtat> BarresEtat(const Etat& etat)
{
    std::vector<BarreEtat> barres;
    barres.reserve(etat.lignes.size());
    for (const auto& l : etat.lignes) {
        BarreEtat b{l.poste, LitOuZero(l.prevu), std::fabs(l.net), l.net < 0};
        if (b.prevu != 0 || b.realise != 0)
            barres.push_back(std::move(b));
    }
    return barres;
}
