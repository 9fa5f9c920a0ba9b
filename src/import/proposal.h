#pragma once

#include "import/history.h"
#include "import/memory.h"

#include <string>
#include <unordered_map>
#include <vector>

// The category proposed for an imported description: the one the user gave it in an earlier
// import, else the one most often used for the same description in the ledger, else the file's
// own category when the list has it, else that of the most similar description, else none.
class Proposeur
{
public:
    Proposeur(const Historique& historique, const std::vector<std::string>& postes,
              const MemoireImport& memoire);
    // A name of the list, or empty.
    std::string Propose(const std::string& normalise, const std::string& posteFichier) const;

private:
    // The list's name for a category as the ledger or the memory wrote it, or empty.
    std::string Nom(const std::string& poste) const;
    std::string LePlusUtilise(int libelle) const;

    const Historique& historique_;
    const MemoireImport& memoire_;
    std::unordered_map<std::string, std::string> parCle_;
    std::unordered_map<std::string, std::string> parNormalise_;
    // Word -> the descriptions (with a category) that hold it.
    std::unordered_map<std::string, std::vector<int>> parMot_;
};
