#include "common/errors.h"
#include "ledger/budget.h"
#include "ledger/month.h"
#include "ledger/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// A store holding exactly the given lines.
Ecritures Store(const std::vector<std::string>& lignes)
{
    const DossierTemporaire dossier;
    std::string octets;
    for (const auto& l : lignes)
        octets += l + "\r\n";
    dossier.Ecrit("Budget.bgt", octets);
    Ecritures e;
    e.Charge(dossier.Base());
    return e;
}

std::vector<std::string> Ligne(const std::string& prefixe, const std::array<std::string, 6>& cellules)
{
    std::vector<std::string> r;
    for (int c = 0; c < 6; ++c)
        r.push_back(prefixe + static_cast<char>('0' + c) + cellules[c]);
    return r;
}

// Banque's code is 25C.
const std::string Mars = "25C199803";

struct MoisBanque : ::testing::Test
{
    Mois mois{1998, 3};
    void SetUp() override { mois.SetNomCompte("Banque"); }
};

} // namespace

TEST(Ecritures, NewStoreHoldsOneSpaceLineThatLoadingDropsAgain)
{
    const DossierTemporaire dossier;
    Ecritures neuve;
    EXPECT_EQ(neuve.Lignes(), std::vector<std::string>{" "});
    EXPECT_FALSE(neuve.Charge(dossier.Base())); // no file: the store stays as it is
    EXPECT_EQ(neuve.Lignes(), std::vector<std::string>{" "});
    neuve.Sauve(dossier.Base());
    EXPECT_EQ(dossier.Lit("Budget.bgt"), " \r\n");

    Ecritures relue;
    EXPECT_TRUE(relue.Charge(dossier.Base()));
    EXPECT_TRUE(relue.Lignes().empty());
}

TEST(Ecritures, DropsLinesShorterThanTenCharacters)
{
    const auto e = Store({"123456789", "", "1234567890", "25C1998030", "25C199803000", "25C1998030000"});
    EXPECT_EQ(e.Lignes(),
              (std::vector<std::string>{"1234567890", "25C1998030", "25C199803000", "25C1998030000"}));
}

TEST(Ecritures, RowNumbersHaveThreeDigits)
{
    EXPECT_EQ(NumeroRangee(12), "012");
    EXPECT_EQ(NumeroRangee(7), "007");
    EXPECT_EQ(NumeroRangee(127), "127");
    EXPECT_EQ(CleMois("25C", 1998, 3), Mars);
}

TEST_F(MoisBanque, ReadsItsRowsAndWritesThemBackAsSixKeyedLines)
{
    auto lignes = Ligne(Mars + "000", {"05/03/1998", "Loyer", "mars", "         500,00", "", ""});
    auto autre = Ligne(Mars + "001", {"07/03/1998", "Salaire", "", "", "        1200,00", "\xD7"});
    lignes.insert(lignes.end(), autre.begin(), autre.end());
    lignes.push_back("25C1998040000"
                     "01/04/1998"); // another month stays where it is
    auto store = Store(lignes);

    mois.LitMois(store);
    EXPECT_EQ(mois.Titre(), "Banque - Mars 1998");
    EXPECT_EQ(mois.NbLignes(), 2);
    EXPECT_EQ(mois.Cellule(1, 1), "Salaire");
    EXPECT_EQ(mois.Cellule(5, 1), "\xD7");
    EXPECT_FALSE(mois.MoisModifie());

    EXPECT_FALSE(mois.EcritMois(store)); // unchanged: nothing written back
    mois.Marque(5, 0);                   // reconciliation off: nothing changes
    EXPECT_FALSE(mois.MoisModifie());
    mois.SetPointage(true);
    mois.Marque(5, 0);
    ASSERT_TRUE(mois.EcritMois(store));
    auto attendu = Ligne(Mars + "000", {"05/03/1998", "Loyer", "mars", "         500,00", "", "\xD7"});
    attendu.insert(attendu.begin(), "25C1998040000"
                                    "01/04/1998");
    attendu.insert(attendu.end(), autre.begin(), autre.end());
    EXPECT_EQ(store.Lignes(), attendu);
}

