#pragma once

#include <string>
#include <utility>
#include <vector>

// An owner of one data file: it loads its table from the file named from the base path and
// writes it back.
class Proprietaire
{
public:
    virtual ~Proprietaire() = default;
    virtual void Charge(const std::string& base) = 0;
    virtual void Sauve(const std::string& base) = 0;
    // Changed since loading, so that quitting without saving can warn.
    virtual bool Modifie() const = 0;
};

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
