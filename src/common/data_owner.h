#pragma once

#include <string>
#include <vector>

// An owner of one data file: it loads its table from the file named from the base path and
// writes it back. Its file goes in the save batch of every owner registered beside it, so a
// new feature's file is saved all or nothing with the seven.
class Proprietaire
{
public:
    virtual ~Proprietaire() = default;
    // The file's extension with its "." (".bgt"): the batch replaces no other file.
    virtual std::string Extension() const = 0;
    virtual void Charge(const std::string& base) = 0;
    // Hands the file to the save batch when it is to be written. Its modified flag stays set:
    // a save that fails leaves everything to write again at the next try.
    virtual void Sauve(const std::string& base) = 0;
    // The batch that held the file went through: the table counts as saved.
    virtual void Enregistre() {}
    // Changed since loading, so that quitting without saving can warn.
    virtual bool Modifie() const = 0;
    // Whether a save makes its file where there is none: when the user changed the table, for
    // most; an owner that the postings alone change says it itself.
    virtual bool ACreer() const { return Modifie(); }
};

// A table kept as its lines and its modified flag: the state the undo list keeps of it.
struct EtatLignes
{
    std::vector<std::string> lignes;
    bool modifie = false;
    bool operator==(const EtatLignes&) const = default;
    // Undone or redone after a save: the file is to be written again.
    void AEcrire() { modifie = true; }
};
