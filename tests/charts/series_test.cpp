/*
 * Checks, without any window, the functions that turn ledger lines into chart figures: spending
 * and income by item or month, forecast against actual, month-end balances and shares of spending.
 * The Series fixture fills a fresh store with two accounts for each of its tests, while the others
 * build their input in place. Expected values are sums of those lines, so changing one in SetUp
 * shifts several tests at once. Results are compared by position, which makes their order part of
 * the check.
 */
#include "charts/series.h"
#include "forecast/forecast_series.h"
#include "reports/chart_series.h"

#include "common/errors.h"
#include "common/text.h"
#include "support/ledger_rows.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

const std::string Banque = "Banque", Livret = "Livret";

class Series : public ::testing::Test
{
protected:
    void Rangee(const std::string& compte, int annee, int mois, const std::string& rang,
                std::initializer_list<std::string> cellules)
    {
        AjouteRangee(store, compte, annee, mois, rang, cellules);
    }

    void SetUp() override
    {
        // The lines of December 1997 and January 1999 surround the year under test. The first may
        // count only in an opening balance, the second in no expected figure.
        Rangee(Banque, 1997, 12, "000", {"20/12/1997", "Divers", "", "     100,00", "", ""});
        Rangee(Banque, 1998, 3, "000", {"02/03/1998", "Loyer", "", "     500,00", "", ""});
        Rangee(Banque, 1998, 3, "001", {"05/03/1998", "loyer", "", "      20,00", "", ""});
        Rangee(Banque, 1998, 3, "002", {"06/03/1998", "Eau", "", "      30,00", "", ""});
        Rangee(Banque, 1998, 3, "003", {"10/03/1998", "Salaire", "", "", "    1500,00", ""});
        Rangee(Banque, 1998, 3, "004", {"12/03/1998", "Loisirs", "", "     530,00", "      10,00", ""});
        // This row is shorter than the others and its amount is not padded, yet it counts as
        // spending: Eau comes to 30 + 5 = 35 in March.
        Rangee(Banque, 1998, 3, "999", {"20/03/1998", "Eau", "virement", "5", ""});
        Rangee(Banque, 1998, 4, "000", {"01/04/1998", "Loyer", "", "     520,00", "", ""});
        Rangee(Livret, 1998, 3, "000", {"03/03/1998", "Loyer", "", "      70,00", "", ""});
        Rangee(Livret, 1998, 5, "000", {"03/05/1998", "Salaire", "", "", "     200,00", ""});
        Rangee(Livret, 1999, 1, "000", {"03/01/1999", "Salaire", "", "", "     999,00", ""});
    }

    Ecritures store;
    const std::vector<std::string> postes = {"Divers", "Eau", "Loisirs", "Loyer", "Salaire", "loyer"};
};

TEST_F(Series, RepartitionLaPlusGrandeDepenseDAbord)
{
    const auto barres = BarresRepartition(store, postes, Banque, Periode(1998, 3));
    struct Attendu
    {
        std::string libelle;
        double depenses, recettes;
    };
    // Loyer and loyer share one total (520), shown once; Divers spent nothing this month.
    const Attendu attendu[] = {{"Loisirs", 530, 10}, {"Loyer", 520, 0}, {"Eau", 35, 0}, {"Salaire", 0, 1500}};
    // A fatal check, since the loop below uses the same index in both lists and would run past the
    // end of the shorter one.
    ASSERT_EQ(barres.size(), std::size(attendu));
    for (std::size_t k = 0; k < barres.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(barres[k].libelle, attendu[k].libelle);
        EXPECT_DOUBLE_EQ(barres[k].depenses, attendu[k].depenses);
        EXPECT_DOUBLE_EQ(barres[k].recettes, attendu[k].recettes);
    }
    // Livret has lines in March and May but none in April: a month without lines gives an empty
    // list, not bars of zero.
    EXPECT_TRUE(BarresRepartition(store, postes, Livret, Periode(1998, 4)).empty());
}

