#pragma once

#include "import/history.h"
#include "import/memory.h"

#include <string>
#include <unordered_map>
#include <vector>

// A category proposed for an imported description, and whether it is sure enough to be ticked.
struct Proposition
{
    std::string poste; // a name of the list, or empty
    bool sure = false;
};

// The category proposed for an imported description, in this order: the first of the user's
// rules whose text the description holds; the one the user gave it in an earlier import; the
// one most often used for the same description in the ledger; the file's own category (a QIF `L`,
// a bank's category column) when it names one of the list; else the one its words point to, each word weighed
// by how specific it is to one category across the ledger (see docs/import.md); else none.
class Proposeur
{
public:
    Proposeur(const Historique& historique, const std::vector<std::string>& postes,
              const MemoireImport& memoire);
    Proposition Evalue(const std::string& normalise, const std::string& posteFichier) const;
    // Evalue's category alone.
    std::string Propose(const std::string& normalise, const std::string& posteFichier) const
    {
        return Evalue(normalise, posteFichier).poste;
    }

private:
    // The list's name for a category as the ledger or the memory wrote it, or empty.
    std::string Nom(const std::string& poste) const;
    Proposition LePlusUtilise(int libelle) const;
    Proposition ParMots(const std::string& normalise) const;
    // The file's own categories (TAB between them, the narrowest first) that name one of the list.
    Proposition DuFichier(const std::string& posteFichier) const;

    const Historique& historique_;
    const MemoireImport& memoire_;
    std::unordered_map<std::string, std::string> parCle_;
    std::unordered_map<std::string, std::string> parNormalise_;
    // The rules' texts normalised, in their order, with the list's name of their category.
    std::vector<std::pair<std::string, std::string>> regles_;
    // Word -> the categories (list names) the ledger filed it under, with their counts.
    std::unordered_map<std::string, std::vector<std::pair<std::string, int>>> parMot_;
};

// The words of bank labels that name no merchant (CB, PRLV, SEPA, VIR, months...): they weigh
// nothing in the proposal by words.
bool MotDeBanque(std::string_view mot);

// The text a rule made from a description proposes: its words that name the merchant, without
// the bank's prefixes, dates and card numbers ("CB CARREFOUR CITY 12/03" gives "CARREFOUR CITY").
std::string TexteDeRegle(const std::string& libelle);
