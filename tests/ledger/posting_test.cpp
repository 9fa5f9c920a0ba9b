#include "common/text.h"
#include "ledger/posting.h"

#include <gtest/gtest.h>

namespace {

using Textes = std::vector<std::string>;

// The account names, with one whose code does not fit in three characters (a hand-edited file).
const std::string CodeTropLong(17, '\xFF');
const Textes Comptes = {"Banque", "Carte", "Epargne", CodeTropLong};

// Carte's code is 1EF, Banque's 25C.
void AjouteRangee(Ecritures& store, std::string_view prefixe, const Textes& cellules)
{
    for (std::size_t c = 0; c < cellules.size(); ++c)
        store.Ajoute(std::string(prefixe) + static_cast<char>('0' + c) + cellules[c]);
}

Textes Depuis(const Ecritures& store, std::size_t debut)
{
    Textes r;
    for (std::size_t i = debut; i < store.Taille(); ++i)
        r.emplace_back(store.Ligne(i));
    return r;
}

TEST(EcheanceSuivante, UnMoisPlusTardAuDernierJourSiLeMoisEstPlusCourt)
{
    const std::pair<const char*, const char*> cas[] = {
        {"15/01/1998", "15/02/1998"},
        {"15/12/1998", "15/01/1999"},
        {"31/01/1999", "28/02/1999"},
        {"31/01/2000", "29/02/2000"},
        {"30/01/1900", "28/02/1900"},
        {"31/03/1998", "30/04/1998"},
        {"29/02/2000", "29/03/2000"},
        {"01/12/0999", "01/01/1000"},
        // Not a date: returned as it is.
        {"  /  /    ", "  /  /    "},
        {"31/02/1998", "31/02/1998"},
        {"", ""},
    };
    for (const auto& [date, suivante] : cas) {
        SCOPED_TRACE(date);
        EXPECT_EQ(EcheanceSuivante(date), suivante);
    }
}

TEST(VirAuto, PosteLesVirementsEchusUneFoisEtAvanceLeurDate)
{
    Ecritures store;
    const std::size_t avant = store.Taille();
    Textes virements = {
        "Banque\tLoyer\t15/01/1998\tLoyer\t500,00\t", // two months late: January only
        "Carte\tSalaire\t20/03/1998\tPaie\t\t1200.5", // today: due
        "Banque\tLoyer\t21/03/1998\tDemain\t1\t",     // tomorrow: not yet
        "Banque\tLoyer\t31/02/1998\tFaux\t1\t",       // not a date: never due
        " ",                                          // the blank transfer
        CodeTropLong + "\tP\t01/03/1998\tCode trop long\t1\t",
    };
    const Textes attendus = {
        "Banque\tLoyer\t15/02/1998\tLoyer\t500,00\t",
        "Carte\tSalaire\t20/04/1998\tPaie\t\t1200.5",
        virements[2],
        virements[3],
        virements[4],
        virements[5],
    };
    const Passage passage = VirAuto(store, virements, {1998, 3, 20}, Comptes);
    EXPECT_TRUE(passage.poste);
    EXPECT_EQ(passage.message, "Virement automatique effectu\xE9");
    EXPECT_EQ(virements, attendus);
    EXPECT_EQ(Depuis(store, avant), (Textes{
                                        "25C199801999015/01/1998",
                                        "25C1998019991Loyer",
                                        "25C1998019992Loyer",
                                        "25C1998019993500,00",
                                        "25C1998019994",
                                        "1EF199803999020/03/1998",
                                        "1EF1998039991Salaire",
                                        "1EF1998039992Paie",
                                        "1EF1998039993",
                                        "1EF19980399941200.5",
                                    }));

    // The next start posts February.
    EXPECT_TRUE(VirAuto(store, virements, {1998, 3, 20}, Comptes).poste);
    EXPECT_EQ(virements[0], "Banque\tLoyer\t15/03/1998\tLoyer\t500,00\t");
    EXPECT_EQ(store.Ligne(avant + 10), "25C199802999015/02/1998");
}

TEST(VirAuto, RienDEchuRienDePoste)
{
    Ecritures store;
    Textes virements = {" ", "Banque\tLoyer\t21/03/1998\tDemain\t1\t"};
    const Textes copie = virements;
    const Passage rien = VirAuto(store, virements, {1998, 3, 20}, Comptes);
    EXPECT_FALSE(rien.poste);
    EXPECT_EQ(rien.message, "");
    EXPECT_EQ(virements, copie);
    EXPECT_EQ(store.Taille(), 1u);
}

TEST(VirAuto, CompteAbsentDeLaListeNonPosteEtNomme)
{
    Ecritures store;
    Textes virements = {
        "Vieux compte\tLoyer\t15/03/1998\tLoyer mars\t500\t",
        "Banque\tLoyer\t15/03/1998\tLoyer\t500\t",
        "banque\tSalaire\t15/03/1998\t\t\t10", // not the same name: the label is the category
        "Vieux\t\t16/03/1998\t\t1\t",
        "Absent\tLoyer\t21/03/1998\tDemain\t1\t", // not due: nothing to say yet
    };
    Textes attendus = virements;
    attendus[1] = "Banque\tLoyer\t15/04/1998\tLoyer\t500\t";
    const Passage passage = VirAuto(store, virements, {1998, 3, 20}, Comptes);
    EXPECT_TRUE(passage.poste);
    EXPECT_EQ(
        passage.message,
        "Virement automatique effectu\xE9\n"
        "Non effectu\xE9 : virement \xAB Loyer mars \xBB du 15/03/1998, le compte \xAB Vieux compte \xBB "
        "n'est pas dans la liste des comptes.\n"
        "Non effectu\xE9 : virement \xAB Salaire \xBB du 15/03/1998, le compte \xAB banque \xBB "
        "n'est pas dans la liste des comptes.\n"
        "Non effectu\xE9 : virement du 16/03/1998, le compte \xAB Vieux \xBB n'est pas dans la liste des "
        "comptes.\n"
        "Corrigez leur fiche : Fichier > Virements automatiques.");
    EXPECT_EQ(virements, attendus);
    ASSERT_EQ(store.Taille(), 6u);
    EXPECT_EQ(store.Ligne(1), "25C199803999015/03/1998");

    // With no account at all (a file that did not load), nothing is posted.
    Textes seul = {attendus[1]};
    const Passage aucun = VirAuto(store, seul, {1998, 4, 20}, {});
    EXPECT_FALSE(aucun.poste);
    EXPECT_EQ(aucun.message,
              "Non effectu\xE9 : virement \xAB Loyer \xBB du 15/04/1998, le compte \xAB Banque \xBB "
              "n'est pas dans la liste des comptes.\n"
              "Corrigez sa fiche : Fichier > Virements automatiques.");
    EXPECT_EQ(seul, Textes{attendus[1]});
    EXPECT_EQ(store.Taille(), 6u);
}

TEST(Differe, MemeCompteOuCompteAbsentNonPosteEtNomme)
{
    Ecritures store;
    // Banqeu shares Banque's code, 25C: the same ledger lines.
    Textes comptes = Comptes;
    comptes.push_back("Banqeu");
    Textes debits = {
        "Carte\tCarte\t25/02/1998\t05/03/1998",    "Carte\tVieux\t25/02/1998\t05/03/1998",
        "Vieux\tBanque\t25/02/1998\t05/03/1998",   "Banqeu\tBanque\t25/02/1998\t05/03/1998",
        "Epargne\tBanque\t25/02/1998\t05/03/1998",
        "Carte\tCarte\t25/03/1998\t05/04/1998", // not due
    };
    Textes attendus = debits;
    attendus[4] = "Epargne\tBanque\t25/03/1998\t05/04/1998";
    const Passage passage = Differe(store, debits, {1998, 3, 5}, comptes);
    EXPECT_TRUE(passage.poste);
    EXPECT_EQ(passage.message,
              "D\xE9"
              "bit diff\xE9r\xE9 effectu\xE9\n"
              "Non effectu\xE9 : d\xE9"
              "bit diff\xE9r\xE9 Carte <-- Carte du 05/03/1998, le compte \xE0 d\xE9"
              "biter est le compte \xE0 d\xE9"
              "bit diff\xE9r\xE9 lui-m\xEAme.\n"
              "Non effectu\xE9 : d\xE9"
              "bit diff\xE9r\xE9 Carte <-- Vieux du 05/03/1998, le compte \xAB Vieux \xBB n'est pas dans la "
              "liste des comptes.\n"
              "Non effectu\xE9 : d\xE9"
              "bit diff\xE9r\xE9 Vieux <-- Banque du 05/03/1998, le compte \xAB Vieux \xBB n'est pas dans la "
              "liste des comptes.\n"
              "Non effectu\xE9 : d\xE9"
              "bit diff\xE9r\xE9 Banqeu <-- Banque du 05/03/1998, les deux comptes tiennent les m\xEAmes \xE9"
              "critures.\n"
              "Corrigez leur fiche : Fichier > D\xE9"
              "bits diff\xE9r\xE9s.");
    EXPECT_EQ(debits, attendus);
    // Epargne's two rows only.
    ASSERT_EQ(store.Taille(), 11u);
    EXPECT_EQ(store.Ligne(1).substr(0, 3), CodeCompte("Epargne"));
    EXPECT_EQ(store.Ligne(6).substr(0, 3), CodeCompte("Banque"));
}

class Differes : public ::testing::Test
{
protected:
    Ecritures store;
};

TEST_F(Differes, TotalDeACompteJusquALaClotureEnFormeGenerale)
{
    AjouteRangee(store, "1EF199712000", {"20/12/1997", "Courses", "", "        100,00", "", ""});
    // The previous debit credited the card with its period: it offsets December.
    AjouteRangee(store, "1EF199801999",
                 {"05/01/1998",
                  "D\xE9"
                  "bit diff\xE9r\xE9",
                  "Ech\xE9"
                  "ance Banque",
                  "", "100"});
    AjouteRangee(store, "1EF199802000", {"10/02/1998", "Courses", "", "         30,25", "", ""});
    AjouteRangee(store, "1EF199802001", {"12/02/1998", "Retour", "", "", "          5,25", ""});
    AjouteRangee(store, "1EF199802002", {"25/02/1998", "Essence", "", "         20,5", "", "\xD7"});
    AjouteRangee(store, "1EF199802003", {"26/02/1998", "Lendemain", "", "       1000,00", "", ""});
    AjouteRangee(store, "1EF199802004", {"03/02/1998", "Illisible", "", "abc", "", ""});
    AjouteRangee(store, "25C199802000", {"10/02/1998", "Autre compte", "", "77,00", "", ""});
    EXPECT_DOUBLE_EQ(CalculTot(store, "Carte", "19980225"), 45.5);

    const std::size_t avant = store.Taille();
    Textes debits = {"Carte\tBanque\t25/02/1998\t05/03/1998", "Carte\tBanque\t25/03/1998\t06/03/1998",
                     "Carte\tBanque\t2/02/1998\t01/03/1998"};
    EXPECT_TRUE(Differe(store, debits, {1998, 3, 5}, Comptes).poste);
    EXPECT_EQ(debits,
              (Textes{"Carte\tBanque\t25/03/1998\t05/04/1998", "Carte\tBanque\t25/03/1998\t06/03/1998",
                      "Carte\tBanque\t2/02/1998\t01/03/1998"}));
    EXPECT_EQ(Depuis(store, avant), (Textes{
                                        "1EF199803999005/03/1998",
                                        "1EF1998039991D\xE9"
                                        "bit diff\xE9r\xE9",
                                        "1EF1998039992Ech\xE9"
                                        "ance Banque",
                                        "1EF1998039993",
                                        "1EF199803999445,5",
                                        "25C199803999005/03/1998",
                                        "25C1998039991D\xE9"
                                        "bit diff\xE9r\xE9",
                                        "25C1998039992Ech\xE9"
                                        "ance Carte",
                                        "25C199803999345,5",
                                        "25C1998039994",
                                    }));
}

TEST_F(Differes, TotalNegatifRembourseBEtTotalNulPosteZero)
{
    AjouteRangee(store, "1EF199802000", {"12/02/1998", "Retour", "", "", "12", ""});
    const std::size_t avant = store.Taille();
    Textes debits = {"Carte\tBanque\t25/02/1998\t05/03/1998", "Epargne\tBanque\t25/02/1998\t05/03/1998"};
    EXPECT_TRUE(Differe(store, debits, {1998, 3, 31}, Comptes).poste);
    const Textes postees = Depuis(store, avant);
    ASSERT_EQ(postees.size(), 20u);
    EXPECT_EQ(postees[3], "1EF199803999312");
    EXPECT_EQ(postees[4], "1EF1998039994");
    EXPECT_EQ(postees[8], "25C1998039993");
    EXPECT_EQ(postees[9], "25C199803999412");
    EXPECT_EQ(postees[14], "2C21998039994"
                           "0");
    EXPECT_EQ(postees[18], "25C1998039993"
                           "0");
}

TEST_F(Differes, MagasinAbimeNEstPasLuAuDelaDeSaFin)
{
    // A row whose receipts cell is missing, then a row cut after its date cell at the end.
    store.Ajoute("1EF1998020000"
                 "10/02/1998");
    store.Ajoute("1EF1998020001"
                 "Courses");
    store.Ajoute("1EF1998020002");
    store.Ajoute("1EF1998020003"
                 "30,00");
    store.Ajoute("1EF1998020010"
                 "11/02/1998");
    store.Ajoute("1EF1998020011"
                 "Courses");
    store.Ajoute("1EF1998020020"
                 "12/02/1998");
    EXPECT_DOUBLE_EQ(CalculTot(store, "Carte", "19980225"), 30.0);
    Textes debits = {"Carte\tBanque\t25/02/1998\t05/03/1998"};
    EXPECT_TRUE(Differe(store, debits, {1998, 3, 5}, Comptes).poste);
    EXPECT_EQ(store.Ligne(store.Taille() - 6), "1EF199803999430");
}

TEST_F(Differes, FichesNonEchuesOuIllisiblesRestentTellesQuelles)
{
    Textes debits = {
        "Carte\tBanque\t25/02/1998\t06/03/1998", // the day after
        "Carte\tBanque\t  /  /    \t05/03/1998", // no closing date
        "Carte\tBanque\t25/02/1998\t5/3/1998",   // not the dd/mm/yyyy form
        "Carte\t" + CodeTropLong + "\t25/02/1998\t05/03/1998",
    };
    const Textes copie = debits;
    EXPECT_EQ(Differe(store, debits, {1998, 3, 5}, Comptes).message, "");
    EXPECT_EQ(debits, copie);
    EXPECT_EQ(store.Taille(), 1u);
}

} // namespace
