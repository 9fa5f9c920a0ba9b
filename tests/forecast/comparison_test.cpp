#include "forecast/comparison.h"

#include "common/text.h"
#include "ledger/store.h"

#include <gtest/gtest.h>

namespace {

const std::string NBSP = "\xA0";

// A ledger row as the month write-back leaves it: six lines, columns 0 to 5.
void Rangee(Ecritures& store, const std::string& code, const std::string& periode, int rangee,
            const std::string& poste, const std::string& depense, const std::string& recette)
{
    const std::string cle = code + periode + NumeroRangee(rangee);
    store.Ajoute(cle + "0" + "05/03/1998");
    store.Ajoute(cle + "1" + poste);
    store.Ajoute(cle + "2" + "description");
    store.Ajoute(cle + "3" + (depense.empty() ? "" : AligneDroite(depense, 15)));
    store.Ajoute(cle + "4" + (recette.empty() ? "" : AligneDroite(recette, 15)));
    store.Ajoute(cle + "5");
}

// A pending posting: five lines, columns 0 to 4, row 999.
void Attente(Ecritures& store, const std::string& code, const std::string& periode, const std::string& poste,
             const std::string& depense, const std::string& recette)
{
    const std::string cle = code + periode + "999";
    store.Ajoute(cle + "0" + "10/03/1998");
    store.Ajoute(cle + "1" + poste);
    store.Ajoute(cle + "2" + "virement");
    store.Ajoute(cle + "3" + depense);
    store.Ajoute(cle + "4" + recette);
}

std::string Realise(const std::string& chiffres)
{
    return AligneDroite(chiffres, 20);
}
std::string Prevu(const std::string& texte)
{
    return AligneDroite(texte, 22);
}

class Comparaison : public ::testing::Test
{
protected:
    const LigneEtat& Ligne(const Etat& etat, const std::string& poste)
    {
        for (const auto& l : etat.lignes)
            if (l.poste == poste)
                return l;
        ADD_FAILURE() << poste << " has no row";
        static const LigneEtat vide;
        return vide;
    }

