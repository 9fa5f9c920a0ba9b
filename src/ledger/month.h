#pragma once

#include "ledger/store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline constexpr int NbColonnes = 6;
inline constexpr int NbRangees = 128;
static_assert(NbRangees <= 256, "the sort keeps row numbers in a byte");
inline constexpr std::size_t LargeurMontant = 15;
inline constexpr std::size_t LargeurAttente = 16;

enum Colonne { ColDate = 0, ColPoste, ColDescription, ColDepenses, ColRecettes, ColPointage };

// The five texts of the entry line, in the order of the grid's columns.
struct Saisie
{
    std::string date, poste, description, depense, recette;
    bool operator==(const Saisie&) const = default;
};

// One account's month on screen: a grid of six columns and 128 rows, and the editing state.
class Mois
{
    using Rangee = std::array<std::string, NbColonnes>;

public:
    // Everything a change of the month can touch, for the undo list: the account and month,
    // the rows, the lines kept aside and the modified flag.
    struct Etat
    {
        std::string nomCompte, code;
        int annee = 0, mois = 0, nbLignes = 0;
        bool moisModifie = false;
        std::array<Rangee, NbRangees> cellules{};
        std::vector<std::string> gardees, fragments;
        std::vector<std::vector<std::string>> rangeesSansDate;
        bool operator==(const Etat&) const = default;
    };
    Etat Cliche() const;
    // The state put back; a correction in progress ends.
    void Restaure(const Etat& etat);

    Mois(int annee, int mois) : annee_(annee), mois_(mois) {}

    // --- the month model
    const std::string& NomCompte() const { return nomCompte_; }
    const std::string& Code() const { return code_; }
    // Throws as VerifieNomCompte does; the current account then stays.
    void SetNomCompte(const std::string& nom);
    int Annee() const { return annee_; }
    int NumeroMois() const { return mois_; }
    void SetMois(int annee, int mois);
    int NbLignes() const { return nbLignes_; }
    // How many times a month was read: a change of month or account reads one.
    int Lectures() const { return lectures_; }
    bool MoisModifie() const { return moisModifie_; }
    // Counts the changes of the rows (an entry, a deletion, a mark, a state put back): the
    // ledger writes the month back when a reader of the store finds this count moved.
    const std::uint64_t& Changements() const { return changements_; }
    const std::string& Cellule(int col, int rangee) const { return cellules_[rangee][col]; }
    const std::array<std::string, NbColonnes>& Cellules(int rangee) const { return cellules_[rangee]; }
    std::string Titre() const;
    std::string Cle() const { return CleMois(code_, annee_, mois_); }

    void LitMois(const Ecritures& store);
    // Writes the month back when it holds changes; returns whether it wrote.
    bool EcritMois(Ecritures& store) const;
    // The month was written back and the store saved: no change is left to write.
    void MarqueEcrit() { moisModifie_ = false; }
    void CompteLignes();

    // --- editing
    // Both amounts empty: nothing happens and it returns false. A bad amount throws the
    // conversion error and nothing changes; so does a full month.
    bool Valide(const Saisie& saisie);
    // The same for a new row that comes with its reconciliation mark (an imported entry).
    bool Valide(const Saisie& saisie, const std::string& pointage);
    // The row's texts for correction, or nothing below the entries. A field validated as it
    // was offered here is written back as the row held it (an amount keeps its own text).
    std::optional<Saisie> Corrige(int rangee);
    // After the month was read again: the correction of that row goes on if the row still
    // holds what it held (found at its place, or else at the first row holding it).
    void ReprendCorrection(int rangee, const std::array<std::string, NbColonnes>& avant);
    bool EnModif() const { return enModif_; }
    int LigneModif() const { return ligneModif_; }
    // Returns whether a correction in progress ended because its row was deleted.
    bool Supprime(int rangee);
    void Tri();

    // --- totals and reconciliation
    // Spent and received over all 128 rows, each "0.00" right-aligned in 15 characters. A cell
    // that does not read as an amount counts as 0 and marks its total with " ?"; the first
    // such cell's conversion error goes to `illisible` (left as it is when every cell reads).
    std::pair<std::string, std::string> Total(std::string* illisible = nullptr) const;
    bool Pointage() const { return pointage_; }
    void SetPointage(bool actif) { pointage_ = actif; }
    void Marque(int col, int rangee);

private:
    // `pointage`: the mark of the new row, or nullptr to leave the column as it is.
    bool Valide(const Saisie& saisie, const std::string* pointage);
    // A cell of this row is about to be written.
    void Touche(int rangee) { hautes_ = std::max(hautes_, rangee + 1); }
    std::string nomCompte_, code_ = "000";
    int annee_, mois_;
    int nbLignes_ = 0;
    int lectures_ = 0;
    bool moisModifie_ = false;
    std::uint64_t changements_ = 0;
    bool enModif_ = false;
    int ligneModif_ = 0;
    // What Corrige offered, and the row's cells then.
    Saisie offerte_;
    std::array<std::string, NbColonnes> corrigee_{};
    bool pointage_ = false;
    std::array<Rangee, NbRangees> cellules_{};
    // Every row from this one on is empty: a month change clears, and a total sums, only the
    // rows above it rather than all 128.
    int hautes_ = 0;
    // Lines of the month that the grid cannot show (unreadable positions, out of the grid,
    // pending postings without a date or without a row): written back as they are.
    std::vector<std::string> gardees_;
    // Pending groups cut short before their column 4, written back after everything else.
    std::vector<std::string> fragments_;
    // Stored rows without a date, whole: written back after the entries.
    std::vector<std::vector<std::string>> rangeesSansDate_;
};

// Throws when the name's code needs four digits: the store's account field has three.
void VerifieNomCompte(const std::string& nom);

// "12.5" -> "12,50" padded to the ledger's width; the first "." stands for the comma.
std::string MontantSaisi(const std::string& texte);