TEST_F(MoisBanque, EmptyMonthWrittenBackAfterAChangeRemovesItsLines)
{
    auto store = Store(Ligne(Mars + "000", {"05/03/1998", "Loyer", "", "1,00", "", ""}));
    mois.LitMois(store);
    mois.Supprime(0);
    EXPECT_EQ(mois.NbLignes(), 0);
    mois.EcritMois(store);
    EXPECT_TRUE(store.Lignes().empty());
}

TEST_F(MoisBanque, UnshowableAndRepeatedLinesAreReadWithoutHarm)
{
    auto store = Store({Mars + "0000"
                               "05/03/1998",
                        Mars + "0000"
                               "06/03/1998",
                        Mars + "1300"
                               "hors grille",
                        Mars + "0007"
                               "colonne 7",
                        Mars + "0x10"
                               "illisible",
                        Mars + "001", Mars + "0011Poste"});
    mois.LitMois(store);
    EXPECT_EQ(mois.Cellule(0, 0), "06/03/1998"); // the later line for a cell wins
    EXPECT_EQ(mois.NbLignes(), 1);               // row 1 has no date
    EXPECT_FALSE(mois.MoisModifie());
    EXPECT_EQ(store.Lignes().size(), 7u); // reading keeps every line

    mois.Supprime(5); // below the entries: only marks the month changed
    EXPECT_EQ(mois.NbLignes(), 1);
    mois.EcritMois(store);
    // The lines the grid cannot show go back as they were, after the rows.
    auto attendu = Ligne(Mars + "000", {"06/03/1998", "", "", "", "", ""});
    for (const auto& l : {Mars + "0011Poste", Mars + "1300hors grille", Mars + "0007colonne 7",
                          Mars + "0x10illisible", Mars + "001"})
        attendu.push_back(l);
    EXPECT_EQ(store.Lignes(), attendu);
}

TEST_F(MoisBanque, PendingPostingsShowAfterTheRowsUntilWrittenBack)
{
    auto lignes = Ligne(Mars + "000", {"01/03/1998", "Loyer", "", "         500,00", "", ""});
    for (const auto& l : std::vector<std::string>{Mars + "9990"
                                                         "10/03/1998",
                                                  Mars + "9991"
                                                         "Virement",
                                                  Mars + "9992"
                                                         "vers livret",
                                                  Mars + "9993"
                                                         "40",
                                                  Mars + "9994"
                                                         ""})
        lignes.push_back(l);
    auto store = Store(lignes);

    for (int fois = 0; fois < 2; ++fois) {
        mois.LitMois(store);
        EXPECT_EQ(mois.NbLignes(), 2);
        EXPECT_EQ(mois.Cellule(1, 1), "Virement");
        EXPECT_EQ(mois.Cellule(3, 1), "           40,00"); // 16 characters
        EXPECT_EQ(mois.Cellule(4, 1), "");
    }
    const Saisie nouvelle{"02/03/1998", "Divers", "", "1", ""};
    mois.Valide(nouvelle);
    mois.EcritMois(store);
    EXPECT_EQ(std::count_if(store.Lignes().begin(), store.Lignes().end(),
                            [](const std::string& l) { return l.substr(9, 3) == "999"; }),
              0);
    mois.LitMois(store);
    EXPECT_EQ(mois.NbLignes(), 3);
    EXPECT_EQ(mois.Cellule(2, 2), "vers livret");
    EXPECT_EQ(mois.Cellule(3, 2), "           40,00");
}