    Ecritures store;
    std::vector<std::string> previsions{" "};
};

TEST_F(Comparaison, ReelParPosteSurTousLesComptesDuMois)
{
    Rangee(store, "25C", "199803", 0, "Loyer", "450,00", "");
    Rangee(store, "584", "199803", 0, "loyer", "50,00", "");         // another account, small letters
    Attente(store, "25C", "199803", "Loyer", "100,00", "");          // a pending posting counts
    Rangee(store, "25C", "199803", 1, "Courses", "100,00", "30,00"); // a refund
    Rangee(store, "25C", "199803", 2, "Salaire", "", "1500,00");     // income only: no sign
    Rangee(store, "25C", "199803", 3, "Virement", "200,00", "");
    Rangee(store, "584", "199803", 1, "Virement", "", "200,00"); // a transfer cancels out
    Rangee(store, "25C", "199803", 4, "Pair", "12,50", "");
    Rangee(store, "25C", "199803", 5, "Impair", "13,50", "");
    Rangee(store, "25C", "199803", 6, "Petit", "0,40", "");
    Rangee(store, "25C", "199803", 7, "Rembourse", "", "2,50");
    Rangee(store, "25C", "199802", 0, "Loyer", "1000,00", ""); // other months and years
    Rangee(store, "25C", "199703", 0, "Loyer", "1000,00", "");
    Rangee(store, "25C", "199803", 8, "Loyers", "1000,00", ""); // a longer name is another one
    Rangee(store, "25C", "199803", 9, "Description", "1000,00", "");

    const std::vector<std::string> postes = {"Courses",   "Impair",  "Loyer", "Pair",    "Petit",
                                             "Rembourse", "Salaire", "Sans",  "Virement"};
    const Etat etat = CalculeEtat(store, postes, previsions, 1998, 3);
    ASSERT_FALSE(etat.erreur);
    ASSERT_EQ(etat.lignes.size(), postes.size());
    for (std::size_t i = 0; i < postes.size(); ++i)
        EXPECT_EQ(etat.lignes[i].poste, postes[i]);
    const std::pair<std::string, std::string> attendus[] = {
        {"Courses", Realise("70")},
        {"Impair", Realise("14")},
        {"Loyer", Realise("600")},
        {"Pair", Realise("12")},
        {"Petit", ""},
        {"Rembourse", Realise("2")},
        {"Salaire", Realise("1500")},
        {"Sans", ""},
        {"Virement", ""},
    };
    for (const auto& [poste, realise] : attendus) {
        SCOPED_TRACE(poste);
        EXPECT_EQ(Ligne(etat, poste).realise, realise);
        EXPECT_EQ(Ligne(etat, poste).prevu, "");
    }
}

TEST_F(Comparaison, PostesQuiNeDifferentQueParLaCasseOntChacunLeTotal)
{
    Rangee(store, "25C", "199803", 0, "LOYER", "10,00", "");
    const Etat etat = CalculeEtat(store, {"loyer", "Loyer"}, previsions, 1998, 3);
    ASSERT_EQ(etat.lignes.size(), 2u);
    EXPECT_EQ(etat.lignes[0].realise, Realise("10"));
    EXPECT_EQ(etat.lignes[1].realise, Realise("10"));
}

TEST_F(Comparaison, UnMagasinAbimeNEstJamaisLuAuDelaDeSaRangee)
{
    // Spending that does not read: the row's income is left out too.
    Rangee(store, "25C", "199803", 0, "Loyer", "abc", "5,00");
    // Income that does not read: the spending already added stays.
    Rangee(store, "25C", "199803", 1, "Loyer", "7,00", "x");
    // A row cut short: its neighbours belong to the next row, which is not read for it.
    store.Ajoute("25C199803002005/03/1998");
    store.Ajoute("25C1998030021Loyer");
    Rangee(store, "25C", "199803", 3, "Autre", "1000,00", "");
    // Column digits out of place.
    store.Ajoute("25C1998030041Loyer");
    store.Ajoute("25C1998030042");
    store.Ajoute("25C1998030044100,00");
    store.Ajoute("25C1998030043100,00");
    // The last line of the store is a category cell: nothing past the end is read.
    store.Ajoute("25C1998030051Loyer");
    const Etat etat = CalculeEtat(store, {"Autre", "Loyer"}, previsions, 1998, 3);
    ASSERT_FALSE(etat.erreur);
    EXPECT_EQ(Ligne(etat, "Loyer").realise, Realise("7"));
    EXPECT_EQ(Ligne(etat, "Autre").realise, Realise("1000"));
}

TEST_F(Comparaison, PrevuDeLaPremiereLigneDuMoisTelQuIlEstEcrit)
{
    previsions = {" ", "199803LOYER" + NBSP + "450",
                  "199803loyer" + NBSP + "500", // only the first line of the month counts
                  "199804LOYER" + NBSP + "9", "199803AUTOMOBILE" + NBSP + "30",
                  "199803AUTO" + NBSP + "0020", // shown as written
                  "199803NUL" + NBSP + "0",     // zero shows nothing
                  "199803MOTO" + NBSP + "2147483647",
                  // Accents are not folded: the capital É does not stand for é.
                  "199803\xC9LECTRICIT\xC9" + NBSP + "61", "199803\xC9LECTRICIT\xE9" + NBSP + "60"};
    const Etat etat =
        CalculeEtat(store, {"Auto", "Automobile", "\xC9lectricit\xE9", "Loyer", "Moto", "Nul", "Rien"},
                    previsions, 1998, 3);
    ASSERT_FALSE(etat.erreur);
    const std::pair<std::string, std::string> attendus[] = {
        {"Auto", Prevu("0020")},
        {"Automobile", Prevu("30")},
        {"\xC9lectricit\xE9", Prevu("60")},
        {"Loyer", Prevu("450")},
        {"Moto", Prevu("2147483647")},
        {"Nul", ""},
        {"Rien", ""},
    };
    for (const auto& [poste, prevu] : attendus) {
        SCOPED_TRACE(poste);
        EXPECT_EQ(Ligne(etat, poste).prevu, prevu);
        EXPECT_EQ(Ligne(etat, poste).realise, "");
    }
    EXPECT_EQ(Prevu("450").size(), 22u);
    EXPECT_EQ(Realise("450").size(), 20u);
}

TEST_F(Comparaison, UnPrevuQuiNEstPasUnEntierArreteLeCalculACePoste)
{
    struct Cas
    {
        std::string montant, message;
    };
    const Cas cas[] = {
        {"45O", "'45O' n'est pas une valeur enti\xE8re correcte"},
        {"2147483648", "'2147483648' n'est pas une valeur enti\xE8re correcte"},
        {"", "'' n'est pas une valeur enti\xE8re correcte"},
    };
    Rangee(store, "25C", "199803", 0, "Auto", "10,00", "");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.montant);
        previsions = {" ", "199803AUTO" + NBSP + "5", "199803LOYER" + NBSP + c.montant,
                      "199803ZOO" + NBSP + "7"};
        if (c.montant.empty())
            previsions[2] = "199803LOYER"; // no no-break space, so no amount
        const Etat etat = CalculeEtat(store, {"Auto", "Loyer", "Zoo"}, previsions, 1998, 3);
        ASSERT_TRUE(etat.erreur);
        EXPECT_EQ(*etat.erreur, c.message);
        ASSERT_EQ(etat.lignes.size(), 1u);
        EXPECT_EQ(etat.lignes[0].prevu, Prevu("5"));
        EXPECT_EQ(etat.lignes[0].realise, Realise("10"));
    }
}

