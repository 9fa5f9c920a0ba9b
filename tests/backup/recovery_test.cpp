#include "backup/recovery.h"

#include "app/data_files.h"
#include "app/data_folder.h"
#include "common/errors.h"
#include "common/list_file.h"
#include "common/save_batch.h"
#include "common/text.h"
#include "ledger/budget.h"
#include "ledger/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>

namespace {

std::vector<std::string> Contenu(const Ecritures& e)
{
    std::vector<std::string> r;
    e.Pst(r);
    return r;
}

// The lines a file of the store gives back: a line shorter than ten characters (the one space
// of a new store) does not survive a save and a load.
std::vector<std::string> Relu(const Ecritures& e)
{
    std::vector<std::string> r;
    for (auto& l : Contenu(e))
        if (l.size() >= 10)
            r.push_back(std::move(l));
    return r;
}

// A month key of one of two accounts and four months, and a line of it.
std::string Cle(std::mt19937& h)
{
    const char* const codes[] = {"1A3", "25C"};
    return std::string(codes[h() % 2]) + "2026" + "0" + std::to_string(1 + h() % 4);
}

// The store replayed from its file and its changes since is the store, line for line, at any
// point of a run of additions, month removals and saves.
TEST(Reprise, LeLedgerRejoueEstLeStore)
{
    for (unsigned graine = 1; graine <= 40; ++graine) {
        SCOPED_TRACE(graine);
        std::mt19937 h(graine);
        DossierTemporaire d;
        const std::string base = d.Base();
        const bool fichier = graine % 4 != 0; // a first run has no ledger file
        if (fichier) {
            std::string texte;
            for (int i = 0; i < 30; ++i)
                texte += Cle(h) + "0010" + std::to_string(i) + "\r\n";
            texte += std::string(300, 'L') + "\r\n"; // a line too long for the short form
            d.Ecrit("Budget.bgt", texte);
        }
        Ecritures store;
        store.Charge(base);
        for (int pas = 0; pas < 60; ++pas) {
            const unsigned quoi = h() % 10;
            if (quoi < 5) {
                store.Ajoute(Cle(h) + "0020pas " + std::to_string(pas));
            } else if (quoi < 8) {
                store.RetireMois(Cle(h));
            } else if (quoi == 8) {
                store.Sauve(base);
                store.Marque();
            } else {
                // A read by position closes the holes the removals left.
                if (store.Taille() > 0)
                    (void)store.Ligne(store.Taille() - 1);
            }
            Ecritures rejoue;
            rejoue.Charge(base);
            Reprise r;
            r.retraits = store.Retraits();
            for (const auto l : store.Ajouts())
                r.ajouts.emplace_back(l);
            Rejoue(rejoue, r);
            ASSERT_EQ(Relu(rejoue), Relu(store)) << "pas " << pas;
            // Replayed, the changes are seen as being in it.
            ASSERT_TRUE(DejaRejoue(rejoue, r)) << "pas " << pas;
        }
    }
}

TEST(Reprise, LeFichierRevientEtUnFichierDouteuxEstRefuse)
{
    Reprise r;
    r.instant = {{2026, 12, 24}, {21, 35, 12}};
    r.tailleLedger = 1234;
    r.tables = {
        {"Budget.cpt", "Banque\xA0\r\n"}, {"Budget.bnt", std::string("a\nb\0c\r\n", 7)}, {"Budget.prv", ""}};
    r.retraits = {"1A3202612", "25C"};
    r.ajouts = {"1A32026120000", "1A3202612005", " "};
    const std::string octets = FormateReprise(r);
    Reprise lu;
    ASSERT_TRUE(LitReprise(octets, lu));
    EXPECT_TRUE(lu.MemesChangements(r));
    EXPECT_EQ(Secondes(lu.instant), Secondes(r.instant));

    std::string abime = octets;
    abime[40] ^= 1;
    Reprise chemin = r;
    chemin.tables = {{"../Budget.cpt", "x"}};
    Reprise deuxFois = r;
    deuxFois.tables.push_back(r.tables.front());
    Reprise finDeLigne = r;
    finDeLigne.ajouts.push_back("1A3202612001\r01/12/2026");
    const struct
    {
        const char* quoi;
        std::string octets;
    } cas[] = {
        {"vide", ""},
        {"autre chose", "VARNEL-SAUVEGARDE 1\n"},
        {"tronqué", octets.substr(0, octets.size() - 10)},
        {"abîmé", abime},
        {"un chemin", FormateReprise(chemin)},
        {"un fichier deux fois", FormateReprise(deuxFois)},
        {"une fin de ligne dans une ligne", FormateReprise(finDeLigne)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_FALSE(LitReprise(c.octets, lu));
    }
}

// An owner whose table is a list, saved through the file layer as the real ones are.
class Liste : public Proprietaire
{
public:
    Liste(std::string extension, std::vector<std::string> lignes, bool modifie)
        : extension_(std::move(extension)), lignes_(std::move(lignes)), modifie_(modifie)
    {}
    std::string Extension() const override { return extension_; }
    void Charge(const std::string&) override {}
    void Sauve(const std::string& base) override
    {
        if (modifie_)
            SauveListe(NomFichier(base, extension_), lignes_);
    }
    bool Modifie() const override { return modifie_; }
    void Change(std::string ligne)
    {
        lignes_ = {std::move(ligne)};
        modifie_ = true;
    }

private:
    std::string extension_;
    std::vector<std::string> lignes_;
    bool modifie_;
};

// The changes of a run: changed tables whole, unchanged ones not at all, the ledger's changes
// with the month on screen, and no file written.
TEST(Reprise, LesChangementsSontCeuxQueLaSauvegardeEcrirait)
{
    DossierTemporaire d;
    d.Ecrit("Budget.bgt", "1A32026110000101/11/2026\r\n1A32026120000101/12/2026\r\n");
    Liste comptes(".cpt", {"Banque"}, true), notes(".bnt", {"rien"}, false);
    Budget ledger(2026, 12);
    FichiersDonnees donnees(d.Base());
    donnees.Ajoute(comptes);
    donnees.Ajoute(ledger);
    donnees.Ajoute(notes);
    donnees.ChargeTout();
    ledger.SetCompte("", true);
    ledger.MoisAffiche().Valide({"03/12/2026", "Loyer", "", "450", ""});
    ledger.Registre().Ajoute("1A32026099990a");

    const Reprise r = Changements(donnees, ledger, {{2026, 12, 24}, {10, 0, 0}});
    ASSERT_EQ(r.tables.size(), 1u);
    EXPECT_EQ(r.tables[0].nom, "Budget.cpt");
    EXPECT_EQ(r.tables[0].contenu, "Banque\r\n");
    EXPECT_EQ(r.tailleLedger, static_cast<std::int64_t>(d.Lit("Budget.bgt").size()));
    EXPECT_EQ(r.retraits, std::vector<std::string>{"000202612"});
    ASSERT_EQ(r.ajouts.size(), 7u);
    EXPECT_EQ(r.ajouts[0], "1A32026099990a");
    EXPECT_EQ(r.ajouts[1], "0002026120000"
                           "03/12/2026");
    EXPECT_FALSE(std::filesystem::exists(d / "Budget.cpt"));

    // Replayed on the file, the ledger is the one the save would write.
    Ecritures rejoue;
    rejoue.Charge(d.Base());
    Rejoue(rejoue, r);
    ledger.EcritMois();
    EXPECT_EQ(Contenu(rejoue), Contenu(ledger.Registre()));
}

TEST(Reprise, LEcrivainGardeLeDernierEtRetireLeFichier)
{
    DossierTemporaire d;
    const std::string chemin = (d / "Budget.rec").string();
    {
        EcrivainReprise e(chemin);
        for (int i = 0; i < 20; ++i)
            e.Confie("version " + std::to_string(i));
        e.Attend();
        EXPECT_EQ(d.Lit("Budget.rec"), "version 19");
        EXPECT_FALSE(e.EnEchec());
        e.Retire();
        EXPECT_FALSE(std::filesystem::exists(chemin));
        // Nothing but the file itself is ever left in the folder.
        EXPECT_TRUE(std::filesystem::is_empty(d / ""));
    }
    // A folder that cannot hold it: the failure is known, nothing is left.
    EcrivainReprise impossible((d / "absent/Budget.rec").string());
    impossible.Confie("x");
    impossible.Attend();
    EXPECT_TRUE(impossible.EnEchec());
}

// Ticked every `Pas` on a clock of whole seconds, the file always comes at most `Delai` seconds
// after the last change and at most `Plafond` seconds after the first one not yet written, with
// the latest changes, dated when they were seen; typing on, it is not rewritten at every tick.
TEST(Reprise, LeSuiviTientSesDelaisSurUneHorlogeALaSeconde)
{
    struct Cas
    {
        const char* quoi;
        std::vector<int> changements; // milliseconds
        int ecrituresAuPlus;
    };
    std::vector<Cas> cas = {
        {"un seul juste avant une seconde", {1990}, 1},
        {"un seul juste après une seconde", {2010}, 1},
        {"deux proches", {3100, 3900}, 1},
        {"sans arrêt pendant 40 s", {}, 5},
        {"par rafales", {}, 8},
        {"au hasard", {}, 0},
    };
    for (int t = 500; t < 40500; t += 300)
        cas[3].changements.push_back(t);
    for (int rafale = 0; rafale < 8; ++rafale)
        for (int i = 0; i < 5; ++i)
            cas[4].changements.push_back(700 + rafale * 5000 + i * 200);
    std::mt19937 h(7);
    for (int t = 300; t < 50000; t += 100 + static_cast<int>(h() % 2500))
        cas[5].changements.push_back(t);
    cas[5].ecrituresAuPlus = static_cast<int>(cas[5].changements.size());
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierTemporaire d;
        Liste notes(".bnt", {}, false);
        Budget ledger(2026, 12);
        FichiersDonnees donnees(d.Base());
        donnees.Ajoute(ledger);
        donnees.Ajoute(notes);
        donnees.ChargeTout();
        SuiviReprise suivi(donnees, ledger);
        const auto a = [](int ms) { return Instant{{2026, 12, 24}, {10, ms / 60000, ms / 1000 % 60}}; };
        std::string texte, ecrit;
        int ecritures = 0, premier = -1, dernier = -1;
        std::size_t suivant = 0;
        for (int t = 0; t <= 70000; t += SuiviReprise::Pas) {
            for (; suivant < c.changements.size() && c.changements[suivant] <= t; ++suivant) {
                notes.Change("frappe " + std::to_string(c.changements[suivant]));
                texte = "frappe " + std::to_string(c.changements[suivant]) + "\r\n";
                dernier = c.changements[suivant];
                if (premier < 0)
                    premier = dernier;
            }
            suivi.Tic(a(t));
            suivi.Attend();
            Reprise r;
            std::string lu;
            if (std::filesystem::exists(d / "Budget.rec")) {
                ASSERT_TRUE(LitReprise(d.Lit("Budget.rec"), r));
                ASSERT_EQ(r.tables.size(), 1u);
                lu = r.tables[0].contenu;
            }
            if (lu != ecrit) {
                ++ecritures;
                ecrit = lu;
                // Dated at the second of the tick that saw the last change.
                EXPECT_GE(Secondes(r.instant), Secondes(a(dernier)));
                EXPECT_LE(Secondes(r.instant), Secondes(a(dernier + SuiviReprise::Pas)));
            }
            if (lu == texte) {
                premier = -1;
                continue;
            }
            ASSERT_LT(t, dernier + SuiviReprise::Delai * 1000) << "à " << t << " ms";
            ASSERT_LT(t, premier + SuiviReprise::Plafond * 1000) << "à " << t << " ms";
        }
        EXPECT_EQ(ecrit, texte);
        EXPECT_LE(ecritures, c.ecrituresAuPlus);
        suivi.Retire();
        EXPECT_FALSE(std::filesystem::exists(d / "Budget.rec"));
    }
}

} // namespace

