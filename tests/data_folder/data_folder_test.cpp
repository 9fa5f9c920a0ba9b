#include "app/data_folder.h"
#include "backup/backups.h"
#include "backup/restore.h"
#include "common/date.h"
#include "common/errors.h"
#include "common/file_io.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class HorlogeReglee : public Horloge
{
public:
    Date Aujourdhui() const override { return date; }
    Heure HeureDuJour() const override { return heure; }
    Date date{1998, 3, 20};
    Heure heure{10, 20, 30};
};

// A clock whose day turns over between two readings.
class HorlogeMinuit : public Horloge
{
public:
    Date Aujourdhui() const override { return lectures_++ == 0 ? Date{1998, 12, 31} : Date{1999, 1, 1}; }
    Heure HeureDuJour() const override { return {23, 59, 59}; }

private:
    mutable int lectures_ = 0;
};

std::string Crlf(std::initializer_list<const char*> lignes)
{
    std::string r;
    for (const char* l : lignes)
        r += std::string(l) + "\r\n";
    return r;
}

// Banque's code is 25C.
const std::string FichierCpt = Crlf({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                                     "\xA0\xA0\xA0\xA0\xA0"
                                     "1000,00"});
const std::string FichierPst = Crlf({"Loyer", "Salaire"});
// Due this month: posted, the date one month on.
const std::string FichierVrt = Crlf({"Banque\tLoyer\t15/03/1998\tLoyer\t500,00\t"});
const std::string VrtApres = Crlf({"Banque\tLoyer\t15/04/1998\tLoyer\t500,00\t"});
const std::string FichierBgt = Crlf({"25C199803000002/03/1998", "25C1998030001Salaire", "25C1998030002",
                                     "25C1998030003", "25C1998030004       1200,00", "25C1998030005"});

const char* const Fichiers[] = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                                "Budget.bgt", "Budget.prv", "Budget.bnt"};

class DossierDonnees : public ::testing::Test
{
protected:
    void Prepare() const
    {
        dossier.Ecrit("Budget.cpt", FichierCpt);
        dossier.Ecrit("Budget.pst", FichierPst);
        dossier.Ecrit("Budget.vrt", FichierVrt);
        dossier.Ecrit("Budget.bgt", FichierBgt);
    }
    // The tables as the data folder holds them, for the checks.
    static std::vector<const Proprietaire*> Tables(Dossier& d)
    {
        return {&d.comptes(), &d.postes(),     &d.virements(), &d.debits(),
                &d.budget(),  &d.previsions(), &d.notes()};
    }

    DossierTemporaire dossier;
    HorlogeReglee horloge;
};

} // namespace

TEST_F(DossierDonnees, ChargePosteLesEcheancesPuisSauveEtLeDemarrageSuivantNeRepostePas)
{
    Prepare();
    {
        Dossier d(horloge, dossier.Base());
        EXPECT_FALSE(d.Lu(d.comptes())); // nothing is read before the load
        const Dossier::Rapport r = d.Charge();
        EXPECT_TRUE(r.recuperation.empty());
        EXPECT_TRUE(r.erreurs.empty());
        EXPECT_EQ(r.avis, std::vector<std::string>{"Virement automatique effectu\xE9\n"
                                                   "15/03/1998 Loyer : 500,00 de Banque"});
        for (const Proprietaire* t : Tables(d))
            EXPECT_TRUE(d.Lu(*t));
        EXPECT_EQ(d.comptes().Noms(), std::vector<std::string>{"Banque"});
        EXPECT_EQ(d.virements().Fiches().front(), "Banque\tLoyer\t15/04/1998\tLoyer\t500,00\t");
        // A posting is no change of the user's: closing without saving asks nothing, and the next
        // start posts again.
        EXPECT_FALSE(d.Modifie());
        EXPECT_FALSE(d.Vide());
        d.Sauve();
    }
    EXPECT_EQ(dossier.Lit("Budget.vrt"), VrtApres);
    // The posting: a pending row in the month the transfer was due.
    const std::string bgt = dossier.Lit("Budget.bgt");
    EXPECT_NE(bgt.find("25C199803999015/03/1998\r\n25C1998039991Loyer\r\n25C1998039992Loyer\r\n"),
              std::string::npos)
        << bgt;
    EXPECT_NE(bgt.find(FichierBgt), std::string::npos);
    // Files that did not change are not written again.
    EXPECT_EQ(dossier.Lit("Budget.cpt"), FichierCpt);
    EXPECT_EQ(dossier.Lit("Budget.pst"), FichierPst);

    // Next start: the transfer is due again only next month.
    Dossier d(horloge, dossier.Base());
    EXPECT_TRUE(d.Charge().avis.empty());
    EXPECT_FALSE(d.Modifie());
}

