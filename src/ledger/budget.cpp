#include "ledger/budget.h"

#include "common/date.h"
#include "ledger/balances.h"
#include "tables/categories.h"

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
    // Seen first, so that the write-back's own changes of the store do not ask for it again.
    ecritures_.Vu();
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
    Postes* postes = postes_ && !saisie.poste.empty() ? postes_() : nullptr;
    std::size_t poste = 0;
    if (postes) {
        if (const auto i = postes->Trouve(saisie.poste))
            poste = *i;
        else
            postes = nullptr; // not in the table: filed as typed
    }
    Saisie s = saisie;
    if (postes)
        s.poste = MajusculeInitiale(postes->Noms()[poste]);
    if (!mois_.Valide(s))
        return false;
    if (postes)
        postes->Marque(poste);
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

void TraceStockage::Echange()
{
    LignesMois actuelles = store_.Releve(lignes_.cle);
    store_.Remet(lignes_);
    lignes_ = std::move(actuelles);
}

TraceMois::TraceMois(Budget& budget)
    : budget_(budget), etat_(budget.Month().Cliche()), store_(budget.Store(), budget.Month().Cle()),
      storeModifie_(budget.StoreModifie()), lectures_(budget.Month().Lectures())
{}

bool TraceMois::SurEcran() const
{
    const Mois& m = budget_.Month();
    return m.NomCompte() == etat_.nomCompte && m.Annee() == etat_.annee && m.NumeroMois() == etat_.mois;
}

bool TraceMois::Inchangee() const
{
    return SurEcran() && !relire_ && budget_.Month().Cliche() == etat_ && store_.Inchangee() &&
           budget_.StoreModifie() == storeModifie_;
}

void TraceMois::Echange()
{
    Mois& m = budget_.Month();
    const bool surEcran = SurEcran();
    const bool relu = !surEcran || m.Lectures() != lectures_;
    if (!surEcran) {
        // The month on screen goes back to the store first, as at any change of month.
        budget_.EcritMois();
    }
    Mois::Etat actuel = surEcran ? m.Cliche() : Mois::Etat{};
    const bool storeModifie = budget_.StoreModifie();
    store_.Echange();
    budget_.SetStoreModifie(storeModifie_);
    storeModifie_ = storeModifie;
    if (relire_) {
        m.SetNomCompte(etat_.nomCompte);
        m.SetMois(etat_.annee, etat_.mois);
        m.LitMois(budget_.Store());
    } else {
        m.Restaure(etat_);
    }
    if (relu && m.MoisModifie()) {
        budget_.EcritMois();
        budget_.LitMois();
    }
    if (surEcran) {
        etat_ = std::move(actuel);
    } else {
        // Not on screen, the month was whatever the store holds for it: read again the next
        // time.
        etat_.moisModifie = false;
    }
    relire_ = !surEcran;
    Fin();
}

void GardeMois(Pas& pas, Budget& budget)
{
    pas.Garde(&budget, budget.Month().Cle(), [&budget] { return std::make_unique<TraceMois>(budget); });
}

void GardeStockage(Pas& pas, Budget& budget, const std::string& cle)
{
    pas.Garde(&budget.Store(), cle,
              [&budget, &cle] { return std::make_unique<TraceStockage>(budget.Store(), cle); });
}
