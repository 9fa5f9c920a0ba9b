#pragma once

#include "ledger/budget.h"
#include "undo/history.h"

#include <string>

// One month's lines in the store, at their places: what an import touches.
class TraceStockage : public Trace
{
public:
    TraceStockage(Ecritures& store, const std::string& cle) : store_(store), lignes_(store.Releve(cle)) {}
    void Echange() override;
    bool Inchangee() const override { return store_.Releve(lignes_.cle) == lignes_; }

private:
    Ecritures& store_;
    LignesMois lignes_;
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
    void Fin() override { lectures_ = budget_.Month().Lectures(); }
    void Enregistre() override { storeModifie_ = true; }

private:
    bool SurEcran() const;

    Budget& budget_;
    Mois::Etat etat_;
    // Set when the month was no longer on screen: its state then is what the store holds.
    bool relire_ = false;
    TraceStockage store_;
    bool storeModifie_;
    // The month's reads when the step (or its last undo or redo) was over: a read since means
    // the month went back to the store, changes and all, and a run without the step would
    // have written back the state before it just the same.
    int lectures_ = 0;
};

// Keeps the month on screen in the open step of `pas`.
void GardeMois(Pas& pas, Budget& budget);
// Keeps a month of the ledger's store in the open step of `pas`. The step keeps the month on
// screen too (GardeMois, before anything is written back), which shows it again.
void GardeStockage(Pas& pas, Budget& budget, const std::string& cle);
