#pragma once

#include <string>

// A month of a year, as the reports page through it. Months wrap from 12 to 1 with the next
// year and from 1 to 12 with the year before.
class Periode
{
public:
    // A month outside 1 to 12 is brought to the nearest of them.
    Periode(int annee, int mois);

    int Annee() const { return annee_; }
    int NumeroMois() const { return mois_; }

    void MoisSuivant();
    void MoisPrecedent();
    void AnneeSuivante() { ++annee_; }
    void AnneePrecedente() { --annee_; }
    // Month 1 to 12 of the same year; any other number changes nothing.
    void ChoisitMois(int mois);

    // The year in decimal digits, and the month on two digits ("03", "11"), as the ledger's
    // keys hold them.
    std::string TexteAnnee() const;
    std::string TexteMois() const;
    // The month's name and the year, as the month reports' titles show them: "Mars 1998".
    std::string Intitule() const;

    bool operator==(const Periode&) const = default;

private:
    int annee_;
    int mois_;
};