namespace {

class HorlogeReglee : public Horloge
{
public:
    Date Aujourdhui() const override { return {1998, 3, 20}; }
    Heure HeureDuJour() const override { return {10, 20, 30}; }
};

std::string Crlf(std::initializer_list<const char*> lignes)
{
    std::string r;
    for (const char* l : lignes)
        r += std::string(l) + "\r\n";
    return r;
}

// Banque's code is 25C; its transfer is due at the load.
const std::string FichierCpt = Crlf({"Banque\xA0"
                                     "1000,00"});
const std::string FichierPst = Crlf({"Loyer", "Salaire"});
const std::string FichierVrt = Crlf({"Banque\tLoyer\t15/03/1998\tLoyer\t500,00\t"});
const std::string FichierBgt = Crlf({"25C199803000002/03/1998", "25C1998030001Salaire", "25C1998030002",
                                     "25C1998030003", "25C1998030004       1200,00", "25C1998030005"});
const char* const NomsDonnees[] = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                                   "Budget.bgt", "Budget.prv", "Budget.bnt", "Budget.imp"};
const Instant Vu{{1998, 3, 20}, {10, 21, 5}};

using Jeu = std::map<std::string, std::string>;

Jeu LitDonnees(const DossierTemporaire& d)
{
    Jeu r;
    for (const char* n : NomsDonnees)
        if (std::filesystem::exists(d / n))
            r[n] = d.Lit(n);
    return r;
}

