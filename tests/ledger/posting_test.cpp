#include "common/text.h"
#include "ledger/posting.h"
#include "recurring/transfers.h"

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

Date LitDateTexte(const std::string& t)
{
    return {std::stoi(t.substr(6, 4)), std::stoi(t.substr(3, 2)), std::stoi(t.substr(0, 2))};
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

TEST(EcheanceSuivante, LeJourChoisiRevientApresUnMoisPlusCourt)
{
    const struct
    {
        const char* date;
        int jour;
        const char* suivante;
        int garde;
    } cas[] = {
        {"31/01/2027", 0, "28/02/2027", 31},
        {"28/02/2027", 31, "31/03/2027", 0},
        {"31/03/2027", 0, "30/04/2027", 31},
        {"30/04/2027", 31, "31/05/2027", 0},
        {"30/01/2027", 0, "28/02/2027", 30},
        {"28/02/2027", 30, "30/03/2027", 0},
        {"28/02/2027", 29, "29/03/2027", 0},
        {"31/01/2028", 0, "29/02/2028", 31},
        {"29/02/2028", 31, "31/03/2028", 0},
        {"29/01/2028", 0, "29/02/2028", 0},
        {"29/01/2027", 0, "28/02/2027", 29},
        {"31/12/2027", 0, "31/01/2028", 0},
        {"30/11/2027", 31, "31/12/2027", 0},
        {"31/10/2027", 0, "30/11/2027", 31},
        // A day kept only for a date on its month's last day, below that day: any other
        // date goes by its own day.
        {"15/03/2027", 31, "15/04/2027", 0},
        {"27/02/2027", 31, "27/03/2027", 0},
        {"30/04/2027", 30, "30/05/2027", 0},
        {"30/04/2027", 29, "30/05/2027", 0},
        {"28/02/2027", 45, "28/03/2027", 0},
        {"31/02/2027", 31, "31/02/2027", 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.date) + " " + std::to_string(c.jour));
        EXPECT_EQ(EcheanceSuivante(c.date, c.jour), c.suivante);
        EXPECT_EQ(JourAGarder(c.date, c.jour), c.garde);
    }
}

TEST(DateImpossible, LesChiffresSansLeJour)
{
    for (const char* d : {"31/02/2026", "00/13/2026", "29/02/2027", "00/01/2026", "31/04/2026", "01/01/0000"})
        EXPECT_TRUE(DateImpossible(d)) << d;
    for (const char* d :
         {"28/02/2026", "29/02/2028", "  /  /    ", "", " ", "3/02/2026", "31/02/26", "ab/cd/efgh"})
        EXPECT_FALSE(DateImpossible(d)) << d;
}

