#include "app/data_files.h"

void FichiersDonnees::ChargeTout()
{
    charges_ = 0;
    for (auto* p : proprietaires_) {
        p->Charge(base_);
        ++charges_;
    }
}

void FichiersDonnees::SauveTout()
{
    for (std::size_t i = 0; i < charges_; ++i)
        proprietaires_[i]->Sauve(base_);
}

bool FichiersDonnees::Modifie() const
{
    for (auto* p : proprietaires_)
        if (p->Modifie())
            return true;
    return false;
}
