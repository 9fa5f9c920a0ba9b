#include "backup/recovery.h"

#include "app/data_files.h"
#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"
#include "ledger/budget.h"
#include "ledger/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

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
    ledger.Month().Valide({"03/12/2026", "Loyer", "", "450", ""});
    ledger.Store().Ajoute("1A32026099990a");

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
    EXPECT_EQ(Contenu(rejoue), Contenu(ledger.Store()));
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
