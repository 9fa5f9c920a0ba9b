#include "reports/period.h"

#include "common/date.h"

#include <algorithm>

Periode::Periode(int annee, int mois) : annee_(annee), mois_(std::clamp(mois, 1, 12)) {}

void Periode::MoisSuivant()
{
    ::MoisSuivant(annee_, mois_);
}

void Periode::MoisPrecedent()
{
    ::MoisPrecedent(annee_, mois_);
}

void Periode::ChoisitMois(int mois)
{
    if (mois >= 1 && mois <= 12)
        mois_ = mois;
}

std::string Periode::Intitule() const
{
    return NomMois(mois_) + " " + TexteAnnee();
}

std::string Periode::TexteAnnee() const
{
    return std::to_string(annee_);
}

std::string Periode::TexteMois() const
{
    // Built forwards: a literal put in front of the number sets off a false -Wrestrict in GCC 12.
    std::string t(mois_ < 10 ? 1 : 0, '0');
    return t += std::to_string(mois_);
}