TEST_F(DossierDonnees, SansGrandLivreRienNEstPoste)
{
    Prepare();
    std::filesystem::remove(dossier / "Budget.bgt");
    Dossier d(horloge, dossier.Base());
    const Dossier::Rapport r = d.Charge();
    EXPECT_TRUE(r.avis.empty());
    EXPECT_TRUE(r.erreurs.empty());
    EXPECT_EQ(d.virements().Fiches().front(), "Banque\tLoyer\t15/03/1998\tLoyer\t500,00\t");
    d.Sauve();
    EXPECT_EQ(dossier.Lit("Budget.vrt"), FichierVrt);
    EXPECT_EQ(dossier.Lit("Budget.bgt").find("999"), std::string::npos);
}

// A start on each due date, a year through: the transfers and deferred-debit files hold the
// next due date in their own form, the day chosen waits beside them while a shorter month holds
// the date.
TEST_F(DossierDonnees, UneAnneeDeDemarragesRevientAuJourChoisi)
{
    Prepare();
    dossier.Ecrit("Budget.vrt", Crlf({"Banque\tLoyer\t31/01/2027\tLoyer\t500,00\t", " "}));
    dossier.Ecrit("Budget.cpt", FichierCpt + "Epargne" + std::string(20, '\xA0') + "0,00\r\n");
    dossier.Ecrit("Budget.ddf", Crlf({"Epargne\tBanque\t31/01/2027\t31/01/2027"}));
    const char* const dates[] = {"31/01/2027", "28/02/2027", "31/03/2027", "30/04/2027", "31/05/2027",
                                 "30/06/2027", "31/07/2027", "31/08/2027", "30/09/2027", "31/10/2027",
                                 "30/11/2027", "31/12/2027", "31/01/2028", "29/02/2028", "31/03/2028"};
    for (std::size_t m = 0; m + 1 < std::size(dates); ++m) {
        const std::string date = dates[m], suivante = dates[m + 1];
        SCOPED_TRACE(date);
        horloge.date = {std::stoi(date.substr(6)), std::stoi(date.substr(3, 2)),
                        std::stoi(date.substr(0, 2))};
        Dossier d(horloge, dossier.Base());
        const Dossier::Rapport r = d.Charge();
        EXPECT_TRUE(r.erreurs.empty());
        ASSERT_EQ(r.avis.size(), 2u);
        EXPECT_EQ(r.avis[0], "Virement automatique effectu\xE9\n" + date + " Loyer : 500,00 de Banque");
        const std::string debit = "D\xE9"
                                  "bit diff\xE9r\xE9 effectu\xE9\n" +
                                  date + " Epargne <-- Banque : 0,00";
        EXPECT_EQ(r.avis[1].rfind(debit, 0), 0u) << r.avis[1];
        d.Sauve();
        EXPECT_EQ(dossier.Lit("Budget.vrt"),
                  Crlf({("Banque\tLoyer\t" + suivante + "\tLoyer\t500,00\t").c_str(), " "}));
        EXPECT_EQ(dossier.Lit("Budget.ddf"),
                  Crlf({("Epargne\tBanque\t" + suivante + "\t" + suivante).c_str()}));
        const bool court = suivante.substr(0, 2) != "31";
        std::string jrs = "VARNEL JOURS 1\r\n";
        if (court)
            jrs += "VIREMENT\t31\tBanque\tLoyer\t" + suivante +
                   "\tLoyer\t500,00\t\r\nDEBIT\t31\t31\tEpargne\tBanque\t" + suivante + "\t" + suivante +
                   "\r\n";
        EXPECT_EQ(dossier.Lit("Budget.jrs"), jrs);
    }
}

