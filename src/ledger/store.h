#pragma once

#include <string>
#include <string_view>
#include <vector>

// A store line: account code (3), year (4), month (2), row (3, "999" for a pending posting),
// column (1), then the cell text. The first nine characters are the month key.
inline constexpr std::size_t LongueurCle = 9;
inline constexpr std::string_view RangeeAttente = "999";

std::string CleMois(std::string_view code, int annee, int mois);
// The last three characters of "00" followed by the row number.
std::string NumeroRangee(int rangee);

// The ledger store: every line in the order it was added, never sorted.
class Ecritures
{
public:
    Ecritures() : lignes_{" "} {}

    // False, with the store untouched, when the ledger file does not exist. Lines shorter than
    // ten characters are dropped.
    bool Charge(const std::string& base);
    void Sauve(const std::string& base) const;
    // A copy of every line, in store order, for the reports.
    void Pst(std::vector<std::string>& dest) const { dest = lignes_; }

    const std::vector<std::string>& Lignes() const { return lignes_; }
    // Every line in store order, read in place: readers never copy the store.
    std::size_t Taille() const { return lignes_.size(); }
    std::string_view Ligne(std::size_t i) const { return lignes_[i]; }
    // Calls f(std::string_view) for each line that starts with the month key, in store order.
    template <class F> void PourMois(std::string_view cle, F&& f) const
    {
        for (const auto& l : lignes_)
            if (std::string_view(l).starts_with(cle))
                f(std::string_view(l));
    }
    void Ajoute(std::string_view ligne) { lignes_.emplace_back(ligne); }
    // Removes in place every line that starts with the key.
    void RetireMois(std::string_view cle);

private:
    std::vector<std::string> lignes_;
};

// The cell text of line i + decalage when that line exists, carries the same first 12 characters
// as line i (account, month and row) and the column digit `colonne`; otherwise empty, so that a
// damaged store is never read past its end nor taken from another row.
std::string_view CelluleVoisine(const Ecritures& store, std::size_t i, std::size_t decalage, char colonne);