TEST_F(Comparaison, LesMontantsSAdditionnentEnCentimesAvantLArrondi)
{
    // Sums that a binary addition lands just beside an exact half.
    const struct
    {
        std::vector<std::pair<std::string, std::string>> rangees; // spending, income
        std::string realise;
    } cas[] = {
        {{{"76,07", ""}, {"85,02", ""}, {"88,41", ""}}, "250"},
        {{{"249,50", ""}}, "250"},
        {{{"0,1", ""}, {"0,2", ""}, {"12,2", ""}}, "12"},
        {{{"0,10", ""}, {"0,20", ""}, {"13,20", ""}}, "14"},
        {{{"", "76,07"}, {"", "85,02"}, {"", "88,41"}}, "250"},
        {{{"300,00", ""}, {"", "76,07"}, {"", "85,02"}, {"", "88,41"}}, "50"},
        {{{"1,005", ""}, {"1,005", ""}}, "2"},
        {{{"0,3", ""}, {"", "0,1"}, {"", "0,2"}}, ""},
        {{{"1e20", ""}, {"1,50", ""}}, "100000000000000000000"},
    };
    for (const auto& c : cas) {
        Ecritures s;
        int rangee = 0;
        for (const auto& [depense, recette] : c.rangees)
            Rangee(s, "25C", "199803", rangee++, "Courses", depense, recette);
        SCOPED_TRACE(c.rangees.front().first + c.rangees.front().second + " ...");
        const Etat etat = CalculeEtat(s, {"Courses"}, previsions, 1998, 3);
        ASSERT_EQ(etat.lignes.size(), 1u);
        EXPECT_EQ(etat.lignes[0].realise, c.realise.empty() ? "" : Realise(c.realise));
    }
}

TEST(TexteRealise, ArrondiAuPairPuisSansSigne)
{
    const std::pair<double, std::string> cas[] = {
        {12.5, "12"},
        {13.5, "14"},
        {-12.5, "12"},
        {-13.5, "14"},
        {0.4, ""},
        {-0.4, ""},
        {0.5, ""},
        {1.5, "2"},
        {2.4999, "2"},
        {0, ""},
        {5e9, "5000000000"},
        {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& [net, chiffres] : cas) {
        SCOPED_TRACE(net);
        EXPECT_EQ(TexteRealise(net), chiffres.empty() ? "" : AligneDroite(chiffres, 20));
    }
}

} // namespace