// A card edited between two starts: a new amount keeps the day, a new date takes its own.
TEST_F(DossierDonnees, LeJourChoisiSuitLaFicheModifiee)
{
    Prepare();
    dossier.Ecrit("Budget.vrt", Crlf({"Banque\tLoyer\t31/01/2027\tLoyer\t500,00\t",
                                      "Banque\tAssurance\t31/01/2027\tAssurance\t30,00\t"}));
    horloge.date = {2027, 1, 31};
    {
        Dossier d(horloge, dossier.Base());
        d.Charge();
        auto& v = d.virements();
        v.Ouvre();
        auto lue = v.Champs(), carte = lue;
        carte[VirDepense] = "550,00";
        EXPECT_FALSE(v.EcritFiche(carte, lue));
        v.Suivant();
        lue = carte = v.Champs();
        carte[VirDate] = "27/02/2027";
        EXPECT_FALSE(v.EcritFiche(carte, lue));
        v.Ferme();
        d.Sauve();
    }
    EXPECT_EQ(dossier.Lit("Budget.jrs"),
              Crlf({"VARNEL JOURS 1", "VIREMENT\t31\tBanque\tLoyer\t28/02/2027\tLoyer\t550,00\t"}));
    horloge.date = {2027, 2, 28};
    Dossier d(horloge, dossier.Base());
    d.Charge();
    d.Sauve();
    EXPECT_EQ(dossier.Lit("Budget.vrt"), Crlf({"Banque\tLoyer\t31/03/2027\tLoyer\t550,00\t",
                                               "Banque\tAssurance\t27/03/2027\tAssurance\t30,00\t"}));
    EXPECT_EQ(dossier.Lit("Budget.jrs"), Crlf({"VARNEL JOURS 1"}));
}

// Refused whole and never written; the postings go by each date's own day meanwhile.
TEST_F(DossierDonnees, UnFichierDesJoursAbimeEstDitEtGarde)
{
    Prepare();
    dossier.Ecrit("Budget.vrt", Crlf({"Banque\tLoyer\t28/02/2027\tLoyer\t500,00\t"}));
    const std::string abime = "VARNEL JOURS 1\r\nVIREMENT\t31\r\n";
    dossier.Ecrit("Budget.jrs", abime);
    horloge.date = {2027, 2, 28};
    Dossier d(horloge, dossier.Base());
    const Dossier::Rapport r = d.Charge();
    ASSERT_EQ(r.erreurs.size(), 1u);
    EXPECT_NE(r.erreurs[0].find("Budget.jrs est ab\xEEm\xE9 (ligne 2)"), std::string::npos) << r.erreurs[0];
    d.Sauve();
    EXPECT_EQ(dossier.Lit("Budget.vrt"), Crlf({"Banque\tLoyer\t28/03/2027\tLoyer\t500,00\t"}));
    EXPECT_EQ(dossier.Lit("Budget.jrs"), abime);
}

