#include "ledger/budget.h"

#include "common/date.h"
#include "ledger/balances.h"
#include "tables/categories.h"
#include "ledger/ledger_trace.h"

Budget::Budget(int annee, int mois) : mois_(annee, mois)
{
    ecritures_.Attend(mois_.Changements(), [this] { EcritMois(); });
}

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

void Budget::Enregistre()
{
    storeModifie_ = false;
    ecritures_.Marque();
    mois_.MarqueEcrit();
}

void Budget::EcritMois()
{
    if (mois_.EcritMois(ecritures_))
        storeModifie_ = true;
}

void Budget::RelitMois()
{
    const bool enModif = mois_.EnModif();
    const int ligne = mois_.LigneModif();
    const auto avant = mois_.Cellules(ligne);
    EcritMois();
    LitMois();
    if (enModif)
        mois_.ReprendCorrection(ligne, avant);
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
    int annee = mois_.Annee(), mois = mois_.NumeroMois();
    ::MoisSuivant(annee, mois);
    AllerA(annee, mois);
}

void Budget::MoisPrecedent()
{
    int annee = mois_.Annee(), mois = mois_.NumeroMois();
    ::MoisPrecedent(annee, mois);
    AllerA(annee, mois);
}

void Budget::Soldes(std::vector<std::string>& comptes) const
{
    ::Soldes(comptes, ecritures_);
}

bool Budget::Valide(const Saisie& saisie)
{
    Pas pas(pile_, mois_.EnModif() ? "la correction" : "la saisie");
    GardeMois(pas, *this);
    Postes* postes = postes_ ? postes_() : nullptr;
    const std::optional<std::size_t> poste =
        postes && !saisie.poste.empty() ? postes->Trouve(saisie.poste) : std::nullopt;
    Saisie s = saisie;
    if (poste)
        s.poste = MajusculeInitiale(postes->Noms()[*poste]);
    if (!mois_.Valide(s))
        return false;
    if (poste)
        postes->Marque(*poste);
    pas.Termine();
    return true;
}

void Budget::Supprime(int rangee)
{
    Pas pas(pile_, "la suppression");
    GardeMois(pas, *this);
    mois_.Supprime(rangee);
    pas.Termine();
}

void Budget::Marque(int col, int rangee)
{
    Pas pas(pile_, "le pointage");
    GardeMois(pas, *this);
    mois_.Marque(col, rangee);
    pas.Termine();
}