TEST_F(MoisBanque, PendingPostingsShowAtTheirDayWithoutChangingTheMonth)
{
    auto lignes = Ligne(Mars + "000", {"06/03/1998", "Loyer", "", "         500,00", "", ""});
    for (const auto& l : Ligne(Mars + "001", {"20/03/1998", "Divers", "", "           1,00", "", ""}))
        lignes.push_back(l);
    for (const auto& l : std::vector<std::string>{Mars + "999002/03/1998", Mars + "9991Virement",
                                                  Mars + "9992vers livret", Mars + "999340", Mars + "9994"})
        lignes.push_back(l);
    auto store = Store(lignes);
    const auto avant = store.Lignes();
    mois.LitMois(store);
    ASSERT_EQ(mois.NbLignes(), 3);
    EXPECT_EQ(mois.Cellule(0, 0), "02/03/1998");
    EXPECT_EQ(mois.Cellule(2, 0), "vers livret");
    EXPECT_EQ(mois.Cellule(0, 1), "06/03/1998");
    EXPECT_EQ(mois.Cellule(0, 2), "20/03/1998");
    EXPECT_FALSE(mois.MoisModifie());
    EXPECT_FALSE(mois.EcritMois(store));
    EXPECT_EQ(store.Lignes(), avant);
}

TEST_F(MoisBanque, PendingPostingsThatFindNoRowStayInTheStore)
{
    std::vector<std::string> lignes;
    for (int r = 0; r < 127; ++r) {
        auto rangee = Ligne(Mars + NumeroRangee(r), {"01/03/1998", "P", "", "1,00", "", ""});
        lignes.insert(lignes.end(), rangee.begin(), rangee.end());
    }
    for (const char* montant : {"2", "abc", "3"})
        for (int c = 0; c < 5; ++c)
            lignes.push_back(Mars + "999" + static_cast<char>('0' + c) + (c == 3 ? montant : "x"));
    auto store = Store(lignes);
    mois.LitMois(store);
    EXPECT_EQ(mois.NbLignes(), 128);
    EXPECT_EQ(mois.Cellule(3, 127), "            2,00");

    mois.Marque(5, 0);
    mois.SetPointage(true);
    mois.Marque(5, 0);
    mois.EcritMois(store);
    mois.LitMois(store);
    // The two postings beyond the grid are still pending; the non-numeric one shows as it stands.
    EXPECT_EQ(mois.NbLignes(), 128);
    EXPECT_EQ(std::count_if(store.Lignes().begin(), store.Lignes().end(),
                            [](const std::string& l) { return l.substr(9, 3) == "999"; }),
              10);
    EXPECT_EQ(store.Lignes()[store.Lignes().size() - 7], Mars + "9993abc");
}

TEST(Mois, RefusesAnAccountWhoseCodeNeedsFourDigits)
{
    Mois mois(1998, 3);
    mois.SetNomCompte("Banque");
    EXPECT_THROW(mois.SetNomCompte(std::string(17, '\xFF')), std::runtime_error);
    EXPECT_EQ(mois.NomCompte(), "Banque");
    EXPECT_EQ(mois.Code(), "25C");
    mois.SetNomCompte("");
    EXPECT_EQ(mois.Code(), "000");
}