TEST_F(DossierDonnees, UnFichierIlliseLesAutresChargesEtLuiJamaisEcrit)
{
    for (std::size_t illisible = 0; illisible < std::size(Fichiers); ++illisible) {
        SCOPED_TRACE(Fichiers[illisible]);
        DossierTemporaire ici;
        ici.Ecrit("Budget.cpt", FichierCpt);
        ici.Ecrit("Budget.pst", FichierPst);
        ici.Ecrit("Budget.vrt", FichierVrt);
        ici.Ecrit("Budget.bgt", FichierBgt);
        std::filesystem::remove(ici / Fichiers[illisible]);
        std::filesystem::create_directory(ici / Fichiers[illisible]);

        Dossier d(horloge, ici.Base());
        const Dossier::Rapport r = d.Charge();
        const std::string chemin = (ici / Fichiers[illisible]).string();
        EXPECT_EQ(r.erreurs, std::vector<std::string>{"Ne peut ouvrir le fichier " + chemin});
        EXPECT_EQ(d.NonLus(), std::vector<std::string>{chemin});
        const auto tables = Tables(d);
        for (std::size_t i = 0; i < tables.size(); ++i)
            EXPECT_EQ(d.Lu(*tables[i]), i != illisible) << Fichiers[i];
        // The posting needs the ledger, the transfers and the account they name.
        const bool poste = illisible != 0 && illisible != 2 && illisible != 4;
        const bool annonce =
            !r.avis.empty() && r.avis.front().rfind("Virement automatique effectu\xE9", 0) == 0;
        EXPECT_EQ(annonce, poste);
        EXPECT_FALSE(d.Vide());

        d.Sauve();
        EXPECT_TRUE(std::filesystem::is_directory(ici / Fichiers[illisible]));
        if (poste) {
            EXPECT_EQ(ici.Lit("Budget.vrt"), VrtApres);
        }
    }
}

TEST_F(DossierDonnees, UnDossierVideEstUnPremierDemarrage)
{
    {
        Dossier d(horloge, dossier.Base());
        d.Charge();
        EXPECT_TRUE(d.Vide());
    }
    for (const char* fichier : Fichiers) {
        SCOPED_TRACE(fichier);
        DossierTemporaire ici;
        ici.Ecrit(fichier, "");
        Dossier d(horloge, ici.Base());
        d.Charge();
        EXPECT_FALSE(d.Vide());
    }
}

TEST_F(DossierDonnees, CompteEmployeSelonLesTablesLues)
{
    Prepare();
    dossier.Ecrit("Budget.ddf", Crlf({"Carte\tEpargne\t25/02/1999\t05/03/1999"}));
    struct
    {
        const char* nom;
        bool employe;
    } const cas[] = {{"Banque", true}, {"Carte", true}, {"Epargne", true}, {"Livret", false}};
    Dossier d(horloge, dossier.Base());
    for (const auto& c : cas)
        EXPECT_TRUE(d.CompteEmploye(c.nom)) << "before the load: " << c.nom;
    d.Charge();
    for (const auto& c : cas)
        EXPECT_EQ(d.CompteEmploye(c.nom), c.employe) << c.nom;

    // A ledger that could not be read cannot say an account is free.
    std::filesystem::remove(dossier / "Budget.bgt");
    std::filesystem::create_directory(dossier / "Budget.bgt");
    Dossier illisible(horloge, dossier.Base());
    illisible.Charge();
    EXPECT_TRUE(illisible.CompteEmploye("Livret"));
}

