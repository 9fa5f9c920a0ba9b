#pragma once

#include "common/data_owner.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// A forecast line: the key (year, two-digit month, category, upper-cased a to z), one no-break
// space, the planned amount as digits.

// The key of a year, month and category, upper-cased.
std::string CleePrevi(int annee, int mois, std::string_view poste);
// A line splits at its last no-break space, so that a category whose name holds one keeps
// its own lines. A line without one is all key and no amount.
std::string_view ClePartie(std::string_view ligne);
std::string_view MontantPartie(std::string_view ligne);
// Whether the line's key, upper-cased, is `cle` (already upper-cased).
bool LigneDeCle(std::string_view ligne, std::string_view cle);

// The twelve month amounts of one year and category, January first.
using MontantsAnnee = std::array<std::string, 12>;

// The forecast list and its ".prv" file.
class Previsions : public Proprietaire
{
public:
    Previsions() : lignes_{" "} {}

    // A missing file leaves the list and its flag as they are. Throws ErreurFichier when the
    // file cannot be read, the list staying as it was.
    std::string Extension() const override { return ".prv"; }
    void Charge(const std::string& base) override;
    // Writes only when the list may differ from the file; the flag stays set.
    void Sauve(const std::string& base) override;
    bool Modifie() const override { return modifie_; }
    void Enregistre() override { modifie_ = false; }

    // The whole table and its flag, for the undo list.
    using Etat = EtatLignes;
    Etat Cliche() const { return {lignes_, modifie_}; }
    void Restaure(const Etat& e)
    {
        lignes_ = e.lignes;
        modifie_ = e.modifie;
    }

    const std::vector<std::string>& Lignes() const { return lignes_; }
    void GetPrevi(std::vector<std::string>& dest) const { dest = lignes_; }

    // Each month's amount; where several lines match, the last one wins.
    MontantsAnnee Lit(int annee, std::string_view poste) const;
    // Replaces the year's lines of the category with one line per month whose amount is not
    // empty, appended in month order; other lines keep their order.
    void Ecrit(int annee, std::string_view poste, const MontantsAnnee& montants);
    // The user touched the amounts: the list is to be saved.
    void Marque() { modifie_ = true; }

private:
    std::vector<std::string> lignes_;
    bool modifie_ = false;
};