void PoseDonnees(const DossierTemporaire& d, const Jeu& jeu)
{
    for (const char* n : NomsDonnees)
        std::filesystem::remove(d / n);
    for (const auto& [n, o] : jeu)
        d.Ecrit(n, o);
}

enum class Changement { Saisie, Correction, Virement };

// A run that changes the data in one way and is stopped before or after its save: the data files
// before, after the save, and the recovery file it left.
struct Seance
{
    DossierTemporaire d;
    HorlogeReglee horloge;
    Jeu avant, apres;
    std::string reprise;

    Seance(Changement c, bool virementDu = false)
    {
        d.Ecrit("Budget.cpt", FichierCpt);
        d.Ecrit("Budget.pst", FichierPst);
        d.Ecrit("Budget.bgt", FichierBgt);
        if (virementDu || c == Changement::Virement)
            d.Ecrit("Budget.vrt", FichierVrt);
        avant = LitDonnees(d);
        Dossier dossier(horloge, d.Base());
        dossier.Charge();
        Budget& ledger = dossier.budget();
        ledger.SetCompte("Banque", true);
        if (c == Changement::Saisie) {
            ledger.MoisAffiche().Valide({"05/03/1998", "Loyer", "pain", "5", ""});
        } else if (c == Changement::Correction) {
            // The amount's width stays: the ledger file keeps its size.
            auto s = ledger.MoisAffiche().Corrige(0);
            s->recette = "1300";
            ledger.MoisAffiche().Valide(*s);
        }
        reprise = FormateReprise(Changements(dossier.Fichiers(), ledger, Vu));
        dossier.Sauve();
        apres = LitDonnees(d);
        std::filesystem::remove_all(d / "sauvegardes");
    }
    // The folder as the run found it, with the recovery file.
    void Arrete() const
    {
        PoseDonnees(d, avant);
        d.Ecrit("Budget.rec", reprise);
    }
    // The folder as the run's save left it, the recovery file not yet removed.
    void ArreteApresEnregistrement() const
    {
        PoseDonnees(d, apres);
        d.Ecrit("Budget.rec", reprise);
    }
};