// A category is in use when an entry, a transfer or a forecast names it, in any case: the
// transfer "assurances" posted as its record writes it uses "Assurances" of the list.
TEST_F(DossierDonnees, PosteEmployeSelonLesTablesLues)
{
    Prepare();
    dossier.Ecrit("Budget.pst",
                  Crlf({"Assurances", "Loyer", "Salaire", "sant\xE9", "\xE9nergie", "vacances", "Voyage"}));
    dossier.Ecrit("Budget.vrt", Crlf({"Banque\tassurances\t15/03/1998\tMAAF\t40,00\t"}));
    dossier.Ecrit("Budget.prv", Crlf({"1998"
                                      "04"
                                      "VACANCES\xA0"
                                      "300"}));
    dossier.Ecrit("Budget.bgt",
                  Crlf({"25C199803000002/03/1998", "25C1998030001SANT\xC9", "25C1998030002", "25C1998030003",
                        "25C1998030004       1200,00", "25C1998030005", "25C199803010002/03/1998",
                        "25C1998030101\xC9nergie", "25C1998030102", "25C1998030103       10,00"}));
    const struct
    {
        const char* nom;
        bool employe;
    } cas[] = {{"Assurances", true}, {"Loyer", false},   {"Salaire", false}, {"sant\xE9", true},
               {"\xE9nergie", true}, {"vacances", true}, {"Voyage", false},  {"Voyag", false}};
    Dossier d(horloge, dossier.Base());
    d.Charge();
    for (const auto& c : cas)
        EXPECT_EQ(d.PosteEmploye(c.nom), c.employe) << c.nom;
    // The categories' own refusal says so with its message, and deletes nothing.
    const Postes::Emploi employe = [&](const std::string& nom) { return d.PosteEmploye(nom); };
    const auto noms = d.postes().Noms();
    for (std::size_t i = 0; i < noms.size(); ++i) {
        const bool utilise = d.PosteEmploye(noms[i]) || PosteUtilise(noms[i]);
        EXPECT_EQ(d.postes().RefusSuppression(i, employe),
                  utilise ? std::optional<std::string>("Ce poste est d\xE9j\xE0 utilis\xE9") : std::nullopt)
            << noms[i];
    }
    d.postes().Supprime(0, true, employe);
    EXPECT_EQ(d.postes().Noms(), noms);

    // A ledger that could not be read cannot say a category is free.
    std::filesystem::remove(dossier / "Budget.bgt");
    std::filesystem::create_directory(dossier / "Budget.bgt");
    Dossier illisible(horloge, dossier.Base());
    illisible.Charge();
    EXPECT_TRUE(illisible.PosteEmploye("Voyage"));
}

TEST_F(DossierDonnees, UneSeuleLectureDeLHorlogePourLeMoisDuGrandLivre)
{
    HorlogeMinuit minuit;
    Dossier d(minuit, dossier.Base());
    EXPECT_EQ(d.budget().MoisAffiche().Annee(), 1998);
    EXPECT_EQ(d.budget().MoisAffiche().NumeroMois(), 12);
}

TEST_F(DossierDonnees, LesNotesSansFenetreSontGardeesEtEcrites)
{
    Dossier d(horloge, dossier.Base());
    d.Charge();
    EXPECT_FALSE(d.notes().Modifie());
    NotesEnMemoire champ;
    d.notes().Attache(champ);
    champ.Remplace({"courses", "pain"});
    EXPECT_FALSE(d.notes().Modifie());
    // A field of its own, as the window's: what it holds is saved, then the lines go back to memory.
    class Champ : public NotesEnMemoire
    {
    public:
        bool Modifie() const override { return true; }
    } fenetre;
    d.notes().Attache(fenetre);
    EXPECT_EQ(fenetre.Lignes(), (std::vector<std::string>{"courses", "pain"}));
    EXPECT_TRUE(d.notes().Modifie());
    d.notes().Detache(fenetre);
    EXPECT_TRUE(d.notes().Modifie()); // a change made in the window is kept for the save
    d.Sauve();
    EXPECT_EQ(dossier.Lit("Budget.bnt"), "courses\r\npain\r\n");
    EXPECT_FALSE(d.notes().Modifie());
}

// The undo list follows the accounts, the categories and the ledger; changes saved and then
// undone are written again, and the files come back to what they were before the changes.
TEST_F(DossierDonnees, LesAnnulationsSuiventLesTablesEtLesSauvegardes)
{
    Prepare();
    Dossier d(horloge, dossier.Base());
    d.Charge();
    d.budget().SetCompte("Banque", true);
    d.Sauve();
    const std::string cpt = dossier.Lit("Budget.cpt"), pst = dossier.Lit("Budget.pst"),
                      bgt = dossier.Lit("Budget.bgt");
    d.comptes().Ajoute("Livret", "5,00");
    d.postes().Ajoute("voyages");
    d.budget().Supprime(0);
    EXPECT_EQ(d.annulations().NbFaites(), 3u);
    EXPECT_EQ(d.annulations().NomAnnulation(), "la suppression");
    d.Sauve();
    EXPECT_NE(dossier.Lit("Budget.cpt"), cpt);
    while (d.annulations().Annule()) {
    }
    d.Sauve();
    EXPECT_EQ(dossier.Lit("Budget.cpt"), cpt);
    EXPECT_EQ(dossier.Lit("Budget.pst"), pst);
    EXPECT_EQ(dossier.Lit("Budget.bgt"), bgt);
}

