#pragma once

#include "common/data_owner.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The columns of a CSV statement: positions from 0, -1 when absent. Either `montant` (signed)
// or `debit` and / or `credit` give the amount.
struct ColonnesCsv
{
    int date = -1, libelle = -1, montant = -1, debit = -1, credit = -1;
    bool Complet() const { return date >= 0 && libelle >= 0 && (montant >= 0 || debit >= 0 || credit >= 0); }
    bool operator==(const ColonnesCsv&) const = default;
};

// "La description contient ... -> poste ...": the user's rule, which beats the learned proposal.
struct RegleImport
{
    std::string contient; // as the user typed it
    std::string poste;    // first letter small, as the categories list compares it
    bool operator==(const RegleImport&) const = default;
};

// What the import remembers between runs, in the data folder's ".imp" file: the bank's
// transaction ids already imported, the account each bank account went to, the CSV columns
// chosen for a header, the category the user gave a description, and the user's rules. See
// docs/import.md.
class MemoireImport : public Proprietaire
{
public:
    std::string Extension() const override { return ".imp"; }
    void Charge(const std::string& base) override;
    // Writes only when something was learned since loading; learned until the batch went
    // through.
    void Sauve(const std::string& base) override;
    void Enregistre() override
    {
        modifie_ = false;
        ecritures_ = false;
    }
    // Also after entries were imported, which the ledger's own save writes.
    bool Modifie() const override { return modifie_ || ecritures_; }
    void NoteEcritures() { ecritures_ = true; }

    bool DejaImporte(const std::string& compteBanque, const std::string& id) const;
    void NoteImporte(const std::string& compteBanque, const std::string& id);
    // The program's account last used for a bank account, or empty.
    std::string Compte(const std::string& compteBanque) const;
    void NoteCompte(const std::string& compteBanque, const std::string& compte);
    const ColonnesCsv* Colonnes(const std::string& entete) const;
    void NoteColonnes(const std::string& entete, const ColonnesCsv& colonnes);
    // The category last chosen for a normalised description, or empty.
    std::string Poste(const std::string& normalise) const;
    void NotePoste(const std::string& normalise, const std::string& poste);

    // The user's rules, in the order they are tried.
    const std::vector<RegleImport>& Regles() const { return regles_; }
    void FixeRegles(const std::vector<RegleImport>& regles);

    // What it knows and its flags, for the undo list.
    struct Etat
    {
        std::vector<std::string> lignes;
        bool modifie = false, ecritures = false;
        bool operator==(const Etat&) const = default;
        void AEcrire() { modifie = true; }
    };
    Etat Cliche() const { return {Lignes(), modifie_, ecritures_}; }
    void Restaure(const Etat& e)
    {
        Lit(e.lignes);
        modifie_ = e.modifie;
        ecritures_ = e.ecritures;
    }

    // The file's lines, as Sauve writes them.
    std::vector<std::string> Lignes() const;
    // Reads the lines of a file; lines it does not know are kept as they are.
    void Lit(const std::vector<std::string>& lignes);

private:
    std::set<std::pair<std::string, std::string>> ids_;
    std::map<std::string, std::string> comptes_;
    std::map<std::string, ColonnesCsv> colonnes_;
    std::map<std::string, std::string> postes_;
    std::vector<RegleImport> regles_;
    std::vector<std::string> inconnues_;
    bool modifie_ = false;
    bool ecritures_ = false;
};

// The ".imp" file of a base path.
std::string FichierImport(const std::string& base);