FichiersDonnees& Fichiers(Dossier& dossier)
{
    return dossier.Fichiers();
}

// What start-up finds, for every kind of change: offered when the run stopped before its save,
// already saved when it stopped after it (even with a ledger file of the same size, or lines a
// posting added), out of date when the ledger file changed otherwise since.
TEST(Reprise, LExamenDitCeQueLeFichierEst)
{
    const HorlogeReglee horloge;
    const struct
    {
        const char* quoi;
        Changement changement;
    } changements[] = {
        {"une saisie", Changement::Saisie},
        {"une correction de même taille", Changement::Correction},
        {"un virement passé au chargement", Changement::Virement},
    };
    for (const auto& c : changements) {
        SCOPED_TRACE(c.quoi);
        const Seance s(c.changement);
        Dossier dossier(horloge, s.d.Base());
        ASSERT_NE(s.avant, s.apres);

        s.Arrete();
        ConstatReprise constat = ExamineReprise(Fichiers(dossier));
        EXPECT_EQ(constat.etat, EtatReprise::Offerte);
        EXPECT_EQ(Secondes(constat.reprise.instant), Secondes(Vu));

        s.ArreteApresEnregistrement();
        EXPECT_EQ(ExamineReprise(Fichiers(dossier)).etat, EtatReprise::DejaEnregistree);

        // A line added to the ledger file by someone else meanwhile.
        s.Arrete();
        s.d.Ecrit("Budget.bgt", s.avant.at("Budget.bgt") + "25C1998039990ailleurs\r\n");
        EXPECT_EQ(ExamineReprise(Fichiers(dossier)).etat, EtatReprise::Perimee);
        // Examining touches nothing.
        EXPECT_EQ(s.d.Lit("Budget.rec"), s.reprise);
    }

    // Files that are not a recovery file of this program's.
    const Seance s(Changement::Saisie);
    Dossier dossier(horloge, s.d.Base());
    const auto rec = s.d / "Budget.rec";
    std::string abime = s.reprise;
    abime[abime.size() / 2] ^= 1;
    Reprise r;
    ASSERT_TRUE(LitReprise(s.reprise, r));
    Reprise ledgerEntier = r;
    ledgerEntier.tables.push_back({"Budget.bgt", "25C199803000002/03/1998\r\n"});
    Reprise autreFichier = r;
    autreFichier.tables.push_back({"Budget.txt", "x"});
    const struct
    {
        const char* quoi;
        std::function<void()> pose;
        EtatReprise etat;
    } cas[] = {
        {"aucun", [] {}, EtatReprise::Aucune},
        {"un dossier", [&] { std::filesystem::create_directory(rec); }, EtatReprise::Dossier},
        // Never opened: a pipe with no writer would hang start-up.
        {"un tube", [&] { ASSERT_EQ(::mkfifo(rec.c_str(), 0600), 0); }, EtatReprise::Fifo},
        {"abîmé", [&] { s.d.Ecrit("Budget.rec", abime); }, EtatReprise::Abimee},
        {"tronqué", [&] { s.d.Ecrit("Budget.rec", s.reprise.substr(0, 60)); }, EtatReprise::Abimee},
        {"le ledger entier", [&] { s.d.Ecrit("Budget.rec", FormateReprise(ledgerEntier)); },
         EtatReprise::Abimee},
        {"un autre fichier", [&] { s.d.Ecrit("Budget.rec", FormateReprise(autreFichier)); },
         EtatReprise::Abimee},
        // Sparse: never read.
        {"bien trop grand",
         [&] {
             s.d.Ecrit("Budget.rec", s.reprise);
             std::filesystem::resize_file(rec, (std::uintmax_t{1} << 30) + 1);
         },
         EtatReprise::Abimee},
        {"un lien vers rien", [&] { std::filesystem::create_symlink(s.d / "absent", rec); },
         EtatReprise::Aucune},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        PoseDonnees(s.d, s.avant);
        std::filesystem::remove_all(rec);
        c.pose();
        EXPECT_EQ(ExamineReprise(Fichiers(dossier)).etat, c.etat);
        // What is not the program's own file is left as it is.
        OublieReprise(Fichiers(dossier));
        EXPECT_EQ(std::filesystem::is_directory(rec), c.etat == EtatReprise::Dossier);
        EXPECT_EQ(std::filesystem::is_fifo(rec), c.etat == EtatReprise::Fifo);
        EXPECT_EQ(LitDonnees(s.d), s.avant);
    }
    std::filesystem::remove_all(rec);
}

