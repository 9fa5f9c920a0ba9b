#include "reports/category_months.h"

#include "common/text.h"
#include "ledger/store.h"
#include "support/ledger_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

const std::vector<std::string> Postes = {"Alimentation", "Loyer", "Salaire", "Voyage", "loyer"};

// Banque and Livret from October 1998 to March 1999; figures by hand below.
class DepensesMois : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AjouteRangee(store, "Banque", 1998, 10, "000", {"05/10/1998", "Loyer", "", "     999,00", "", ""});
        AjouteRangee(store, "Banque", 1998, 11, "000", {"05/11/1998", "Loyer", "", "     500,00", "", ""});
        AjouteRangee(store, "Banque", 1998, 11, "001",
                     {"07/11/1998", "Alimentation", "", "      20,50", "", ""});
        AjouteRangee(store, "Banque", 1998, 11, "002",
                     {"08/11/1998", "alimentation", "", "      10,00", "", ""});
        AjouteRangee(store, "Banque", 1998, 11, "003", {"09/11/1998", "Salaire", "", "", "    1500,00", ""});
        AjouteRangee(store, "Banque", 1998, 11, "004", {"10/11/1998", "Alimentation", "", "abc", "", ""});
        AjouteRangee(store, "Livret", 1998, 12, "000", {"05/12/1998", "LOYER", "", "       5,00", "", ""});
        AjouteRangee(store, "Banque", 1999, 1, "000", {"05/01/1999", "Loyer", "", "     510,00", "", ""});
        AjouteRangee(store, "Banque", 1999, 1, "999", {"20/01/1999", "Alimentation", "", "40", ""});
        AjouteRangee(store, "Banque", 1999, 3, "000", {"05/03/1999", "Loyer", "", "     999,00", "", ""});
        // A row cut after its category: the next row's spending is not its own.
        AjouteRangee(store, "Banque", 1999, 2, "000", {"01/02/1999", "Voyage"});
        store.Ajoute(CleMois(CodeCompte("Banque"), 1999, 2) + "0012");
        store.Ajoute(CleMois(CodeCompte("Banque"), 1999, 2) + "0013      77,00");
    }
    Ecritures store;
};

TEST_F(DepensesMois, ParPosteEtParMoisAvecLesTotaux)
{
    const DepensesParPoste d = CalculeDepensesParPoste(store, Postes, {}, Periode(1998, 11), 4);
    EXPECT_EQ(d.nombreMois, 4);
    EXPECT_EQ(d.postes, (std::vector<std::string>{"Alimentation", "Loyer"}));
    ASSERT_EQ(d.montants.size(), 2u);
    EXPECT_EQ(d.montants[0], (std::vector<double>{30.5, 0, 40, 0}));
    EXPECT_EQ(d.montants[1], (std::vector<double>{500, 5, 510, 0}));
    EXPECT_EQ(d.totauxPostes, (std::vector<double>{70.5, 1015}));
    EXPECT_EQ(d.totauxMois, (std::vector<double>{530.5, 5, 550, 0}));
    EXPECT_DOUBLE_EQ(d.total, 1085.5);
    EXPECT_EQ(EntetesMois(d.debut, d.nombreMois),
              (std::vector<std::string>{"11/1998", "12/1998", "01/1999", "02/1999"}));
}

TEST_F(DepensesMois, TableauImprimable)
{
    const TableauExport t =
        TableauDepensesParPoste(CalculeDepensesParPoste(store, Postes, {}, Periode(1998, 12), 2));
    EXPECT_EQ(t.entetes, (std::vector<std::string>{"Poste", "12/1998", "01/1999", "Total"}));
    ASSERT_EQ(t.rangees.size(), 2u);
    EXPECT_EQ(t.rangees[0], (std::vector<std::string>{"Alimentation", "", "40,00", "40,00"}));
    EXPECT_EQ(t.rangees[1], (std::vector<std::string>{"Loyer", "5,00", "510,00", "515,00"}));
    EXPECT_EQ(t.totaux, (std::vector<std::vector<std::string>>{{"Total", "5,00", "550,00", "555,00"}}));
    EXPECT_EQ(t.chiffres, (std::vector<bool>{false, true, true, true}));
}

