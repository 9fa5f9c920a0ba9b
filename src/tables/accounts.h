#pragma once

#include "common/data_owner.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An account is one line: the name, no-break spaces up to 27 characters, the opening balance
// text. Every reader and writer of account lines goes through these two functions.

// Always at least one no-break space between the two, even when they fill 26 characters.
std::string LigneCompte(std::string_view nom, std::string_view solde);
// The name is what stands before the first no-break space, the balance what follows the run
// of no-break spaces. A line without one (written by hand) is all name, with no balance.
void DecoupeCompte(std::string_view ligne, std::string& nom, std::string& solde);

// The balance as the add dialog completes it: 12 gives 12,00 and 12,5 gives 12,50; "12," and
// "1,234" are kept as typed.
std::string CompleteSolde(std::string_view solde);

class PileAnnulation;

// Why a new account cannot be added to `lignes`, or nothing when it can. The name must hold
// no no-break space, its code must fit the ledger's three characters, no existing account may
// share that code (its entries would be mixed with the new one's), and the line must fit in
// 255 characters. An empty name is not refused: it means the user gave up.
std::optional<std::string> RefusCompte(std::string_view nom, std::string_view solde,
                                       const std::vector<std::string>& lignes);

// Why an opening balance cannot be kept for the account `nom`: it does not read as an amount,
// or the line would not fit in 255 characters.
std::optional<std::string> RefusSolde(std::string_view nom, std::string_view solde);

// The accounts table, in the order the accounts were added.
class Comptes : public Proprietaire
{
public:
    // The ".cpt" file, lines cut at 255 characters; a missing file gives an empty table.
    std::string Extension() const override { return ".cpt"; }
    void Charge(const std::string& base) override;
    // Writes only when the table changed; the flag stays set.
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
    // Each add, change and deletion becomes a step of this list.
    void Suit(PileAnnulation* pile) { pile_ = pile; }

    const std::vector<std::string>& Lignes() const { return lignes_; }
    std::vector<std::string> Noms() const;

    // The sum of the opening balances, "0.00" right-aligned in 15 characters. A balance that
    // is not a number throws ErreurConversion.
    std::string SoldeTot() const;

    void Ajoute(std::string_view nom, std::string_view solde);

    // Line i with a new opening balance, the name kept: the ledger's codes derive from it.
    void ModifieSolde(std::size_t i, std::string_view solde);

    // Deleting line i: first the refusal (an account `employe` says is in use, which Supprime
    // never removes), else the question; the answer removes the line or keeps it, and either
    // way the table counts as changed.
    using Emploi = std::function<bool(const std::string& nom)>;
    std::optional<std::string> RefusSuppression(std::size_t i, const Emploi& employe) const;
    std::string QuestionSuppression(std::size_t i) const;
    void Supprime(std::size_t i, bool confirme, const Emploi& employe);

private:
    std::vector<std::string> lignes_;
    bool modifie_ = false;
    PileAnnulation* pile_ = nullptr;
};
