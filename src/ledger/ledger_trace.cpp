#include "ledger/ledger_trace.h"

void TraceStockage::Echange()
{
    LignesMois actuelles = store_.Releve(lignes_.cle);
    store_.Remet(lignes_);
    lignes_ = std::move(actuelles);
}

TraceMois::TraceMois(Budget& budget)
    : budget_(budget), etat_(budget.Month().Cliche()), store_(budget.Store(), budget.Month().Cle()),
      storeModifie_(budget.StoreModifie())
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