TEST_F(Series, BilanParPosteEtParMois)
{
    // Exact names in the annual summary: "loyer" has its own 20.
    const auto barres = BarresBilan(store, postes, 1998);
    // Five bars and not six, because Divers has only its line of 1997. Loyer adds both accounts,
    // 500 + 520 + 70 = 1090, and Salaire, with no spending, comes last with 1500 + 200.
    ASSERT_EQ(barres.size(), 5u);
    EXPECT_EQ(barres[0].libelle, "Loyer");
    EXPECT_DOUBLE_EQ(barres[0].depenses, 1090);
    EXPECT_EQ(barres[4].libelle, "Salaire");
    EXPECT_DOUBLE_EQ(barres[4].recettes, 1700);

    const auto mois = BilanParMois(store, postes, 1998);
    struct Attendu
    {
        int mois;
        double depenses, recettes;
    };
    // March is 1085 for Banque plus 70 for Livret. January and December must stay at 0, which
    // proves that the same months of 1999 and 1997 are not mixed in.
    const Attendu attendu[] = {{1, 0, 0}, {3, 1155, 1510}, {4, 520, 0}, {5, 0, 200}, {12, 0, 0}};
    for (const auto& a : attendu) {
        SCOPED_TRACE(a.mois);
        const auto& m = mois[static_cast<std::size_t>(a.mois - 1)];
        EXPECT_DOUBLE_EQ(m.depenses, a.depenses);
        EXPECT_DOUBLE_EQ(m.recettes, a.recettes);
        EXPECT_DOUBLE_EQ(m.Net(), a.recettes - a.depenses);
    }
}

TEST(SeriesEtat, SignesDuTableauEtEcarts)
{
    using Ecart = BarreEtat::Ecart;
    Etat etat;
    // Each line holds the item, the two amounts as the table shows them, and the exact amount,
    // negative for income. The bar takes the exact amount without its sign, but the mark follows
    // the rounded one: Gaz at 40.4 for 40 is not over, and Rente at 39.6 is not under. Vide has
    // neither forecast nor amount and gets no bar; Cadeaux keeps one for its forecast alone.
    etat.lignes = {{"Loyer", "                   500", "                 520", 520.4},
                   {"Eau", "                    50", "                  35", 35},
                   {"Vide", "", "", 0},
                   {"Salaire", "                  2700", "                2653", -2653},
                   {"Prime", "                   100", "                 150", -150},
                   {"Imprevu", "", "                  12", 12},
                   {"Gaz", "                    40", "                  40", 40.4},
                   {"Rente", "                    40", "                  40", -39.6},
                   {"Cadeaux", "                    80", "", 0}};
    struct Attendu
    {
        const char* poste;
        double prevu, realise;
        bool recette;
        Ecart marque;
    };
    const Attendu attendus[] = {
        {"Loyer", 500, 520.4, false, Ecart::Depasse}, {"Eau", 50, 35, false, Ecart::Aucun},
        {"Salaire", 2700, 2653, true, Ecart::EnDeca}, {"Prime", 100, 150, true, Ecart::Aucun},
        {"Imprevu", 0, 12, false, Ecart::Aucun},      {"Gaz", 40, 40.4, false, Ecart::Aucun},
        {"Rente", 40, 39.6, true, Ecart::Aucun},      {"Cadeaux", 80, 0, false, Ecart::Aucun},
    };
    const auto barres = BarresEtat(etat);
    ASSERT_EQ(barres.size(), std::size(attendus));
    for (std::size_t i = 0; i < barres.size(); ++i) {
        SCOPED_TRACE(attendus[i].poste);
        EXPECT_EQ(barres[i].poste, attendus[i].poste);
        EXPECT_DOUBLE_EQ(barres[i].prevu, attendus[i].prevu);
        EXPECT_DOUBLE_EQ(barres[i].realise, attendus[i].realise);
        EXPECT_EQ(barres[i].recette, attendus[i].recette);
        EXPECT_EQ(barres[i].Marque(), attendus[i].marque);
    }
}