// Taken back: the data files are those the run's save would have written, byte for byte, the
// ones replaced kept as a backup, the recovery file gone.
TEST(Reprise, ReprendreDonneLesFichiersDeLEnregistrement)
{
    for (const auto c : {Changement::Saisie, Changement::Correction, Changement::Virement}) {
        SCOPED_TRACE(static_cast<int>(c));
        const Seance s(c);
        const HorlogeReglee horloge;
        Dossier dossier(horloge, s.d.Base());
        s.Arrete();
        const ConstatReprise constat = ExamineReprise(Fichiers(dossier));
        ASSERT_EQ(constat.etat, EtatReprise::Offerte);
        ReprendReprise(Fichiers(dossier), constat.reprise);
        EXPECT_EQ(LitDonnees(s.d), s.apres);
        EXPECT_FALSE(std::filesystem::exists(s.d / "Budget.rec"));
        const auto liste = Sauvegardes(s.d / "").Liste();
        ASSERT_EQ(liste.size(), 1u);
        const auto garde = Sauvegardes((s.d / "").string())
                               .Lit(liste[0].fichier, {std::begin(NomsDonnees), std::end(NomsDonnees)});
        Jeu jeu;
        for (const auto& f : garde)
            jeu[f.nom] = f.contenu;
        EXPECT_EQ(jeu, s.avant);
    }
}