// Each category on the side of its net, its figures as shown: halves to even, no sign.
TEST(TotauxEtat, DepensesEtRecettesApart)
{
    Etat etat;
    etat.lignes = {{"Loyer", Prevu("500"), "", 450},      {"Auto", Prevu("20"), "", 12.5},
                   {"Salaire", Prevu("1600"), "", -1500}, {"Prime", "", "", -13.5},
                   {"Voyage", Prevu("300"), "", 0},       {"Divers", "", "", 0.4}};
    const TotauxEtat t = Totalise(etat);
    EXPECT_EQ(t.prevuDepenses, 820);
    EXPECT_EQ(t.realiseDepenses, 462);
    EXPECT_EQ(t.prevuRecettes, 1600);
    EXPECT_EQ(t.realiseRecettes, 1514);
    const auto rangees = RangeesTotaux(etat);
    ASSERT_EQ(rangees.size(), 2u);
    EXPECT_EQ(rangees[0],
              (std::vector<std::string>{"Total des d\xE9penses", Prevu("820"), AligneDroite("462", 20)}));
    EXPECT_EQ(rangees[1],
              (std::vector<std::string>{"Total des recettes", Prevu("1600"), AligneDroite("1514", 20)}));
}

// The year: each month as the month report computes it, in one pass; checked against it.
TEST_F(Comparaison, AnneeMoisParMoisCommeLeRapportDuMois)
{
    Rangee(store, "25C", "199801", 0, "Loyer", "500,00", "");
    Rangee(store, "25C", "199802", 0, "loyer", "520,50", "");
    Attente(store, "25C", "199803", "Loyer", "12,50", "");
    Rangee(store, "584", "199803", 0, "Loyer", "490,00", "");
    Rangee(store, "25C", "199801", 1, "Salaire", "", "1500,00");
    Rangee(store, "25C", "199802", 1, "Salaire", "", "1450,00");
    Rangee(store, "25C", "199712", 0, "Loyer", "999,00", ""); // another year
    Rangee(store, "25C", "199901", 0, "Loyer", "999,00", "");
    previsions = {" ",
                  "199801LOYER" + NBSP + "500",
                  "199802LOYER" + NBSP + "500",
                  "199803LOYER" + NBSP + "500",
                  "199801SALAIRE" + NBSP + "1500",
                  "199802SALAIRE" + NBSP + "1500",
                  "199803VOYAGE" + NBSP + "300"};
    const std::vector<std::string> postes = {"Loyer", "Salaire", "Voyage"};
    const EtatAnnuel annee = CalculeEtatAnnuel(store, postes, previsions, 1998);
    ASSERT_FALSE(annee.erreur);
    ASSERT_EQ(annee.lignes.size(), 3u);
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const Etat mois = CalculeEtat(store, postes, previsions, 1998, m);
        for (std::size_t p = 0; p < postes.size(); ++p) {
            EXPECT_EQ(annee.lignes[p].nets[static_cast<std::size_t>(m - 1)], mois.lignes[p].net);
            EXPECT_EQ(TexteRealise(annee.lignes[p].nets[static_cast<std::size_t>(m - 1)]),
                      mois.lignes[p].realise);
        }
    }
    const LigneEtatAnnuel& loyer = annee.lignes[0];
    EXPECT_EQ(loyer.PrevuAnnee(), 1500);
    EXPECT_EQ(loyer.RealiseAnnee(), 1523); // 500 + 520,50 + 502,50 = 1523,00
    EXPECT_FALSE(loyer.Recette());
    EXPECT_EQ(annee.lignes[1].RealiseAnnee(), 2950);
    EXPECT_TRUE(annee.lignes[1].Recette());

    const TableauExport t = TableauEtatAnnuel(annee);
    ASSERT_EQ(t.entetes.size(), 16u);
    EXPECT_EQ(t.entetes[2], "Jan");
    EXPECT_EQ(t.entetes[14], "Ann\xE9"
                             "e");
    ASSERT_EQ(t.rangees.size(), 6u);
    auto rangee = [](std::vector<std::string> debut, std::vector<std::string> mois,
                     std::vector<std::string> fin) {
        mois.resize(12);
        debut.insert(debut.end(), mois.begin(), mois.end());
        debut.insert(debut.end(), fin.begin(), fin.end());
        return debut;
    };
    // 520,50 rounds to even: 520; 502,50 to 502.
    EXPECT_EQ(t.rangees[0], rangee({"Loyer", "Pr\xE9vu"}, {"500", "500", "500"}, {"1500", ""}));
    EXPECT_EQ(t.rangees[1], rangee({"", "R\xE9"
                                        "alis\xE9"},
                                   {"500", "520", "502"}, {"1523", "23"}));
    EXPECT_EQ(t.rangees[3], rangee({"", "R\xE9"
                                        "alis\xE9"},
                                   {"1500", "1450"}, {"2950", "-50"}));
    EXPECT_EQ(t.rangees[4], rangee({"Voyage", "Pr\xE9vu"}, {"", "", "300"}, {"300", ""}));
    ASSERT_EQ(t.totaux.size(), 4u);
    EXPECT_EQ(t.totaux[0][0], "Total des d\xE9penses");
    EXPECT_EQ(t.totaux[0][14], "1800");
    EXPECT_EQ(t.totaux[1][14], "1523");
    EXPECT_EQ(t.totaux[1][15], "-277");
    EXPECT_EQ(t.totaux[3][14], "2950");
    EXPECT_EQ(t.totaux[3][15], "-50");
}