TEST_F(DepensesMois, ComptesChoisis)
{
    const DepensesParPoste livret = CalculeDepensesParPoste(store, Postes, {"Livret"}, Periode(1998, 11), 4);
    EXPECT_EQ(livret.postes, std::vector<std::string>{"Loyer"});
    EXPECT_EQ(livret.montants[0], (std::vector<double>{0, 5, 0, 0}));
    const DepensesParPoste deux =
        CalculeDepensesParPoste(store, Postes, {"Livret", "Banque"}, Periode(1998, 11), 4);
    EXPECT_DOUBLE_EQ(deux.total, 1085.5);
    EXPECT_TRUE(CalculeDepensesParPoste(store, Postes, {"Autre"}, Periode(1998, 11), 4).postes.empty());
}

TEST_F(DepensesMois, PeriodeVideOuHorsDuMagasin)
{
    EXPECT_TRUE(CalculeDepensesParPoste(store, Postes, {}, Periode(1998, 11), 0).postes.empty());
    const DepensesParPoste d = CalculeDepensesParPoste(store, Postes, {}, Periode(2010, 1), 12);
    EXPECT_TRUE(d.postes.empty());
    EXPECT_EQ(d.totauxMois, std::vector<double>(12, 0.0));
}

// Store lines of rows over 10 years and 40 categories, read in one pass, and the time it takes.
TEST(DepensesParPosteVitesse, UnePasse)
{
    Ecritures store;
    std::vector<std::string> postes;
    for (int p = 0; p < 40; ++p)
        postes.push_back("poste " + std::to_string(p));
    const int rangees = 100000;
    for (int k = 0; k < rangees; ++k) {
        const std::string cle =
            CleMois(CodeCompte(k % 2 ? "Banque" : "Livret"), 2000 + k / (rangees / 10), 1 + (k / 4000) % 12) +
            NumeroRangee(k % 100);
        store.Ajoute(cle + "001/01/2000");
        store.Ajoute(cle + "1" + postes[static_cast<std::size_t>(k % 40)]);
        store.Ajoute(cle + "2");
        store.Ajoute(cle + "3      10,00");
        store.Ajoute(cle + "4");
        store.Ajoute(cle + "5");
    }
    const auto debut = std::chrono::steady_clock::now();
    const DepensesParPoste d = CalculeDepensesParPoste(store, postes, {}, Periode(2000, 1), 120);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut)
            .count();
    std::printf("Spending by category over 120 months, %zu lines: %lld ms\n", store.Taille(),
                static_cast<long long>(ms));
    EXPECT_EQ(d.postes.size(), 40u);
    EXPECT_DOUBLE_EQ(d.total, rangees * 10.0);
}

} // namespace

// A cell's entries: its category and month; the totals' row every category, the first and
// last columns the whole range (the month turning the year); nothing outside the table.
TEST_F(DepensesMois, LeDetailDUneCase)
{
    const DepensesParPoste d = CalculeDepensesParPoste(store, Postes, {}, Periode(1998, 11), 4);
    struct Cas
    {
        std::size_t rangee, colonne;
        std::optional<DetailRapport> attendu;
    };
    const std::string tous(TousLesPostes);
    const Cas cas[] = {
        {1, 3, DetailRapport{{"Livret"}, "Loyer", Periode(1999, 1), 1, true}},
        {0, 1, DetailRapport{{"Livret"}, "Alimentation", Periode(1998, 11), 1, true}},
        {0, 0, DetailRapport{{"Livret"}, "Alimentation", Periode(1998, 11), 4, true}},
        {2, 5, DetailRapport{{"Livret"}, tous, Periode(1998, 11), 4, true}},
        {2, 2, DetailRapport{{"Livret"}, tous, Periode(1998, 12), 1, true}},
        {3, 1, std::nullopt},
        {0, 6, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.rangee) + "," + std::to_string(c.colonne));
        const auto obtenu = DetailDepensesParPoste(d, c.rangee, c.colonne, {"Livret"});
        ASSERT_EQ(obtenu.has_value(), c.attendu.has_value());
        if (!obtenu)
            continue;
        EXPECT_EQ(obtenu->comptes, c.attendu->comptes);
        EXPECT_EQ(obtenu->poste, c.attendu->poste);
        EXPECT_EQ(obtenu->debut, c.attendu->debut);
        EXPECT_EQ(obtenu->nombreMois, c.attendu->nombreMois);
        EXPECT_TRUE(obtenu->posteSansCasse);
    }
    EXPECT_FALSE(DetailDepensesParPoste(DepensesParPoste{}, 0, 0, {}));
}