// Refused: the data files stay as they are, and a backup of their own holds the files as taking
// them back would make them, dated when they were seen; the recovery file is gone. A backup
// that cannot be written keeps the file for the next start.
TEST(Reprise, RefuserLesGardeDansUneSauvegarde)
{
    for (const auto c : {Changement::Saisie, Changement::Correction, Changement::Virement}) {
        SCOPED_TRACE(static_cast<int>(c));
        const Seance s(c);
        const HorlogeReglee horloge;
        Dossier dossier(horloge, s.d.Base());
        s.Arrete();
        const ConstatReprise constat = ExamineReprise(Fichiers(dossier));
        ASSERT_EQ(constat.etat, EtatReprise::Offerte);

        // The backups folder's place taken by a file: nothing is lost.
        s.d.Ecrit("sauvegardes", "pas un dossier");
        EXPECT_THROW(GardeReprise(Fichiers(dossier), constat.reprise), ErreurFichier);
        EXPECT_EQ(s.d.Lit("Budget.rec"), s.reprise);
        std::filesystem::remove(s.d / "sauvegardes");

        const std::string nom = GardeReprise(Fichiers(dossier), constat.reprise);
        EXPECT_EQ(LitDonnees(s.d), s.avant);
        EXPECT_FALSE(std::filesystem::exists(s.d / "Budget.rec"));
        const Sauvegardes sauvegardes((s.d / "").string());
        const auto liste = sauvegardes.Liste();
        ASSERT_EQ(liste.size(), 1u);
        EXPECT_EQ(liste[0].fichier, nom);
        EXPECT_EQ(Secondes(liste[0].instant), Secondes(Vu));
        Jeu jeu;
        for (const auto& f : sauvegardes.Lit(nom, {std::begin(NomsDonnees), std::end(NomsDonnees)}))
            jeu[f.nom] = f.contenu;
        EXPECT_EQ(jeu, s.apres);
    }
}

