#pragma once

#include "ledger/store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the ledger teaches an import, from one pass over the store: the categories filed under
// each description (every account), and the entries of the account imported into, for the
// duplicates.
class Historique
{
public:
    Historique(const Ecritures& store, std::string_view codeCompte);

    struct Libelle
    {
        std::string normalise;
        // The categories it was filed under (first letter small, as the list compares them),
        // with their counts.
        std::vector<std::pair<std::string, int>> postes;
    };
    struct Ecriture
    {
        std::string cleDate; // yyyymmdd
        std::int64_t centimes = 0;
        int libelle = -1; // in Libelles(), -1 without description
        std::string date;
    };
    const std::vector<Libelle>& Libelles() const { return libelles_; }
    const std::vector<Ecriture>& Ecritures() const { return ecritures_; }
    // The description's number, or -1.
    int Cherche(const std::string& normalise) const;

private:
    std::vector<Libelle> libelles_;
    std::unordered_map<std::string, int> parNormalise_;
    std::vector<Ecriture> ecritures_;
};

// A stored amount cell ("      12,50") in cents; false when it does not read.
bool CentimesCellule(std::string_view cellule, std::int64_t& centimes);
