#include "reports/period.h"

#include <algorithm>

Periode::Periode(int annee, int mois) : annee_(annee), mois_(std::clamp(mois, 1, 12)) {}

void Periode::MoisSuivant()
{
    if (++mois_ > 12) {
        mois_ = 1;
        ++annee_;
    }
}

void Periode::MoisPrecedent()
{
    if (--mois_ < 1) {
        mois_ = 12;
        --annee_;
    }
}

void Periode::ChoisitMois(int mois)
{
    if (mois >= 1 && mois <= 12)
        mois_ = mois;
}

std::string Periode::TexteAnnee() const
{
    return std::to_string(annee_);
}

std::string Periode::TexteMois() const
{
    return (mois_ < 10 ? "0" : "") + std::to_string(mois_);
}
