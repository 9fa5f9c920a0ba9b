#include "common/errors.h"
#include "ledger/budget.h"
#include "ledger/month.h"
#include "ledger/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_EQ(store.Lignes(), Ligne(Mars + "000", {"06/03/1998", "", "", "", "", ""}));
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