// The first save of a run keeps the files it replaces, and so does every save after a change;
// a save with nothing changed since the last one writes the same bytes, and keeps no backup of
// what stays on disk.
TEST_F(DossierDonnees, UneSauvegardeParEnregistrementQuiChangeLesFichiers)
{
    Prepare();
    Dossier d(horloge, dossier.Base());
    d.Charge();
    const auto nombre = [&] {
        int n = 0;
        for (const auto& f : std::filesystem::directory_iterator(dossier / "sauvegardes"))
            n += f.path().extension() == ".vbk";
        return n;
    };
    d.Sauve();
    EXPECT_EQ(nombre(), 1);
    const std::string cpt = dossier.Lit("Budget.cpt");
    horloge.heure = {10, 21, 0};
    d.Sauve();
    EXPECT_EQ(nombre(), 1);
    EXPECT_EQ(dossier.Lit("Budget.cpt"), cpt);
    horloge.heure = {10, 22, 0};
    d.comptes().Ajoute("Livret", "5,00");
    d.Sauve();
    EXPECT_EQ(nombre(), 2);
    horloge.heure = {10, 23, 0};
    d.budget().Supprime(0); // the ledger's month, changed on the screen only
    d.Sauve();
    EXPECT_EQ(nombre(), 3);
}

namespace {

// The data files of the folder by name, the backups' folder and the seal of the set (dated,
// checked by tests of its own) aside.
std::map<std::string, std::string> Contenu(const DossierTemporaire& d)
{
    std::map<std::string, std::string> r;
    for (const auto& f : std::filesystem::directory_iterator(d / ""))
        if (f.is_regular_file() && f.path().filename() != "Budget.sce")
            r[f.path().filename().string()] = d.Lit(f.path().filename().string());
    return r;
}

std::map<std::string, std::string> JeuDe(Dossier& d, const InfoSauvegarde& s)
{
    const auto cibles = d.Fichiers().Cibles();
    std::map<std::string, std::string> r;
    for (auto& f : Sauvegardes((d.Fichiers().Dossier())).Lit(s.fichier, {cibles.begin(), cibles.end()}))
        r[f.nom] = std::move(f.contenu);
    return r;
}

} // namespace

// The restore is one call once the user confirmed: the chosen backup's files in place of the
// data files, a file it does not hold removed, the set replaced kept as the newest backup,
// nothing of the restore's own left behind.
TEST_F(DossierDonnees, RestaureUneSauvegardeEnUnAppel)
{
    Prepare();
    const auto premier = Contenu(dossier);
    Dossier d(horloge, dossier.Base());
    d.Charge();
    d.Sauve();                                   // keeps the files as they were, then writes the posting
    dossier.Ecrit("Budget.prv", "pr\xE9vu\r\n"); // a file made after that backup
    const auto avant = Contenu(dossier);
    ASSERT_NE(avant.at("Budget.bgt"), premier.at("Budget.bgt"));

    horloge.heure = {10, 21, 0};
    const auto liste = d.ListeSauvegardes();
    ASSERT_EQ(liste.size(), 1u);
    const PlanRestauration plan = d.PrepareRestauration(liste[0]);
    std::vector<std::string> ecrits;
    for (const auto& f : plan.ecrits)
        ecrits.push_back(f.nom);
    EXPECT_EQ(ecrits, (std::vector<std::string>{"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.bgt"}));
    // The deferred-debit list was never changed: the save made no file of it to remove.
    EXPECT_EQ(plan.retires, (std::vector<std::string>{"Budget.prv"}));
    d.Restaure(plan);

    EXPECT_EQ(Contenu(dossier), premier);
    const auto apres = d.ListeSauvegardes();
    ASSERT_EQ(apres.size(), 2u);
    EXPECT_EQ(JeuDe(d, apres[0]), avant);
    // The next start has nothing to tell.
    Dossier suivant(horloge, dossier.Base());
    EXPECT_EQ(suivant.Charge().recuperation, "");
}

