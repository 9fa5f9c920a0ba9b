#pragma once

#include "ledger/store.h"
#include "reports/report_rows.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The accounts a report counts: every one, or those named (by their codes, a to z folded to
// upper case as the store's keys are matched).
class FiltreComptes
{
public:
    static FiltreComptes Tous() { return FiltreComptes(); }
    // A name whose code does not stand on three characters matches nothing.
    explicit FiltreComptes(const std::vector<std::string>& noms);
    bool TousLesComptes() const { return tous_; }
    // Whether the store line's key (its first three characters) is one of the accounts'.
    bool Garde(std::string_view ligne) const;

private:
    FiltreComptes() = default;
    bool tous_ = true;
    std::vector<std::string> codes_;
};

// The spending and income totals of a list of categories, filled in one pass over the store:
// each category's match key leads to one accumulator, shared by the categories with the same
// key (duplicates, and case variants where the key is upper-cased).
class TotauxPostes
{
public:
    // `cles[k]` is the match key of category k.
    explicit TotauxPostes(const std::vector<std::string>& cles);

    // The accumulator of a key, or nothing.
    struct Cumul
    {
        double depenses = 0, recettes = 0;
    };
    Cumul* Trouve(std::string_view cle);

    // Adds the row whose category cell is line i: its spending cell two lines further and its
    // income cell three lines further, each counted only when it stands in the same row with
    // its column digit. An empty text adds nothing; a spending text that does not read ends
    // the row, so its income is not counted either.
    static void AjouteRangee(const Ecritures& store, std::size_t i, Cumul& cumul);

    // The grid rows: each category's name, then its totals right-aligned in the two widths.
    // The totals of category k of the list.
    const Cumul& DuPoste(std::size_t k) const { return cumuls_[deChaquePoste_[k]]; }
    std::vector<RangeeRapport> Rangees(const std::vector<std::string>& postes, std::size_t largeurDepenses,
                                       std::size_t largeurRecettes) const;
    // What no category of the list takes (a category missing from the list): counted in the
    // total, so that it is the ledger's.
    Cumul& Autres() { return autres_; }
    const Cumul& Autres() const { return autres_; }
    // The rows' total, "Total" and both sums in the same widths: each accumulator counted once,
    // however many names of the list share it, and the others.
    RangeeRapport LigneTotal(std::size_t largeurDepenses, std::size_t largeurRecettes) const;

private:
    struct HachageVue
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::size_t, HachageVue, std::equal_to<>> index_;
    std::vector<Cumul> cumuls_;
    Cumul autres_;
    std::vector<std::size_t> deChaquePoste_;
};