// A year of starts, each on the due date: the transfers file holds the next due date, the day
// chosen comes back after every shorter month. Without the days (no entry) the date stays on
// the day a shorter month left it.
TEST(VirAuto, UneAnneeDeDemarragesGardeLeJourChoisi)
{
    const struct
    {
        const char* depart;
        std::vector<const char*> dates;
    } cas[] = {
        {"31/01/2027",
         {"28/02/2027", "31/03/2027", "30/04/2027", "31/05/2027", "30/06/2027", "31/07/2027", "31/08/2027",
          "30/09/2027", "31/10/2027", "30/11/2027", "31/12/2027", "31/01/2028", "29/02/2028", "31/03/2028"}},
        {"30/01/2028", {"29/02/2028", "30/03/2028", "30/04/2028", "30/05/2028"}},
        {"29/01/2027", {"28/02/2027", "29/03/2027", "29/04/2027"}},
        {"29/01/2028", {"29/02/2028", "29/03/2028"}},
        {"15/01/2027", {"15/02/2027", "15/03/2027"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.depart);
        Ecritures store;
        Textes virements = {" ", std::string("Banque\tLoyer\t") + c.depart + "\tLoyer\t500,00\t"};
        std::vector<JoursFiche> jours;
        std::string echeance = c.depart;
        for (const char* attendue : c.dates) {
            const Passage p = VirAuto(store, virements, LitDateTexte(echeance), Comptes, &jours);
            ASSERT_TRUE(p.poste);
            EXPECT_EQ(p.message,
                      "Virement automatique effectu\xE9\n" + echeance + " Loyer : 500,00 de Banque");
            EXPECT_EQ(virements[1], std::string("Banque\tLoyer\t") + attendue + "\tLoyer\t500,00\t");
            EXPECT_EQ(virements[0], " ");
            ASSERT_EQ(jours.size(), 2u);
            EXPECT_EQ(jours[0], JoursFiche{});
            echeance = attendue;
        }
    }

    // No day kept: the transfers file alone, each date moved on by its own day.
    Ecritures store;
    Textes virements = {"Banque\tLoyer\t31/01/2027\tLoyer\t500,00\t"};
    for (const char* attendue : {"28/02/2027", "28/03/2027", "28/04/2027"}) {
        const std::string echeance = LitChamps(virements[0], NbChampsVirement)[VirDate];
        ASSERT_TRUE(VirAuto(store, virements, LitDateTexte(echeance), Comptes).poste);
        EXPECT_EQ(virements[0], std::string("Banque\tLoyer\t") + attendue + "\tLoyer\t500,00\t");
    }
}

TEST(Differe, LesDeuxDatesGardentLeurJour)
{
    Ecritures store;
    Textes debits = {"Carte\tBanque\t31/01/2027\t05/02/2027", "Carte\tEpargne\t25/01/2027\t31/01/2027"};
    std::vector<JoursFiche> jours;
    const Textes attendus[] = {
        {"Carte\tBanque\t28/02/2027\t05/03/2027", "Carte\tEpargne\t25/02/2027\t28/02/2027"},
        {"Carte\tBanque\t31/03/2027\t05/04/2027", "Carte\tEpargne\t25/03/2027\t31/03/2027"},
        {"Carte\tBanque\t30/04/2027\t05/05/2027", "Carte\tEpargne\t25/04/2027\t30/04/2027"},
    };
    const std::vector<JoursFiche> joursAttendus[] = {
        {{31, 0}, {0, 31}}, {{0, 0}, {0, 0}}, {{31, 0}, {0, 31}}};
    // Each start on the later of the two debit dates, which posts both.
    const Date demarrages[] = {{2027, 2, 5}, {2027, 3, 5}, {2027, 4, 5}};
    for (int mois = 0; mois < 3; ++mois) {
        SCOPED_TRACE(mois);
        const Passage p = Differe(store, debits, demarrages[mois], Comptes, &jours);
        EXPECT_TRUE(p.poste);
        EXPECT_EQ(debits, attendus[mois]);
        EXPECT_EQ(jours, joursAttendus[mois]);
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
    // What was posted, each on its line; the impossible date named for the user to mend.
    EXPECT_EQ(passage.message,
              "Virement automatique effectu\xE9\n"
              "15/01/1998 Loyer : 500,00 de Banque\n"
              "20/03/1998 Paie : 1200.5 sur Carte\n"
              "Non effectu\xE9 : virement \xAB Faux \xBB du 31/02/1998, cette date n'existe pas.\n"
              "Corrigez sa fiche : Fichier > Virements automatiques.");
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
        "15/03/1998 Loyer : 500,00 de Banque\n"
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
              "05/03/1998 Epargne <-- Banque : 0,00\n"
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
    const Passage p = Differe(store, debits, {1998, 3, 31}, Comptes);
    EXPECT_EQ(p.message, "D\xE9"
                         "bit diff\xE9r\xE9 effectu\xE9\n"
                         "05/03/1998 Carte --> Banque : 12,00 rembours\xE9s\n"
                         "05/03/1998 Epargne <-- Banque : 0,00");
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