// Entries typed just before a save, the file not yet due: written as the save begins, the file
// that a save stopped before its removal leaves holds what the save wrote. Without that, the
// older file left is out of date, and told so.
TEST(Reprise, AvantUnEnregistrementLeFichierRattrapeLesDernieresModifications)
{
    for (const bool rattrape : {true, false}) {
        SCOPED_TRACE(rattrape);
        DossierTemporaire d;
        d.Ecrit("Budget.cpt", FichierCpt);
        d.Ecrit("Budget.pst", FichierPst);
        d.Ecrit("Budget.bgt", FichierBgt);
        const HorlogeReglee horloge;
        const auto a = [](int s) { return Instant{{1998, 3, 20}, {10, 21, s}}; };
        {
            Dossier dossier(horloge, d.Base());
            dossier.Charge();
            SuiviReprise suivi(dossier.Fichiers(), dossier.budget());
            dossier.budget().SetCompte("Banque", true);
            dossier.budget().MoisAffiche().Valide({"05/03/1998", "Loyer", "pain", "5", ""});
            suivi.Tic(a(0));
            suivi.Tic(a(SuiviReprise::Delai));
            suivi.Attend();
            ASSERT_TRUE(std::filesystem::exists(d / "Budget.rec"));
            dossier.budget().MoisAffiche().Valide({"06/03/1998", "Loyer", "lait", "6", ""});
            if (rattrape)
                suivi.EcritMaintenant(a(SuiviReprise::Delai));
            dossier.Sauve();
            // Stopped before the file's removal.
        }
        Dossier apres(horloge, d.Base());
        EXPECT_EQ(ExamineReprise(Fichiers(apres)).etat,
                  rattrape ? EtatReprise::DejaEnregistree : EtatReprise::Perimee);
    }
}

// A save after a pause: the file the follower wrote holds the changes already and is not written
// again (a ledger of decades after a large import would wait for it); one change more and it is.
// Either way the file a save stopped before its removal leaves is seen as saved.
TEST(Reprise, ApresUnePauseLeFichierDejaEcritNEstPasRefait)
{
    DossierTemporaire d;
    d.Ecrit("Budget.cpt", FichierCpt);
    d.Ecrit("Budget.pst", FichierPst);
    d.Ecrit("Budget.bgt", FichierBgt);
    const HorlogeReglee horloge;
    const auto a = [](int s) { return Instant{{1998, 3, 20}, {10, 21, s}}; };
    for (const bool changeEncore : {false, true}) {
        SCOPED_TRACE(changeEncore);
        {
            Dossier dossier(horloge, d.Base());
            dossier.Charge();
            SuiviReprise suivi(dossier.Fichiers(), dossier.budget());
            dossier.budget().SetCompte("Banque", true);
            dossier.budget().MoisAffiche().Valide({"05/03/1998", "Loyer", "pain", "5", ""});
            suivi.Tic(a(0));
            suivi.Tic(a(SuiviReprise::Delai));
            suivi.Attend();
            const std::string ecrit = d.Lit("Budget.rec");
            ASSERT_FALSE(ecrit.empty());
            if (changeEncore)
                dossier.budget().MoisAffiche().Valide({"06/03/1998", "Loyer", "lait", "6", ""});
            suivi.EcritMaintenant(a(40));
            EXPECT_EQ(d.Lit("Budget.rec") == ecrit, !changeEncore);
            dossier.Sauve();
            // Stopped before the file's removal.
        }
        Dossier apres(horloge, d.Base());
        EXPECT_EQ(ExamineReprise(Fichiers(apres)).etat, EtatReprise::DejaEnregistree);
        std::filesystem::remove(d / "Budget.rec");
        d.Ecrit("Budget.bgt", FichierBgt);
    }
}

