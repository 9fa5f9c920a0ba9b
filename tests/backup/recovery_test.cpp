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

// The file comes `Delai` seconds after the last change, or `Plafond` seconds after the first
// one for changes that never stop, always with the latest changes, dated when they were seen.
TEST(Reprise, LeSuiviAttendLaFinDesChangementsSansDepasserLePlafond)
{
    DossierTemporaire d;
    Liste notes(".bnt", {}, false);
    Budget ledger(2026, 12);
    FichiersDonnees donnees(d.Base());
    donnees.Ajoute(ledger);
    donnees.Ajoute(notes);
    donnees.ChargeTout();
    SuiviReprise suivi(donnees, ledger);
    const auto lu = [&] {
        suivi.Attend();
        Reprise r;
        if (!std::filesystem::exists(d / "Budget.rec"))
            return std::string("aucun");
        EXPECT_TRUE(LitReprise(d.Lit("Budget.rec"), r));
        return r.tables.empty() ? std::string("vide")
                                : r.tables[0].contenu + "@" + std::to_string(r.instant.heure.secondes);
    };
    const auto a = [](int s) { return Instant{{2026, 12, 24}, {10, s / 60, s % 60}}; };

    suivi.Tic(a(0)); // nothing changed: nothing written
    EXPECT_EQ(lu(), "aucun");
    // Typing every second for 40 seconds: written once the ceiling is reached, not before.
    int ecrit = -1;
    for (int s = 1; s <= 40; ++s) {
        notes.Change("frappe " + std::to_string(s));
        suivi.Tic(a(s));
        if (ecrit < 0 && lu() != "aucun")
            ecrit = s;
    }
    EXPECT_EQ(ecrit, 1 + SuiviReprise::Plafond);
    // The typing stops: the last text is written after the delay, dated when it was seen.
    for (int s = 41; s < 40 + SuiviReprise::Delai; ++s) {
        suivi.Tic(a(s));
        EXPECT_NE(lu(), "frappe 40\r\n@40");
    }
    suivi.Tic(a(40 + SuiviReprise::Delai));
    EXPECT_EQ(lu(), "frappe 40\r\n@40");
    suivi.Retire();
    EXPECT_EQ(lu(), "aucun");
}

} // namespace
