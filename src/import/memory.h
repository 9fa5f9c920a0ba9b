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

// What the import remembers between runs, in the data folder's ".imp" file: the bank's
// transaction ids already imported, the account each bank account went to, the CSV columns
// chosen for a header, and the category the user gave a description. See docs/import.md.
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

    // The file's lines, as Sauve writes them.
    std::vector<std::string> Lignes() const;
    // Reads the lines of a file; lines it does not know are kept as they are.
    void Lit(const std::vector<std::string>& lignes);

private:
    std::set<std::pair<std::string, std::string>> ids_;
    std::map<std::string, std::string> comptes_;
    std::map<std::string, ColonnesCsv> colonnes_;
    std::map<std::string, std::string> postes_;
    std::vector<std::string> inconnues_;
    bool modifie_ = false;
    bool ecritures_ = false;
};

// The ".imp" file of a base path.
std::string FichierImport(const std::string& base);
