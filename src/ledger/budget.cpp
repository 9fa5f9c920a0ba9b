#include "ledger/budget.h"

#include "ledger/balances.h"

void Budget::Charge(const std::string& base)
{
    const bool lu = ecritures_.Charge(base);
    storeModifie_ = false;
    if (lu && apresChargement_)
        apresChargement_(ecritures_);
}

void Budget::Sauve(const std::string& base)
{
    EcritMois();
    ecritures_.Sauve(base);
}

void Budget::EcritMois()
{
    if (mois_.EcritMois(ecritures_))
        storeModifie_ = true;
}

void Budget::SetCompte(const std::string& nom, bool montre)
{
    VerifieNomCompte(nom); // before anything is written back
    if (montre)
        EcritMois();
    mois_.SetNomCompte(nom);
    if (montre)
        LitMois();
}

void Budget::AllerA(int annee, int mois)
{
    EcritMois();
    mois_.SetMois(annee, mois);
    LitMois();
}

void Budget::MoisSuivant()
{
    const int m = mois_.NumeroMois();
    AllerA(m == 12 ? mois_.Annee() + 1 : mois_.Annee(), m == 12 ? 1 : m + 1);
}

void Budget::MoisPrecedent()
{
    const int m = mois_.NumeroMois();
    AllerA(m == 1 ? mois_.Annee() - 1 : mois_.Annee(), m == 1 ? 12 : m - 1);
}

void Budget::Soldes(std::vector<std::string>& comptes) const
{
    ::Soldes(comptes, ecritures_);
}
