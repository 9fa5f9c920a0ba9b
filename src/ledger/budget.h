#pragma once

#include "common/data_owner.h"
#include "ledger/balances.h"
#include "ledger/month.h"
#include "ledger/store.h"

class PileAnnulation;

#include <functional>
#include <optional>
#include <string>
#include <utility>

// The ledger: the store of every entry and the month on screen. Every change of month or
// account writes the month back before reading the next one.
class Budget : public Proprietaire
{
public:
    Budget(int annee, int mois) : mois_(annee, mois) {}

    std::string Extension() const override { return ".bgt"; }
    void Charge(const std::string& base) override;
    // Writes the month back, then the whole store, even when nothing changed.
    void Sauve(const std::string& base) override;
    bool Modifie() const override { return storeModifie_ || mois_.MoisModifie(); }
    // The file holds the store and the month on screen, which Sauve wrote back.
    void Enregistre() override;

    Ecritures& Store() { return ecritures_; }
    const Ecritures& Store() const { return ecritures_; }
    Mois& Month() { return mois_; }
    const Mois& Month() const { return mois_; }

    void EcritMois();
    void LitMois() { mois_.LitMois(ecritures_); }
    // Writes the month back and reads it again, the correction in progress going on.
    void RelitMois();
    // `montre`: the month on screen is written back and the new account's month is read.
    void SetCompte(const std::string& nom, bool montre);
    void AllerA(int annee, int mois);
    void MoisSuivant();
    void MoisPrecedent();
    void Pst(std::vector<std::string>& dest) const { ecritures_.Pst(dest); }
    void Soldes(std::vector<std::string>& comptes) const;
    // The current account's balances at the end of the month on screen, its rows as they stand
    // there; `auJour` as CalculeSoldes. One pass over the store when it changed since the last
    // call, none otherwise.
    SoldesMois SoldesDuMois(double ouverture, int auJour = 0) const;
    int PassesSoldes() const { return mouvements_.Passes(); }

    // --- the changes of the month on screen, each a step of the undo list when one follows
    void Suit(PileAnnulation* pile) { pile_ = pile; }
    PileAnnulation* Pile() const { return pile_; }
    // "la saisie" or "la correction"; as Mois::Valide.
    bool Valide(const Saisie& saisie);
    void Supprime(int rangee);
    // Files the entry in the month of its date, which is then the month on screen; a
    // correction leaves its row here and keeps its mark there. Throws as Valide does (a bad
    // amount, a full month), nothing changed then.
    void ClasseDansSonMois(const Saisie& saisie);
    // The year and month of a calendar date that falls outside the month on screen.
    std::optional<std::pair<int, int>> AutreMois(const std::string& date) const;
    void Marque(int col, int rangee);
    // Whether a month was written back since loading; the undo list puts it back.
    bool StoreModifie() const { return storeModifie_; }
    void SetStoreModifie(bool modifie) { storeModifie_ = modifie; }
    // Runs after a ledger file was read, never when there is none: the posting of the due
    // recurring operations plugs in here.
    void ApresChargement(std::function<void(Ecritures&)> poste) { apresChargement_ = std::move(poste); }

private:
    Ecritures ecritures_;
    Mois mois_;
    bool storeModifie_ = false;
    std::function<void(Ecritures&)> apresChargement_;
    PileAnnulation* pile_ = nullptr;
    mutable MouvementsCompte mouvements_;
};
