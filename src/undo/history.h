#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What one change may touch, as it stood before the change. Undo and redo are the same move:
// the kept state goes back in place and the state found there is kept instead, so a step holds
// one copy of what it touched, never two.
class Trace
{
public:
    virtual ~Trace() = default;
    virtual void Echange() = 0;
    // Whether the thing still holds the kept state: the change changed nothing there.
    virtual bool Inchangee() const = 0;
    // The step is over: what it left may be noted.
    virtual void Fin() {}
    // The files were written: a kept state, put back, is to be written again.
    virtual void Enregistre() {}
    // What it holds in memory, near enough to bound the list.
    virtual std::size_t Octets() const = 0;
};

// The memory a text or a list of texts holds, for Trace::Octets.
inline std::size_t OctetsTexte(const std::string& t)
{
    return sizeof t + (t.capacity() > 15 ? t.capacity() : 0);
}
inline std::size_t OctetsTextes(const std::vector<std::string>& v)
{
    std::size_t n = sizeof v + (v.capacity() - v.size()) * sizeof(std::string);
    for (const auto& t : v)
        n += OctetsTexte(t);
    return n;
}

// The changes of the data since the program started, each named for the menu ("la
// suppression"), each able to go back and come again, the last one first. The list is bounded:
// past a number of steps or bytes kept, the oldest steps that can be undone go first (the last
// one always stays, and what can be redone is never dropped).
class PileAnnulation
{
public:
    static constexpr std::size_t EtapesMax = 100;
    static constexpr std::size_t OctetsMax = std::size_t{64} << 20;
    void Borne(std::size_t etapes, std::size_t octets)
    {
        etapesMax_ = etapes;
        octetsMax_ = octets;
        Elague();
    }
    // What the steps kept hold, undone ones included.
    std::size_t Octets() const { return octets_; }

    // Opens a step. A step opened while another is open joins it: an import marks the
    // categories inside its own step.
    void Commence(std::string nom);
    // The state of one thing the open step may change, taken the first time only: `qui` and
    // `cle` tell the things apart (a table; a month of the ledger).
    void Garde(const void* qui, const std::string& cle, const std::function<std::unique_ptr<Trace>()>& trace);
    // The piece the open step keeps for `qui` and `cle`, or nullptr: a piece that gathers many
    // things (the months of an import) takes each in its turn.
    Trace* Piece(const void* qui, const std::string& cle) const;
    // Closes the step: kept when it changed something, which ends what could be redone.
    void Termine();
    // Closes the outermost step putting back everything it kept: an operation that stopped
    // half-way changes nothing and leaves no step. Inside another step it only closes its own
    // level: what the outer step kept is all one change, and the outer step decides.
    void Abandonne();
    bool Ouverte() const { return profondeur_ > 0; }

    bool PeutAnnuler() const { return !faites_.empty(); }
    bool PeutRetablir() const { return !defaites_.empty(); }
    // The names of the step the next undo and redo would take, empty when there is none.
    std::string NomAnnulation() const { return faites_.empty() ? std::string() : faites_.back().nom; }
    std::string NomRetablissement() const { return defaites_.empty() ? std::string() : defaites_.back().nom; }
    // False when there is nothing to undo (or redo), or while a step is open.
    bool Annule();
    bool Retablit();
    std::size_t NbFaites() const { return faites_.size(); }
    // The files were written: every state kept now differs from them.
    void Enregistre();

    // Called after every change of the lists (a step kept, undone or redone).
    void SurChangement(std::function<void()> f) { surChangement_ = std::move(f); }

private:
    struct Etape
    {
        std::string nom;
        struct Piece
        {
            const void* qui;
            std::string cle;
            std::unique_ptr<Trace> trace;
        };
        std::vector<Piece> pieces;
        std::size_t octets = 0;
        void Mesure();
    };
    void Previent() const;
    // Drops the oldest steps that can be undone beyond the bounds.
    void Elague();

    std::vector<Etape> faites_, defaites_;
    std::size_t octets_ = 0;
    std::size_t etapesMax_ = EtapesMax, octetsMax_ = OctetsMax;
    Etape ouverte_;
    int profondeur_ = 0;
    std::function<void()> surChangement_;
};

// A step for the length of a scope, kept only when the code that opened it commits it with
// Termine(): an exception or an early return leaves the scope with the step abandoned and
// everything it changed put back. No step at all without a list (a table not followed).
class Pas
{
public:
    Pas(PileAnnulation* pile, std::string nom) : pile_(pile)
    {
        if (pile_)
            pile_->Commence(std::move(nom));
    }
    ~Pas() { Abandonne(); }
    // The change went through: the step is kept (joined to the open one, inside another).
    void Termine()
    {
        if (pile_)
            pile_->Termine();
        pile_ = nullptr;
    }
    void Abandonne()
    {
        if (pile_)
            pile_->Abandonne();
        pile_ = nullptr;
    }
    Pas(const Pas&) = delete;
    Pas& operator=(const Pas&) = delete;

    PileAnnulation* Pile() const { return pile_; }
    void Garde(const void* qui, const std::string& cle, const std::function<std::unique_ptr<Trace>()>& trace)
    {
        if (pile_)
            pile_->Garde(qui, cle, trace);
    }

private:
    PileAnnulation* pile_;
};

// One step around `change`, kept when it returns; what it throws abandons the step and goes on.
// For a window that changes a table as a whole while it is open: `change` keeps the table, then
// lets the user work.
inline void EnUneEtape(PileAnnulation& pile, std::string nom, const std::function<void(Pas&)>& change)
{
    Pas pas(&pile, std::move(nom));
    change(pas);
    pas.Termine();
}

// The trace of a table whose whole state is a small value: `T::Cliche()` gives it and
// `T::Restaure()` puts it back, flags included; its `AEcrire()` sets its modified flags.
template <class T> class TraceTable : public Trace
{
public:
    explicit TraceTable(T& table) : table_(table), etat_(table.Cliche()) {}
    void Echange() override
    {
        auto actuel = table_.Cliche();
        table_.Restaure(etat_);
        etat_ = std::move(actuel);
    }
    bool Inchangee() const override { return table_.Cliche() == etat_; }
    // A state the save left as it was, the flags aside, need not be written again: a step's
    // unchanged piece (the categories an import found marked already) leaves its file alone.
    void Enregistre() override
    {
        if constexpr (requires { etat_.modifie; })
            if (etat_.modifie)
                return; // to be written already
        auto actuel = table_.Cliche();
        actuel.AEcrire();
        auto garde = etat_;
        garde.AEcrire();
        if (!(garde == actuel))
            etat_.AEcrire();
    }
    std::size_t Octets() const override
    {
        if constexpr (requires { etat_.lignes; })
            return sizeof *this + OctetsTextes(etat_.lignes);
        else if constexpr (requires { etat_.fiches; })
            return sizeof *this + OctetsTextes(etat_.fiches);
        else
            return sizeof *this;
    }

private:
    T& table_;
    decltype(std::declval<const T&>().Cliche()) etat_;
};

// Keeps a table's state in the open step of `pas`.
template <class T> void GardeTable(Pas& pas, T& table)
{
    pas.Garde(&table, std::string(), [&table] { return std::make_unique<TraceTable<T>>(table); });
}
