/*
 * Checks the period value behind the reports: stepping by month or year, choosing a month, and the
 * texts made from it. A table of cases applies one step to a copy of a starting period and
 * compares year and month; the other tests build periods directly and read their texts.
 */
#include "reports/period.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct CasPeriode
{
    const char* nom;
    Periode depart;
    // Takes the period by reference because the steps change it in place.
    std::function<void(Periode&)> pas;
    Periode attendue;
};

} // namespace

TEST(Periode, PasEtBouclage)
{
    const CasPeriode cas[] = {
        {"mois suivant", {1998, 3}, [](Periode& p) { p.MoisSuivant(); }, {1998, 4}},
        {"décembre vers janvier suivant", {1998, 12}, [](Periode& p) { p.MoisSuivant(); }, {1999, 1}},
        {"janvier vers décembre précédent", {1998, 1}, [](Periode& p) { p.MoisPrecedent(); }, {1997, 12}},
        {"mois précédent", {1998, 7}, [](Periode& p) { p.MoisPrecedent(); }, {1998, 6}},
        {"année suivante garde le mois", {1998, 12}, [](Periode& p) { p.AnneeSuivante(); }, {1999, 12}},
        {"année précédente garde le mois", {1998, 1}, [](Periode& p) { p.AnneePrecedente(); }, {1997, 1}},
        {"choix de janvier garde l'année", {1998, 11}, [](Periode& p) { p.ChoisitMois(1); }, {1998, 1}},
        {"choix de décembre garde l'année", {1998, 2}, [](Periode& p) { p.ChoisitMois(12); }, {1998, 12}},
        {"mois 0 refusé", {1998, 5}, [](Periode& p) { p.ChoisitMois(0); }, {1998, 5}},
        {"mois 13 refusé", {1998, 5}, [](Periode& p) { p.ChoisitMois(13); }, {1998, 5}},
    };
    for (const auto& c : cas) {
        // Adds the case name to a failure message; as EXPECT_EQ doesn't stop the test, the
        // remaining cases still run.
        SCOPED_TRACE(c.nom);
        Periode p = c.depart;
        c.pas(p);
        EXPECT_EQ(p.Annee(), c.attendue.Annee());
        EXPECT_EQ(p.NumeroMois(), c.attendue.NumeroMois());
    }
}

TEST(Periode, TextesDesCles)
{
    // The month text is padded to two digits.
    EXPECT_EQ(Periode(1998, 3).TexteMois(), "03");
    EXPECT_EQ(Periode(1998, 11).TexteMois(), "11");
    EXPECT_EQ(Periode(2004, 1).TexteAnnee(), "2004");
    // A month out of range is brought back, so that a title never asks for a 13th month name.
    EXPECT_EQ(Periode(1998, 13).NumeroMois(), 12);
    // The constructor moves 0 to 1 and 13 to 12, whereas ChoisitMois ignores such values and keeps
    // the current month.
    EXPECT_EQ(Periode(1998, 0).NumeroMois(), 1);
}

TEST(Periode, IntituleDuMois)
{
    EXPECT_EQ(Periode(1998, 3).Intitule(), "Mars 1998");
    EXPECT_EQ(Periode(2026, 2).Intitule(), "F\xE9vrier 2026");
    // The literal is split because a \x escape takes in every hex digit after it, and the "ce" of
    // "cembre" would be read as part of the number.
    EXPECT_EQ(Periode(1998, 12).Intitule(), "D\xE9"
                                            "cembre 1998");
}
