#pragma once

#include "common/data_owner.h"
#include "ledger/balances.h"
#include "ledger/month.h"
#include "ledger/store.h"
#include "undo/history.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

class Postes;

// The ledger: the store of every entry and the month on screen. Every change of month or
// account writes the month back before reading the next one, and so does any use of the store
// after the month changed: no reader has to ask for it.
class Budget : public Proprietaire
{
public:
    Budget(int annee, int mois);
    // The store refers to the month: the ledger stays where it was made.
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

    std::string Extension() const override { return ".bgt"; }
    void Charge(const std::string& base) override;
    // Writes the month back, then the whole store, even when nothing changed.
    void Sauve(const std::string& base) override;
    bool Modifie() const override { return storeModifie_ || mois_.MoisModifie(); }
    // The file holds the store and the month on screen, which Sauve wrote back.
    void Enregistre() override;

    // Every line of every account (the store), and the month on screen.
    Ecritures& Registre() { return ecritures_; }
    const Ecritures& Registre() const { return ecritures_; }
    Mois& MoisAffiche() { return mois_; }
    const Mois& MoisAffiche() const { return mois_; }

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
    // The categories an entry marks as used; `postes` gives none while their table is not to
    // be changed (its file did not load).
    void MarquePostes(std::function<Postes*()> postes) { postes_ = std::move(postes); }
    // "la saisie" or "la correction"; as Mois::Valide. The entry is filed under the category of
    // that name in the table, its first letter's case aside, which gets its used mark (a
    // capital initial) in the same step; a name the table does not hold is filed as typed.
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
    std::function<Postes*()> postes_;
    // The entry as it is filed: under the table's category of that name, marked, when there is one.
    struct PosteSaisi
    {
        Postes* postes;
        std::size_t rang;
        Saisie saisie;
    };
    PosteSaisi PosteDe(const Saisie& saisie) const;
};

// --- the ledger's pieces of an undo step

// Months' lines in the store, at their places, as the step found them: what an import touches.
// One piece for every month of a step, so that going back is one pass over the store, and the
// lines of the months not touched are not kept at all.
class TraceStockage : public Trace
{
public:
    TraceStockage(Ecritures& store, const std::string& cle);
    // One more month, as the step found it. Its lines are untouched still, but the months kept
    // before may have moved since: their lines are then counted out of the places it stands at.
    void Garde(const std::string& cle);
    void Echange() override;
    bool Inchangee() const override;
    std::size_t Octets() const override;

private:
    // The months taken while the store did not change, merged into lignes_ when first needed:
    // an import keeps hundreds of months, one sort rather than a merge for each.
    void Fusionne() const;

    Ecritures& store_;
    mutable LignesMois lignes_;
    mutable std::vector<LignesMois> enAttente_;
    std::unordered_set<std::string> cles_;
    // The store's generation when the places were taken.
    std::uint64_t generation_;
};

// The month on screen as a change found it: its rows and flags, and its lines in the store,
// which a write-back since may have moved. Going back shows that month again, whatever
// account and month the ledger is on.
class TraceMois : public Trace
{
public:
    explicit TraceMois(Budget& budget);
    void Echange() override;
    bool Inchangee() const override;
    void Fin() override { lectures_ = budget_.MoisAffiche().Lectures(); }
    void Enregistre() override { storeModifie_ = true; }
    std::size_t Octets() const override;

private:
    bool SurEcran() const;

    Budget& budget_;
    Mois::Etat etat_;
    // Set when the month was no longer on screen: its state then is what the store holds.
    bool relire_ = false;
    TraceStockage store_;
    bool storeModifie_;
    // The month's reads when the step began, then when it (or its last undo or redo) was
    // over, so that a step abandoned puts back just what it found. A read since means the
    // month went back to the store, changes and all, and a run without the step would have
    // written back the state before it just the same.
    int lectures_ = 0;
};

// Keeps the month on screen in the open step of `pas`.
void GardeMois(Pas& pas, Budget& budget);
// Keeps a month of the ledger's store in the open step of `pas`, with every other month the
// step keeps in one piece, the month on screen then among them. The step keeps the month on
// screen too (GardeMois, before anything is written back), which shows it again.
void GardeStockage(Pas& pas, Budget& budget, const std::string& cle);