TEST_F(Series, SoldesEnFinDeMois)
{
    // The name ends at the first A0 byte, and there may be several before the balance. Livret goes
    // from 50 to -20 in March and to 180 in May; Vide has no lines and keeps its 12.5 throughout.
    const std::vector<std::string> comptes = {Banque + "\xA0\xA0" + "1000,00", Livret + "\xA0" + "50",
                                              "Vide\xA0"
                                              "12,5"};
    const auto s = SoldesParMois(store, comptes, Periode(1998, 2), 4);
    EXPECT_EQ(s.nombreMois, 4);
    ASSERT_EQ(s.courbes.size(), 3u);
    struct Attendu
    {
        std::string compte;
        std::vector<double> soldes;
    };
    // Banque: 1000 - 100 before the period; March: -1085 + 1510; April: -520. Lines after May
    // do not count.
    const Attendu attendu[] = {
        {Banque, {900, 1325, 805, 805}}, {Livret, {50, -20, -20, 180}}, {"Vide", {12.5, 12.5, 12.5, 12.5}}};
    for (std::size_t a = 0; a < 3; ++a) {
        SCOPED_TRACE(attendu[a].compte);
        EXPECT_EQ(s.courbes[a].compte, attendu[a].compte);
        ASSERT_EQ(s.courbes[a].soldes.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(s.courbes[a].soldes[k], attendu[a].soldes[k]) << k;
    }
    // A balance that is not a number stops the whole calculation with an exception, and is not
    // taken as zero.
    EXPECT_THROW(SoldesParMois(store, {"Banque\xA0x"}, Periode(1998, 2), 4), ErreurConversion);
}

TEST(SeriesPeriode, VingtQuatreMoisParDefaut)
{
    // Both ends count: April 1996 to March 1998 makes 24 months, and January to December 1998
    // makes 12.
    EXPECT_EQ(DebutParDefaut(Periode(1998, 3)), Periode(1996, 4));
    EXPECT_EQ(DebutParDefaut(Periode(1998, 12), 12), Periode(1998, 1));
}

} // namespace

TEST(PartsDepenses, LesPlusGrandesDAbordLesPetitesEnsemble)
{
    // The negative Remboursement is left out of the total, which is therefore 1000 and not 980, so
    // that Loyer is exactly 90 %. Eau at 3 % keeps its own slice, while Cadeaux at 1 % and Poste
    // at 0.5 % are joined into 15.
    const std::vector<Barre> barres = {{"Eau", 30, 0},         {"Loyer", 900, 0}, {"Salaire", 0, 1500},
                                       {"Cadeaux", 10, 0},     {"Poste", 5, 0},   {"Remboursement", -20, 0},
                                       {"Alimentation", 55, 0}};
    const auto parts = PartsDepenses(barres);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].libelle, "Loyer");
    EXPECT_DOUBLE_EQ(parts[0].pourcentage, 90);
    EXPECT_EQ(parts[1].libelle, "Alimentation");
    EXPECT_EQ(parts[2].libelle, "Eau");
    EXPECT_DOUBLE_EQ(parts[2].pourcentage, 3);
    EXPECT_EQ(parts[3].libelle, "Autres postes");
    EXPECT_DOUBLE_EQ(parts[3].montant, 15);
    EXPECT_DOUBLE_EQ(parts[3].pourcentage, 1.5);
    // One small share keeps its name; no spending, no slice.
    EXPECT_EQ(PartsDepenses({{"Loyer", 990, 0}, {"Eau", 10, 0}}).back().libelle, "Eau");
    EXPECT_TRUE(PartsDepenses({{"Salaire", 0, 1500}}).empty());
}
