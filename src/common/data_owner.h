#pragma once

#include <string>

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