// A restore that fails at any of its writes, flushes or renames leaves the files as they were,
// with no note and no backup of its own, and says why.
TEST_F(DossierDonnees, UneRestaurationQuiEchoueLaisseToutCommeAvant)
{
    Prepare();
    Dossier d(horloge, dossier.Base());
    d.Charge();
    d.Sauve();
    dossier.Ecrit("Budget.prv", "pr\xE9vu\r\n");
    const auto avant = Contenu(dossier);
    const PlanRestauration plan = d.PrepareRestauration(d.ListeSauvegardes()[0]);
    int echecs = 0, note = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        horloge.heure.secondes = static_cast<int>(n % 60);
        horloge.heure.minutes = 30 + static_cast<int>(n / 60);
        es::PanneAu(n);
        try {
            d.Restaure(plan);
            es::PanneAu(0);
            break;
        } catch (const ErreurFichier& e) {
            ++echecs;
            const std::string texte = e.what();
            if (texte.find("Budget.rst") != std::string::npos) {
                ++note;
                EXPECT_NE(texte.find(" : erreur d'entr\xE9"
                                     "e-sortie"),
                          std::string::npos)
                    << texte;
            }
        }
        es::PanneAu(0);
        EXPECT_EQ(Contenu(dossier), avant);
        EXPECT_EQ(d.ListeSauvegardes().size(), 1u);
        ASSERT_LT(n, 500);
    }
    EXPECT_GT(note, 1); // the first note and the whole one
    EXPECT_GT(echecs, note);

    // The note's place taken by a folder: nothing is done, and the message says so.
    for (const auto& [nom, octets] : avant)
        dossier.Ecrit(nom, octets);
    std::filesystem::remove_all(dossier / "sauvegardes");
    d.comptes().Ajoute("Livret", "5,00");
    d.Sauve();
    ASSERT_EQ(d.ListeSauvegardes().size(), 1u);
    std::filesystem::create_directory(dossier / "Budget.rst");
    const auto place = Contenu(dossier);
    try {
        d.Restaure(d.PrepareRestauration(d.ListeSauvegardes()[0]));
        ADD_FAILURE() << "restored";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(std::string(e.what()), "Ne peut cr\xE9"
                                         "er le fichier " +
                                             (dossier / "Budget.rst").string() +
                                             " : un dossier porte ce nom");
    }
    EXPECT_EQ(Contenu(dossier), place);
    EXPECT_TRUE(std::filesystem::is_directory(dossier / "Budget.rst"));
    EXPECT_EQ(d.ListeSauvegardes().size(), 1u);
}