// A write that fails is known with its reason, told once in the run for the box, and as long as
// it lasts for the status line.
TEST(Reprise, UnFichierImpossibleADireEstSignaleUneFois)
{
    DossierTemporaire d;
    Liste notes(".bnt", {}, false);
    Budget ledger(2026, 12);
    FichiersDonnees donnees(d.Base());
    donnees.Ajoute(ledger);
    donnees.Ajoute(notes);
    donnees.ChargeTout();
    std::filesystem::create_directory(d / "Budget.rec");
    SuiviReprise suivi(donnees, ledger);
    int s = 0;
    const auto tape = [&](int secondes) {
        notes.Change("frappe " + std::to_string(s));
        for (int i = 0; i < secondes; ++i, ++s) {
            suivi.Tic({{2026, 12, 24}, {10, s / 60, s % 60}});
            suivi.Attend();
        }
        return suivi.Nouvelles();
    };
    EXPECT_EQ(suivi.Nouvelles(), SuiviReprise::Avis::Rien);
    EXPECT_EQ(tape(3), SuiviReprise::Avis::PremierEchec);
    EXPECT_EQ(suivi.Raison(), "un dossier porte ce nom");
    EXPECT_EQ(tape(3), SuiviReprise::Avis::Rien);
    std::filesystem::remove(d / "Budget.rec");
    EXPECT_EQ(tape(3), SuiviReprise::Avis::Retabli);
    EXPECT_TRUE(std::filesystem::is_regular_file(d / "Budget.rec"));
    // Failing again: the status line again, not the box.
    suivi.Retire();
    std::filesystem::create_directory(d / "Budget.rec");
    EXPECT_EQ(tape(3), SuiviReprise::Avis::Echec);
    // Retire leaves the folder where the file would be.
    suivi.Retire();
    EXPECT_TRUE(std::filesystem::is_directory(d / "Budget.rec"));
    std::filesystem::remove(d / "Budget.rec");

    // A full disk, a read-only one: the reason the system gives.
    EcrivainReprise ecrivain((d / "absent/Budget.rec").string());
    ecrivain.Confie("x");
    ecrivain.Attend();
    EXPECT_EQ(ecrivain.Erreur(), ENOENT);
    EXPECT_EQ(ecrivain.Echecs(), 1);
}

// Clean-up removes only its own temporaries, by their exact shape: a user's file named like
// mkstemp's bare ".XXXXXX" stays.
TEST(Reprise, LeNettoyageNeRetireQueSesTemporaires)
{
    DossierTemporaire d;
    const char* const gardes[] = {"Budget.rec.backup",           "Budget.rst.backup",
                                  "Budget.rec.AbC123",           "Budget.rec.~varnel-N-AbC12",
                                  "Budget.rec.~varnel-A-AbC123", "Budget.bgt.~varnel-N-AbC123",
                                  "Autre.rec.~varnel-N-AbC123"};
    for (const char* n : gardes)
        d.Ecrit(n, n);
    d.Ecrit("Budget.rec.~varnel-N-AbC123", "reste");
    d.Ecrit("Budget.rst.~varnel-N-x9Y8z7", "reste");
    RetireTemporaires((d / "Budget.rec").string());
    RetireTemporaires((d / "Budget.rst").string());
    std::set<std::string> restes;
    for (const auto& e : std::filesystem::directory_iterator(d / ""))
        restes.insert(e.path().filename().string());
    EXPECT_EQ(restes, std::set<std::string>(std::begin(gardes), std::end(gardes)));
    for (const char* n : gardes)
        EXPECT_EQ(d.Lit(n), n);

    // The writer leaves nothing but its file, its own temporary of that shape being renamed.
    EcritFichierEntier((d / "Budget.rec").string(), "contenu");
    EXPECT_EQ(d.Lit("Budget.rec"), "contenu");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(d / ""), std::filesystem::directory_iterator()),
        static_cast<std::ptrdiff_t>(std::size(gardes) + 1));
}

} // namespace