TEST_F(Comparaison, AnneeArreteeAuPrevuIllisible)
{
    previsions = {" ", "199805LOYER" + NBSP + "abc"};
    const EtatAnnuel annee = CalculeEtatAnnuel(store, {"Eau", "Loyer", "Voyage"}, previsions, 1998);
    ASSERT_TRUE(annee.erreur);
    EXPECT_EQ(*annee.erreur, "'abc' n'est pas une valeur enti\xE8re correcte");
    EXPECT_EQ(annee.lignes.size(), 1u);
}

// A cell's entries: the pair's category, in the month of its column or over the year; the
// four totals' rows every category; nothing past them.
TEST(DetailEtatAnnuel, LaPaireLeMoisOuLAnnee)
{
    EtatAnnuel etat;
    etat.annee = 1998;
    etat.lignes.resize(2);
    etat.lignes[0].poste = "Loyer";
    etat.lignes[1].poste = "Salaire";
    struct Cas
    {
        std::size_t rangee, colonne;
        std::string poste;
        Periode debut;
        int mois;
    };
    const std::string tous(TousLesPostes);
    const Cas cas[] = {
        {0, 2, "Loyer", {1998, 1}, 1},    {1, 13, "Loyer", {1998, 12}, 1}, {3, 14, "Salaire", {1998, 1}, 12},
        {2, 1, "Salaire", {1998, 1}, 12}, {4, 5, tous, {1998, 4}, 1},      {7, 15, tous, {1998, 1}, 12},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.rangee) + "," + std::to_string(c.colonne));
        const auto d = DetailEtatAnnuel(etat, c.rangee, c.colonne);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->poste, c.poste);
        EXPECT_EQ(d->debut, c.debut);
        EXPECT_EQ(d->nombreMois, c.mois);
        EXPECT_TRUE(d->comptes.empty());
        EXPECT_TRUE(d->posteSansCasse);
    }
    EXPECT_FALSE(DetailEtatAnnuel(etat, 8, 0));
    EXPECT_FALSE(DetailEtatAnnuel(etat, 0, 16));
    EXPECT_FALSE(DetailEtatAnnuel(EtatAnnuel{}, 0, 0));
}
