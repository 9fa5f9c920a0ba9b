#include "common/errors.h"
#include "recurring/chosen_days.h"
#include "recurring/deferred_debits.h"
#include "recurring/transfers.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Textes = std::vector<std::string>;
using Entrees = std::vector<JoursChoisis::Entree>;

const std::string Loyer = "Banque\tLoyer\t28/02/2027\tLoyer\t500,00\t";
const std::string Assurance = "Banque\tAssurance\t28/02/2027\tAssurance\t30,00\t";

TEST(Associe, LeTexteOuLeCompteEtLaDateChaqueEntreeUneFois)
{
    const std::vector<std::vector<std::size_t>> cles = {{VirCompte, VirDate, VirLibelle},
                                                        {VirCompte, VirDate, VirPoste}};
    const struct
    {
        const char* cas;
        Entrees entrees;
        Textes fiches;
        std::vector<JoursFiche> jours;
    } cas[] = {
        {"le meme texte", {{{31, 0}, Loyer}}, {" ", Loyer}, {{0, 0}, {31, 0}}},
        {"le montant change garde le jour",
         {{{31, 0}, Loyer}},
         {"Banque\tLoyer\t28/02/2027\tLoyer\t550,00\t"},
         {{31, 0}}},
        {"le libelle change garde le jour",
         {{{30, 0}, Loyer}},
         {"Banque\tLoyer\t28/02/2027\tLoyer et charges\t500,00\t"},
         {{30, 0}}},
        {"la date change: le jour de la nouvelle date",
         {{{31, 0}, Loyer}},
         {"Banque\tLoyer\t27/02/2027\tLoyer\t500,00\t"},
         {{0, 0}}},
        {"un autre compte", {{{31, 0}, Loyer}}, {"Epargne\tLoyer\t28/02/2027\tLoyer\t500,00\t"}, {{0, 0}}},
        {"une fiche supprimee", {{{31, 0}, Loyer}, {{30, 0}, Assurance}}, {Assurance}, {{30, 0}}},
        // The same account and date: the same text first, then in order.
        {"deux fiches du meme jour",
         {{{30, 0}, Loyer}, {{31, 0}, Assurance}},
         {"Banque\tAssurance\t28/02/2027\tAssurance\t35,00\t", Loyer},
         {{31, 0}, {30, 0}}},
        {"le poste change garde le jour",
         {{{31, 0}, Loyer}},
         {"Banque\tLogement\t28/02/2027\tLoyer\t500,00\t"},
         {{31, 0}}},
        {"le libelle et le poste changent: un autre virement",
         {{{31, 0}, Loyer}},
         {"Banque\tLogement\t28/02/2027\tLoyer et charges\t500,00\t"},
         {{0, 0}}},
        // A transfer deleted, another typed on the same account and day: it takes no day.
        {"un autre virement du meme compte et du meme jour", {{{31, 0}, Loyer}}, {Assurance}, {{0, 0}}},
        // The same account, day and label: in order.
        {"deux fiches du meme libelle",
         {{{30, 0}, Loyer}, {{31, 0}, Loyer}},
         {"Banque\tLoyer\t28/02/2027\tLoyer\t1\t", "Banque\tLoyer\t28/02/2027\tLoyer\t2\t"},
         {{30, 0}, {31, 0}}},
        {"une entree pour une seule fiche", {{{31, 0}, Loyer}}, {Loyer, Loyer}, {{31, 0}, {0, 0}}},
        {"aucune entree", {}, {Loyer}, {{0, 0}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        EXPECT_EQ(Associe(c.entrees, c.fiches, NbChampsVirement, cles), c.jours);
    }
}

class Jours : public ::testing::Test
{
protected:
    std::string Nom() const { return (dossier / "Budget.jrs").string(); }

    DossierTemporaire dossier;
    Virements virements;
    DebitsDifferes debits;
    JoursChoisis jours{virements, debits};
};

const std::string FichierJrs = "VARNEL JOURS 1\r\n"
                               "VIREMENT\t31\t" +
                               Loyer +
                               "\r\n"
                               "DEBIT\t31\t0\tCarte\tBanque\t28/02/2027\t05/03/2027\r\n"
                               "DEBIT\t0\t30\tCarte\tEpargne\t25/02/2027\t28/02/2027\r\n";

TEST_F(Jours, LuPuisEcritOctetPourOctet)
{
    virements.SetVir({" ", Loyer});
    debits.SetVir({"Carte\tBanque\t28/02/2027\t05/03/2027", "Carte\tEpargne\t25/02/2027\t28/02/2027"});
    dossier.Ecrit("Budget.jrs", FichierJrs);
    jours.Charge(dossier.Base());
    EXPECT_EQ(jours.DesVirements(), (std::vector<JoursFiche>{{0, 0}, {31, 0}}));
    EXPECT_EQ(jours.DesDebits(), (std::vector<JoursFiche>{{31, 0}, {0, 30}}));

    // Nothing changed: the file is not written again.
    std::filesystem::last_write_time(dossier / "Budget.jrs", std::filesystem::file_time_type{});
    jours.Sauve(dossier.Base());
    jours.Enregistre();
    EXPECT_EQ(std::filesystem::last_write_time(dossier / "Budget.jrs"), std::filesystem::file_time_type{});

    // The rent's amount changed on its card, the card's debit deleted: the rent keeps its day
    // under its new text, the deleted record's entry goes.
    virements.SetVir({" ", "Banque\tLoyer\t28/02/2027\tLoyer\t550,00\t"});
    debits.SetVir({"Carte\tEpargne\t25/02/2027\t28/02/2027"});
    jours.Sauve(dossier.Base());
    jours.Enregistre();
    EXPECT_EQ(dossier.Lit("Budget.jrs"), "VARNEL JOURS 1\r\n"
                                         "VIREMENT\t31\tBanque\tLoyer\t28/02/2027\tLoyer\t550,00\t\r\n"
                                         "DEBIT\t0\t30\tCarte\tEpargne\t25/02/2027\t28/02/2027\r\n");

    // Every record back on its own day: the file keeps only its first line.
    virements.SetVir({" "});
    debits.SetVir({});
    jours.Sauve(dossier.Base());
    jours.Enregistre();
    EXPECT_EQ(dossier.Lit("Budget.jrs"), "VARNEL JOURS 1\r\n");
}

TEST_F(Jours, SansJourAGarderAucunFichier)
{
    virements.SetVir({Loyer});
    jours.Charge(dossier.Base());
    EXPECT_EQ(jours.DesVirements(), std::vector<JoursFiche>(1));
    jours.Sauve(dossier.Base());
    jours.Enregistre();
    EXPECT_FALSE(std::filesystem::exists(dossier / "Budget.jrs"));

    // A posting that keeps a day makes the file.
    jours.NoteVirements({Loyer}, {{31, 0}});
    jours.Sauve(dossier.Base());
    jours.Enregistre();
    EXPECT_EQ(dossier.Lit("Budget.jrs"), "VARNEL JOURS 1\r\nVIREMENT\t31\t" + Loyer + "\r\n");
}

TEST_F(Jours, UneListeNonLueGardeSesEntrees)
{
    dossier.Ecrit("Budget.jrs", FichierJrs);
    jours.Charge(dossier.Base());
    // The transfers file did not load: the list is the blank record, which matches nothing.
    jours.SiLu([this](const Proprietaire& p) { return &p != &virements; });
    debits.SetVir({"Carte\tBanque\t28/02/2027\t05/03/2027", "Carte\tEpargne\t25/02/2027\t28/02/2027"});
    jours.Sauve(dossier.Base());
    jours.Enregistre();
    EXPECT_EQ(dossier.Lit("Budget.jrs"), FichierJrs);
}

TEST_F(Jours, UnFichierAbimeEstRefuseEtRienNEstLu)
{
    virements.SetVir({Loyer});
    const struct
    {
        std::string octets;
        int ligne;
    } cas[] = {
        {"VIREMENT\t31\t" + Loyer + "\r\n", 1},
        {"VARNEL JOURS 2\r\nVIREMENT\t31\t" + Loyer + "\r\n", 1},
        {"\r\nVIREMENT\t31\t" + Loyer + "\r\n", 1},
        {"VARNEL JOURS 1\r\nVIREMENT\t28\t" + Loyer + "\r\n", 2},
        {"VARNEL JOURS 1\r\nVIREMENT\t0\t" + Loyer + "\r\n", 2},
        {"VARNEL JOURS 1\r\nVIREMENT\t32\t" + Loyer + "\r\n", 2},
        {"VARNEL JOURS 1\r\nVIREMENT\t031\t" + Loyer + "\r\n", 2},
        {"VARNEL JOURS 1\r\nVIREMENT\t-1\t" + Loyer + "\r\n", 2},
        {"VARNEL JOURS 1\r\nVIREMENT\t 31\t" + Loyer + "\r\n", 2},
        {"VARNEL JOURS 1\r\nVIREMENT\t31\t\r\n", 2},
        {"VARNEL JOURS 1\r\nVIREMENT\t31\r\n", 2},
        {"VARNEL JOURS 1\r\nVIREMENT\t31\t" + std::string(256, 'x') + "\r\n", 2},
        {"VARNEL JOURS 1\r\nVIREMENT\t31\t" + Loyer +
             "\r\nDEBIT\t0\t0\tCarte\tBanque\t28/02/2027\t05/03/2027\r\n",
         3},
        {"VARNEL JOURS 1\r\nDEBIT\t31\tCarte\r\n", 2},
        {"VARNEL JOURS 1\r\nAUTRE\t31\t" + Loyer + "\r\n", 2},
        {std::string("VARNEL JOURS 1\r\n\0\0\0\0", 20), 2},
        {"\xEF\xBB\xBFVARNEL JOURS 1\r\n", 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.octets);
        dossier.Ecrit("Budget.jrs", c.octets);
        // A good file read before: a refused one leaves no entry behind.
        jours.NoteVirements({Loyer}, {{31, 0}});
        try {
            jours.Charge(dossier.Base());
            ADD_FAILURE() << "lu";
        } catch (const ErreurFichier& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Le fichier " + Nom() + " est ab\xEEm\xE9 (ligne " + std::to_string(c.ligne) +
                          ") : il n'est pas lu, et il ne sera pas enregistr\xE9. Les virements et d\xE9"
                          "bits diff\xE9r\xE9s passent au jour de leur date.");
            EXPECT_EQ(e.Fichier(), Nom());
        }
        EXPECT_EQ(jours.DesVirements(), std::vector<JoursFiche>(1));
        EXPECT_EQ(dossier.Lit("Budget.jrs"), c.octets);
    }
}

TEST_F(Jours, UnFichierVideOuDeLignesVidesNeGardeRien)
{
    virements.SetVir({Loyer});
    for (const char* octets : {"", "VARNEL JOURS 1\r\n", "VARNEL JOURS 1\r\n\r\n\r\n", "VARNEL JOURS 1"}) {
        SCOPED_TRACE(octets);
        dossier.Ecrit("Budget.jrs", octets);
        jours.Charge(dossier.Base());
        EXPECT_EQ(jours.DesVirements(), std::vector<JoursFiche>(1));
    }
}

} // namespace