// After a restore cut short, the start says what became of the restore, not of a save; a note
// it cannot trust removes nothing, and is told as an error.
TEST_F(DossierDonnees, LeDemarrageApresUneRestaurationInterrompueLaNomme)
{
    Prepare();
    {
        Dossier d(horloge, dossier.Base());
        d.Charge();
        d.Sauve();
    }
    const auto avant = Contenu(dossier);
    PlanRestauration plan;
    plan.instant = {{1998, 3, 20}, {10, 20, 30}};

    EcritNoteDebut((dossier / "").string(), plan);
    {
        Dossier d(horloge, dossier.Base());
        const auto r = d.Charge();
        EXPECT_EQ(r.recuperation, "La restauration de la sauvegarde du 20/03/1998 \xE0 10:20:30 a \xE9t\xE9 "
                                  "interrompue avant de remplacer les fichiers : elle n'a pas eu lieu, les "
                                  "fichiers de donn\xE9"
                                  "es sont rest\xE9s comme avant elle.");
        EXPECT_FALSE(r.recuperationEchouee);
        EXPECT_EQ(Contenu(dossier), avant);
    }

    dossier.Ecrit("Budget.rst", "VARNEL-RESTAURATION 1\nRetire Budget.bgt\nFIN\n");
    {
        Dossier d(horloge, dossier.Base());
        const auto r = d.Charge();
        EXPECT_EQ(r.recuperation,
                  "Une restauration interrompue n'a pas \xE9t\xE9 termin\xE9"
                  "e : sa note Budget.rst n'est pas d'un format que ce programme \xE9"
                  "crit. Aucun fichier n'a \xE9t\xE9 retir\xE9 (Budget.bgt reste dans le dossier).");
        EXPECT_TRUE(r.recuperationEchouee);
        EXPECT_EQ(Contenu(dossier), avant);
        EXPECT_TRUE(d.Lu(d.budget()));
    }

    // Stopped after its renames, before it removed the file the backup did not hold.
    dossier.Ecrit("Budget.prv", "pr\xE9vu\r\n");
    horloge.heure = {10, 40, 0};
    {
        Dossier d(horloge, dossier.Base());
        d.Charge();
        plan = d.PrepareRestauration(d.ListeSauvegardes()[0]);
        d.Restaure(plan);
    }
    const auto restaure = Contenu(dossier);
    const auto garde = Sauvegardes(dossier.Base().substr(0, dossier.Base().size() - 10)).Liste()[0];
    dossier.Ecrit("Budget.prv", "pr\xE9vu\r\n");
    EcritNote((dossier / "").string(), plan, garde.fichier);
    Dossier d(horloge, dossier.Base());
    const auto r = d.Charge();
    EXPECT_EQ(r.recuperation, "Une restauration interrompue a \xE9t\xE9 termin\xE9"
                              "e : les fichiers de donn\xE9"
                              "es sont ceux de la sauvegarde du 20/03/1998 \xE0 10:20:30. Ceux qu'elle a "
                              "remplac\xE9s sont gard\xE9s dans la sauvegarde du 20/03/1998 \xE0 10:40:00.");
    EXPECT_FALSE(r.recuperationEchouee);
    EXPECT_EQ(Contenu(dossier), restaure);
}

// A file the restore cannot remove is told with its reason once the files are replaced, and the
// note stays for the next start: the restore does not fail halfway.
TEST_F(DossierDonnees, UnFichierQuiNePeutEtreRetireEstDit)
{
    Prepare();
    const auto premier = Contenu(dossier);
    std::filesystem::create_directory(dossier / "Budget.prv");
    Dossier d(horloge, dossier.Base());
    d.Charge();
    d.Sauve();
    horloge.heure = {10, 21, 0};
    const std::string reste = d.Restaure(d.PrepareRestauration(d.ListeSauvegardes()[0]));
    EXPECT_EQ(reste, "Ne peut retirer Budget.prv (un dossier porte ce nom) : ce sera refait au prochain d\xE9"
                     "marrage.");
    auto apres = Contenu(dossier);
    EXPECT_TRUE(apres.count("Budget.rst"));
    apres.erase("Budget.rst");
    EXPECT_EQ(apres, premier);
}

// The list for "Restaurer une sauvegarde..." says why a backups folder is not followed, rather
// than showing none.
TEST_F(DossierDonnees, LaListeDesSauvegardesDitPourquoiUnLienEstRefuse)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    Prepare();
    std::filesystem::create_directory(dossier / "ailleurs");
    std::filesystem::create_directory_symlink(dossier / "ailleurs", dossier / "sauvegardes");
    ASSERT_EQ(::lchown((dossier / "sauvegardes").c_str(), 4242, 4242), 0);
    Dossier d(horloge, dossier.Base());
    try {
        d.ListeSauvegardes();
        ADD_FAILURE() << "listed";
    } catch (const ErreurFichier& e) {
        EXPECT_NE(std::string(e.what()).find("lien pos\xE9 par un autre utilisateur"), std::string::npos)
            << e.what();
    }
}
