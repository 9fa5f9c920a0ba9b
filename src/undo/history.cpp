/*
 * Moves steps between a done and an undone list, swapping the kept states with the present ones at
 * each move. Commence comes first, then Garde before each change, then Termine or Abandonne; a
 * depth counter folds nested pairs into the outermost step.
 */
#include "undo/history.h"

#include <algorithm>

void PileAnnulation::Commence(std::string nom)
{
    if (profondeur_++ == 0)
        ouverte_ = Etape{std::move(nom), {}};
}

void PileAnnulation::Garde(const void* qui, const std::string& cle,
                           const std::function<std::unique_ptr<Trace>()>& trace)
{
    if (profondeur_ == 0)
        return;
    // A second state of the same thing would be taken half-way through the change, so the first
    // one stands and trace() is not called.
    for (const auto& p : ouverte_.pieces)
        if (p.qui == qui && p.cle == cle)
            return;
    ouverte_.pieces.push_back({qui, cle, trace()});
}

void PileAnnulation::Termine()
{
    // From depth 2 this goes to 1 and the step stays open; only 1 to 0 closes it.
    if (profondeur_ == 0 || --profondeur_ > 0)
        return;
    Etape etape = std::move(ouverte_);
    ouverte_ = {};
    // A refused or given-up operation leaves no step behind. A step kept keeps every piece:
    // the month on screen shows again even where only other months changed.
    if (std::all_of(etape.pieces.begin(), etape.pieces.end(),
                    [](const Etape::Piece& p) { return p.trace->Inchangee(); }))
        return;
    for (auto& p : etape.pieces)
        p.trace->Fin();
    faites_.push_back(std::move(etape));
    defaites_.clear();
    Previent();
}

void PileAnnulation::Abandonne()
{
    // A nested step given up only closes its level: its pieces stay in the outer step, which can
    // still put them back.
    if (profondeur_ != 1) {
        Termine();
        return;
    }
    profondeur_ = 0;
    Etape etape = std::move(ouverte_);
    ouverte_ = {};
    for (auto p = etape.pieces.rbegin(); p != etape.pieces.rend(); ++p)
        p->trace->Echange();
}

bool PileAnnulation::Annule()
{
    if (faites_.empty() || profondeur_ > 0)
        return false;
    Etape etape = std::move(faites_.back());
    faites_.pop_back();
    // The last thing touched goes back first.
    for (auto p = etape.pieces.rbegin(); p != etape.pieces.rend(); ++p)
        p->trace->Echange();
    defaites_.push_back(std::move(etape));
    Previent();
    return true;
}

bool PileAnnulation::Retablit()
{
    if (defaites_.empty() || profondeur_ > 0)
        return false;
    Etape etape = std::move(defaites_.back());
    defaites_.pop_back();
    // Redo goes first to last, the mirror of undo.
    for (auto& p : etape.pieces)
        p.trace->Echange();
    faites_.push_back(std::move(etape));
    Previent();
    return true;
}

void PileAnnulation::Enregistre()
{
    // Undone steps count too: a redo also brings back a state the files may not hold.
    for (auto* liste : {&faites_, &defaites_})
        for (auto& e : *liste)
            for (auto& p : e.pieces)
                p.trace->Enregistre();
}

void PileAnnulation::Previent() const
{
    if (surChangement_)
        surChangement_();
}
