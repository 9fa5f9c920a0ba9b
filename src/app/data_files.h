#pragma once

#include "common/data_owner.h"

#include <string>
#include <utility>
#include <vector>

// The data files in their load and save order. Each owner takes its place once; an error
// stops the sequence at that step. An owner whose file could not be loaded is not saved
// either: writing its near-empty table would replace the file that holds the user's data.
class FichiersDonnees
{
public:
    explicit FichiersDonnees(std::string base = "Budget.bgt") : base_(std::move(base)) {}

    void Ajoute(Proprietaire& p) { proprietaires_.push_back(&p); }
    void ChargeTout();
    void SauveTout();
    bool Modifie() const;
    const std::string& FichierBase() const { return base_; }

private:
    std::string base_;
    std::vector<Proprietaire*> proprietaires_;
    std::size_t charges_ = 0;
};
