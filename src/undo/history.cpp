/*
 * Gathers the traces of one change in an open step, then moves that step between two stacks, done
 * and undone. Nested openings only raise a depth count, and the step is settled when the count
 * returns to zero. Undo and redo take a step from the end of one stack, swap its traces with the
 * live state and push it on the other. The byte total follows each move, so that pruning can rely
 * on it.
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
    // A second trace for the same pair would hold a state this step has already altered, so the
    // first one stands.
    for (const auto& p : ouverte_.pieces)
        if (p.qui == qui && p.cle == cle)
            return;
    ouverte_.pieces.push_back({qui, cle, trace()});
}

Trace* PileAnnulation::Piece(const void* qui, const std::string& cle) const
{
    if (profondeur_ == 0)
        return nullptr;
    for (const auto& p : ouverte_.pieces)
        if (p.qui == qui && p.cle == cle)
            return p.trace.get();
    return nullptr;
}

void PileAnnulation::Etape::Mesure()
{
    octets = sizeof *this + nom.capacity();
    for (const auto& p : pieces)
        octets += sizeof p + p.cle.capacity() + p.trace->Octets();
}

void PileAnnulation::Elague()
{
    // `garde` counts the steps to drop, erased in one go. With a limit of 3, three done and one
    // undone make 4: one goes, leaving 2 + 1.
    std::size_t garde = 0;
    while (faites_.size() - garde > 1 &&
           (faites_.size() - garde + defaites_.size() > etapesMax_ || octets_ > octetsMax_))
        octets_ -= faites_[garde++].octets;
    faites_.erase(faites_.begin(), faites_.begin() + static_cast<std::ptrdiff_t>(garde));
}

void PileAnnulation::Termine()
{
    if (profondeur_ == 0 || --profondeur_ > 0)
        return;
    Etape etape = std::move(ouverte_);
    ouverte_ = {};
    // A refused or given-up operation leaves no step behind. A step kept keeps every piece:
    // the month on screen shows again even where only other months changed.
    if (std::all_of(etape.pieces.begin(), etape.pieces.end(),
                    [](const Etape::Piece& p) { return p.trace->Inchangee(); }))
        return;
    // Before the measure, since a trace may change what it holds here.
    for (auto& p : etape.pieces)
        p.trace->Fin();
    etape.Mesure();
    // What could be redone is over: its memory goes back first.
    defaites_.clear();
    octets_ = etape.octets;
    for (const auto& e : faites_)
        octets_ += e.octets;
    faites_.push_back(std::move(etape));
    Elague();
    Previent();
}

void PileAnnulation::Abandonne()
{
    // At depth 0 this does nothing; deeper than 1 it lowers the count by one.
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
    // The swap may have changed the step's size: in a total of 1000, a step going from 300 to 120
    // leaves 820.
    octets_ -= etape.octets;
    etape.Mesure();
    octets_ += etape.octets;
    defaites_.push_back(std::move(etape));
    Elague();
    Previent();
    return true;
}

bool PileAnnulation::Retablit()
{
    if (defaites_.empty() || profondeur_ > 0)
        return false;
    Etape etape = std::move(defaites_.back());
    defaites_.pop_back();
    // Forward, the reverse of the undo's order.
    for (auto& p : etape.pieces)
        p.trace->Echange();
    octets_ -= etape.octets;
    etape.Mesure();
    octets_ += etape.octets;
    faites_.push_back(std::move(etape));
    Elague();
    Previent();
    return true;
}

void PileAnnulation::Enregistre()
{
    // Undone steps too, as a redo can put their states back.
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