namespace {

std::vector<std::string> Contenu(const Ecritures& store)
{
    std::vector<std::string> r;
    for (std::size_t i = 0; i < store.Taille(); ++i)
        r.emplace_back(store.Ligne(i));
    return r;
}

struct MoisAbime
{
    const char* nom;
    std::vector<std::string> lignes;
    int montrees; // rows shown at the first read
};

std::vector<std::string> Rangee(int r, const char* date, const char* description)
{
    return Ligne(Mars + NumeroRangee(r), {date, "P", description, "           1,00", "", ""});
}

std::vector<std::string> Joint(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> r;
    for (const auto& p : parts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

} // namespace

// A damaged month is read, changed and written back, then read again: no stored line's text is
// lost, and no hidden line is merged into a shown row.
TEST_F(MoisBanque, DamagedMonthsLoseNoLineThroughAChange)
{
    const std::vector<std::string> groupeSansDate = {Mars + "9990", Mars + "9991P", Mars + "9992sans date",
                                                     Mars + "9993 5", Mars + "9994"};
    const std::vector<std::string> groupeComplet = {Mars + "999010/03/1998", Mars + "9991P",
                                                    Mars + "9992virement", Mars + "9993            2,00",
                                                    Mars + "9994"};
    const MoisAbime cas[] = {
        {"pending: only column 4",
         Joint({Rangee(0, "01/03/1998", "a"), Rangee(1, "02/03/1998", "b"), {Mars + "999410"}}), 2},
        {"pending: empty date", Joint({Rangee(0, "01/03/1998", "a"), groupeSansDate}), 1},
        {"pending: column 5", Joint({Rangee(0, "01/03/1998", "a"), groupeComplet, {Mars + "9995cinq"}}), 2},
        {"pending: no column 4",
         Joint({Rangee(0, "01/03/1998", "a"),
                {Mars + "999012/03/1998", Mars + "9991P", Mars + "9992incomplet", Mars + "99933"}}),
         1},
        {"pending: incomplete group then a complete one",
         Joint({{Mars + "999012/03/1998", Mars + "9991P", Mars + "9992perdu"}, groupeComplet}), 1},
        // Written back side by side, the first group's date and the last one's column 4 would
        // read as a new pending posting dated "5".
        {"pending: a cut group, a shown one, a dateless one",
         {Mars + "99905", Mars + "9990 ", Mars + "9994", Mars + "9994"},
         1},
        {"gap among the rows", Joint({Rangee(0, "01/03/1998", "a"), Rangee(2, "03/03/1998", "c")}), 2},
        {"stored row without a date",
         Joint({Rangee(0, "01/03/1998", "a"), Rangee(1, "", "sans date"), Rangee(2, "03/03/1998", "c")}), 2},
        {"row beyond the grid and a bad column",
         Joint({Rangee(0, "01/03/1998", "a"), {Mars + "1300loin", Mars + "0009neuf", Mars + "0x00x"}}), 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        auto store = Store(c.lignes);
        mois.LitMois(store);
        EXPECT_EQ(mois.NbLignes(), c.montrees);
        for (int tour = 1; tour <= 2; ++tour) {
            ASSERT_TRUE(mois.Valide({"28/03/1998", "P", "nouvelle", "1", ""}));
            mois.EcritMois(store);
            mois.LitMois(store);
            EXPECT_EQ(mois.NbLignes(), c.montrees + tour);
            EXPECT_EQ(mois.Cellule(ColDescription, mois.NbLignes() - 1), "nouvelle");
        }
        // Every text of the file is still in the store, on a line of the same column.
        const auto apres = Contenu(store);
        for (const auto& l : c.lignes) {
            if (l.size() <= 13)
                continue;
            const bool trouvee = std::any_of(apres.begin(), apres.end(), [&](const std::string& a) {
                return a.size() == l.size() && a[12] == l[12] && a.substr(13) == l.substr(13);
            });
            EXPECT_TRUE(trouvee) << l;
        }
        // Shown rows are whole rows of six lines, each row once.
        for (int r = 0; r < mois.NbLignes(); ++r)
            EXPECT_FALSE(mois.Cellule(ColDate, r).empty()) << r;
    }
}

TEST_F(MoisBanque, TotalsCountAnUnreadableAmountAsZeroAndMarkIt)
{
    auto store = Store(
        Joint({Rangee(0, "01/03/1998", "a"),
               {Mars + "999005/03/1998", Mars + "9991P", Mars + "9992", Mars + "999340.5", Mars + "9994"},
               Ligne("25C199802000", {"01/02/1998", "P", "", "", "          7,00", ""})}));
    mois.LitMois(store);
    std::string illisible;
    const auto [depenses, recettes] = mois.Total(&illisible);
    EXPECT_EQ(depenses, "           1,00 ?");
    EXPECT_EQ(recettes, "           0,00");
    EXPECT_EQ(illisible, "'40.5' n'est pas une valeur flottante correcte");

    // Another month's totals are its own, unmarked.
    mois.SetMois(1998, 2);
    mois.LitMois(store);
    std::string aucun;
    const auto [depFevrier, recFevrier] = mois.Total(&aucun);
    EXPECT_EQ(depFevrier, "           0,00");
    EXPECT_EQ(recFevrier, "           7,00");
    EXPECT_EQ(aucun, "");
}

// A month change empties the whole grid, whatever stood below the entries: a mark put far
// down, a restored state, stored rows far down the grid; and the totals count the whole grid.
TEST_F(MoisBanque, AChangeOfMonthLeavesNoCellBehindAnywhereInTheGrid)
{
    auto store = Store(Joint({Ligne(Mars + "120", {"02/03/1998", "P", "", "          3,00", "", ""}),
                              Ligne("25C199802000", {"01/02/1998", "P", "", "", "          7,00", ""})}));
    auto grilleVideSaufLaPremiereRangee = [this] {
        for (int r = 1; r < NbRangees; ++r)
            for (int c = 0; c < NbColonnes; ++c)
                EXPECT_TRUE(mois.Cellule(c, r).empty()) << r << ' ' << c;
    };
    mois.LitMois(store);
    ASSERT_EQ(mois.NbLignes(), 1);
    EXPECT_EQ(mois.Total().first, "           3,00");
    mois.SetPointage(true);
    mois.Marque(ColPointage, 100);
    ASSERT_FALSE(mois.Cellule(ColPointage, 100).empty());
    mois.SetMois(1998, 2);
    mois.LitMois(store);
    EXPECT_EQ(mois.NbLignes(), 1);
    grilleVideSaufLaPremiereRangee();

    mois.SetMois(1998, 3);
    mois.LitMois(store);
    auto etat = mois.Cliche();
    etat.cellules[127][ColDepenses] = "          5,00";
    mois.Restaure(etat);
    EXPECT_EQ(mois.Total().first, "           8,00");
    mois.SetMois(1998, 2);
    mois.LitMois(store);
    EXPECT_EQ(mois.Total().first, "           0,00");
    grilleVideSaufLaPremiereRangee();
}

// The months already saved hold their rows of one day in the order the exchange sort leaves
// them: the sort gives exactly that order, whatever the date cells hold, in order or not.
TEST(Mois, SortKeepsTheExchangeSortsOrderWithinADay)
{
    const std::vector<std::string> jours = {"05/03/1998", "05",        "5",        "5/03/1998", "12/03/1998",
                                            "01/03/1998", "\xE9t\xE9", "0",        " 5",        "31/03/1998",
                                            "05/04/1998", "\xFF",      "\xFE\xFF", "\xFF\xFF"};
    std::mt19937 hasard(11);
    for (int essai = 0; essai < 300; ++essai) {
        const int n = 1 + static_cast<int>(hasard() % NbRangees);
        std::vector<std::array<std::string, 6>> rangees;
        for (int r = 0; r < n; ++r)
            rangees.push_back({jours[hasard() % (essai % 3 == 0 ? 3 : jours.size())], "Poste",
                               "ligne " + std::to_string(r), "1,00", "", ""});
        if (essai % 4 == 0)
            std::stable_sort(rangees.begin(), rangees.end(), [](const auto& a, const auto& b) {
                return a[0].substr(0, 2) < b[0].substr(0, 2);
            });
        std::vector<std::string> lignes;
        for (int r = 0; r < n; ++r)
            for (auto& l : Ligne(Mars + NumeroRangee(r), rangees[static_cast<std::size_t>(r)]))
                lignes.push_back(l);
        Mois mois(1998, 3);
        mois.SetNomCompte("Banque");
        mois.LitMois(Store(lignes));
        ASSERT_EQ(mois.NbLignes(), n);

        auto attendu = rangees;
        for (std::size_t i = 0; i + 1 < attendu.size(); ++i)
            for (std::size_t j = i + 1; j < attendu.size(); ++j)
                if (std::string_view(attendu[i][0]).substr(0, 2) >
                    std::string_view(attendu[j][0]).substr(0, 2))
                    std::swap(attendu[i], attendu[j]);
        mois.Tri();
        for (int r = 0; r < n; ++r) {
            ASSERT_EQ(mois.Cellule(ColDescription, r), attendu[static_cast<std::size_t>(r)][ColDescription])
                << "essai " << essai << ", rang\xE9"
                << "e " << r;
            ASSERT_EQ(mois.Cellule(ColDate, r), attendu[static_cast<std::size_t>(r)][ColDate]);
        }
    }
}
