#include "app/data_files.h"
#include "backup/backups.h"
#include "backup/recovery.h"
#include "backup/restore.h"
#include "common/direct_write.h"
#include "common/errors.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/save_batch.h"
#include "common/text.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const Extensions[] = {".cpt", ".pst", ".vrt", ".ddf", ".bgt", ".prv", ".bnt"};

// An owner that writes a list through the file layer, as every real owner does, and keeps its
// flag until the batch says it went through.
class ProprietaireListe : public Proprietaire
{
public:
    ProprietaireListe(std::string extension, std::vector<std::string> lignes)
        : extension_(std::move(extension)), lignes_(std::move(lignes))
    {}
    std::string Extension() const override { return extension_; }
    void Charge(const std::string&) override {}
    void Sauve(const std::string& base) override
    {
        if (modifie_)
            SauveListe(NomFichier(base, extension_), lignes_);
    }
    void Enregistre() override { modifie_ = false; }
    bool Modifie() const override { return modifie_; }

private:
    std::string extension_;
    std::vector<std::string> lignes_;
    bool modifie_ = true;
};

std::string Texte(const std::vector<std::string>& lignes)
{
    std::string r;
    for (const auto& l : lignes)
        r += l + "\r\n";
    return r;
}

std::uint64_t Empreinte(const std::string& octets)
{
    Empreinte64 h;
    h.Ajoute(octets.data(), octets.size());
    return h.Valeur();
}

std::set<std::string> Cibles()
{
    std::set<std::string> r;
    for (const char* e : Extensions)
        r.insert(std::string("Budget") + e);
    return r;
}

std::string Prefixe(const DossierTemporaire& d)
{
    return (d / "").string();
}

BilanRecuperation Recupere(const DossierTemporaire& d)
{
    // As the data folder recovers it: the seal of the set is in the batch too.
    auto cibles = Cibles();
    cibles.insert("Budget.sce");
    return RecupereSauvegarde(Prefixe(d), "Budget.jnl", cibles);
}

// The old and the new content of the seven files; the ledger large enough for a save to
// take a while. `memeTaille`: each new file as long as the old one, so that no size tells them
// apart.
struct Jeu
{
    std::map<std::string, std::vector<std::string>> ancien, nouveau;

    explicit Jeu(std::size_t lignesLedger, bool memeTaille = false)
    {
        for (const char* e : Extensions) {
            const bool ledger = std::string(e) == ".bgt";
            const std::size_t n = ledger ? lignesLedger : 20;
            for (std::size_t i = 0; i < n; ++i) {
                ancien[e].push_back(std::string("ancien ") + e + " " + std::to_string(i));
                nouveau[e].push_back(std::string(memeTaille ? "neuf!! " : "nouveau ") + e + " " +
                                     std::to_string(i) + (memeTaille ? "" : " !"));
            }
        }
    }

    void EcritAncien(const DossierTemporaire& d) const
    {
        for (const auto& [e, lignes] : ancien)
            d.Ecrit("Budget" + e, Texte(lignes));
    }

    enum class Etat { Ancien, Nouveau, Melange };
    Etat Lit(const DossierTemporaire& d) const
    {
        bool tousAnciens = true, tousNouveaux = true;
        for (const char* e : Extensions) {
            const std::string octets = d.Lit(std::string("Budget") + e);
            tousAnciens = tousAnciens && octets == Texte(ancien.at(e));
            tousNouveaux = tousNouveaux && octets == Texte(nouveau.at(e));
        }
        return tousAnciens ? Etat::Ancien : tousNouveaux ? Etat::Nouveau : Etat::Melange;
    }
};

// The program's save sequence over the seven files, with owners that live across retries.
struct Sauvegarde
{
    std::vector<std::unique_ptr<ProprietaireListe>> proprietaires;
    FichiersDonnees donnees;

    Sauvegarde(const Jeu& jeu, const DossierTemporaire& d) : donnees(d.Base())
    {
        for (const char* e : Extensions) {
            proprietaires.push_back(std::make_unique<ProprietaireListe>(e, jeu.nouveau.at(e)));
            donnees.Ajoute(*proprietaires.back());
        }
        donnees.ChargeTout();
    }
    void Sauve() { donnees.SauveTout(); }
};

// The seal of the set, there once a save went through, is checked by tests of its own; its
// temporaries are counted here like the others'.
std::vector<std::string> Fichiers(const DossierTemporaire& d)
{
    std::vector<std::string> r;
    for (const auto& f : fs::directory_iterator(d / ""))
        if (f.path().filename() != "Budget.sce")
            r.push_back(f.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

std::vector<std::string> FichiersDeDonnees(std::vector<std::string> autres = {})
{
    for (const char* e : Extensions)
        autres.push_back(std::string("Budget") + e);
    std::sort(autres.begin(), autres.end());
    return autres;
}

std::string Journal(const DossierTemporaire& d)
{
    return (d / "Budget.jnl").string();
}

// Runs f in a child and kills it: `attente` microseconds after it started or, when `journal`
// is given, that long after the journal appeared (or when f ends).
void TueApres(const std::function<void()>& f, long attente, const std::string& journal = {})
{
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        try {
            f();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int statut = 0;
    if (!journal.empty()) {
        struct stat st;
        while (::lstat(journal.c_str(), &st) != 0)
            if (::waitpid(enfant, &statut, WNOHANG) == enfant)
                return;
    }
    ::usleep(static_cast<useconds_t>(attente));
    ::kill(enfant, SIGKILL);
    ::waitpid(enfant, &statut, 0);
}

class Interruption : public ::testing::Test
{
protected:
    // The ledger's temporary written directly, the small files the ordinary way.
    void SetUp() override { EcritureDirecte::FixeSeuil(512); }
    void TearDown() override
    {
        es::PanneAu(0);
        es::PanneSur({});
        EcritureDirecte::FixeSeuil(EcritureDirecte::SeuilParDefaut);
    }
    DossierTemporaire dossier;
    Jeu jeu{50};
};

// A journal as the save writes it, over the seven files, with the state a save killed at some
// step leaves on disk.
TEST_F(Interruption, LeJournalEstTermineOuAnnule)
{
    enum Etape {
        JournalSeul,
        QuelquesRenommages,
        TemporaireManquant,
        TemporaireIncomplet,
        AnnulationEnCours
    };
    const struct
    {
        Etape etape;
        Recuperation attendue;
        Jeu::Etat etat;
    } cas[] = {
        {JournalSeul, Recuperation::Terminee, Jeu::Etat::Nouveau},
        {QuelquesRenommages, Recuperation::Terminee, Jeu::Etat::Nouveau},
        {TemporaireManquant, Recuperation::Annulee, Jeu::Etat::Ancien},
        {TemporaireIncomplet, Recuperation::Annulee, Jeu::Etat::Ancien},
        {AnnulationEnCours, Recuperation::Annulee, Jeu::Etat::Ancien},
    };
    // This version's journal (command, digests) and an earlier one's, which still recovers.
    for (const bool ancienFormat : {false, true}) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.etape)) + (ancienFormat ? " earlier format" : ""));
            DossierTemporaire d;
            jeu.EcritAncien(d);
            std::string texte =
                ancienFormat ? "VARNEL-JOURNAL 2\n" : "VARNEL-JOURNAL 3\nCommande \xAB Enregistrer \xBB\n";
            struct Paire
            {
                fs::path temporaire, cible, ancien;
            };
            std::vector<Paire> paires;
            for (const char* e : Extensions) {
                const std::string nom = std::string("Budget") + e;
                const Paire p{d / (nom + ".~varnel-N-a1B2c3"), d / nom, d / (nom + ".~varnel-A-z9Y8x7")};
                const std::string octets = Texte(jeu.nouveau.at(e));
                d.Ecrit(p.temporaire.filename().string(), octets);
                fs::create_hard_link(p.cible, p.ancien);
                texte += std::to_string(octets.size()) + "\t" +
                         (ancienFormat ? std::string() : std::to_string(Empreinte(octets)) + "\t") + nom +
                         "\t" + p.temporaire.filename().string() + "\t" + p.ancien.filename().string() + "\n";
                paires.push_back(p);
            }
            const bool annuler = c.etape == AnnulationEnCours;
            texte += annuler ? "ANNULER\n" : "FIN\n";
            d.Ecrit("Budget.jnl", texte);
            if (c.etape == QuelquesRenommages || annuler)
                for (int i = 0; i < 3; ++i)
                    fs::rename(paires[i].temporaire, paires[i].cible);
            if (annuler) // the first file already has its old content back
                fs::rename(paires[0].ancien, paires[0].cible);
            if (c.etape == TemporaireManquant)
                fs::remove(paires[4].temporaire);
            if (c.etape == TemporaireIncomplet)
                fs::resize_file(paires[5].temporaire, 3);

            const auto bilan = Recupere(d);
            EXPECT_EQ(bilan.etat, c.attendue);
            EXPECT_EQ(jeu.Lit(d), c.etat);
            const std::string m = MessageRecuperation(bilan);
            const std::string attendu =
                !ancienFormat
                    ? "L'enregistrement lanc\xE9 par \xAB Enregistrer \xBB a \xE9t\xE9 interrompu puis "
                : c.attendue == Recuperation::Terminee
                    ? "Un enregistrement interrompu a \xE9t\xE9 termin\xE9 : les fichiers de donn\xE9"
                      "es sont ceux du dernier enregistrement."
                    : "Un enregistrement interrompu a \xE9t\xE9 annul\xE9 : ";
            EXPECT_EQ(m.rfind(attendu, 0), 0u) << m;
            EXPECT_EQ(Fichiers(d), FichiersDeDonnees()) << "journal and temporaries are gone";
            EXPECT_EQ(Recupere(d).etat, Recuperation::Aucune);
        }
    }
}

// Journals this program did not write: none is acted on, every file stays as it is, the
// message names what was refused.
TEST_F(Interruption, JournalForgeNonApplique)
{
    DossierTemporaire ailleurs;
    ailleurs.Ecrit("important.txt", "ne pas toucher");
    ailleurs.Ecrit("autre.txt", "ne pas toucher non plus");
    const std::string dehors = (ailleurs / "important.txt").string();
    const std::string tmp = "Budget.bgt.~varnel-N-a1B2c3";
    enum Sorte { Fichier, Lien, Fifo, Repertoire };
    const struct
    {
        const char* quoi;
        std::string journal; // written as Budget.jnl when the kind is Fichier
        Sorte sorte;
        std::string refus; // a part of the message
    } cas[] = {
        {"outside temporary", "VARNEL-JOURNAL 2\n5\tBudget.bgt\t" + dehors + "\t\nFIN\n", Fichier,
         "n'est pas un fichier provisoire"},
        {"outside target", "VARNEL-JOURNAL 2\n5\t" + dehors + "\t" + tmp + "\t\nFIN\n", Fichier, dehors},
        {"dot dot", "VARNEL-JOURNAL 2\n5\t../important.txt\t" + tmp + "\t\nFIN\n", Fichier,
         "../important.txt"},
        {"dot dot temporary", "VARNEL-JOURNAL 2\n5\tBudget.bgt\t../x/" + tmp + "\t\nFIN\n", Fichier,
         "n'est pas un fichier provisoire"},
        {"other file of the folder", "VARNEL-JOURNAL 2\n5\tNotes.txt\tNotes.txt.~varnel-N-a1B2c3\t\nFIN\n",
         Fichier, "Notes.txt"},
        {"user's own copy as temporary", "VARNEL-JOURNAL 2\n5\tBudget.bgt\tBudget.bgt.backup\t\nFIN\n",
         Fichier, "Budget.bgt.backup"},
        {"old as another file", "VARNEL-JOURNAL 2\n5\tBudget.bgt\t" + tmp + "\tBudget.cpt\nFIN\n", Fichier,
         "Budget.cpt"},
        {"named twice", "VARNEL-JOURNAL 2\n5\tBudget.bgt\t" + tmp + "\t\n5\tBudget.bgt\t" + tmp + "\t\nFIN\n",
         Fichier, "deux fois"},
        {"cut short", "VARNEL-JOURNAL 2\n5\tBudget.bgt\t" + tmp + "\t\n", Fichier, "incomplet"},
        {"cut in a line", "VARNEL-JOURNAL 2\n5\tBudget.bgt\t" + tmp, Fichier, "incomplet"},
        {"not a journal", "rm -rf /\n", Fichier, "pas un journal"},
        {"bad size", "VARNEL-JOURNAL 2\n-5\tBudget.bgt\t" + tmp + "\t\nFIN\n", Fichier, "illisible"},
        {"symlinked journal", "", Lien, "pas un fichier ordinaire"},
        {"FIFO", "", Fifo, "pas un fichier ordinaire"},
        {"folder", "", Repertoire, "pas un fichier ordinaire"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierTemporaire d;
        jeu.EcritAncien(d);
        d.Ecrit(tmp, "neuf!");
        d.Ecrit("Notes.txt", "notes");
        d.Ecrit("Notes.txt.~varnel-N-a1B2c3", "neuf!");
        const std::string journal = Journal(d);
        switch (c.sorte) {
        case Fichier:
            d.Ecrit("Budget.jnl", c.journal);
            break;
        case Lien:
            ailleurs.Ecrit("planted.jnl", "VARNEL-JOURNAL 2\n5\tBudget.bgt\t" + tmp + "\t\nFIN\n");
            fs::create_symlink(ailleurs / "planted.jnl", journal);
            break;
        case Fifo:
            ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
            break;
        case Repertoire:
            fs::create_directory(journal);
            break;
        }
        const auto avant = Fichiers(d);
        const auto bilan = Recupere(d); // a FIFO would block here if it were opened
        EXPECT_EQ(bilan.etat, Recuperation::Refusee);
        EXPECT_NE(MessageRecuperation(bilan).find(c.refus), std::string::npos) << MessageRecuperation(bilan);
        EXPECT_EQ(Fichiers(d), avant);
        EXPECT_EQ(jeu.Lit(d), Jeu::Etat::Ancien);
        EXPECT_EQ(d.Lit(tmp), "neuf!");
        EXPECT_EQ(d.Lit("Notes.txt"), "notes");
        EXPECT_EQ(ailleurs.Lit("important.txt"), "ne pas toucher");
        EXPECT_EQ(ailleurs.Lit("autre.txt"), "ne pas toucher non plus");
        // The next save goes through whatever holds the journal's name: it replaces a file, a
        // link or a FIFO, and keeps its journal under its own name beside a folder.
        Sauvegarde s(jeu, d);
        EXPECT_NO_THROW(s.Sauve());
        EXPECT_EQ(jeu.Lit(d), Jeu::Etat::Nouveau);
        EXPECT_EQ(ailleurs.Lit("important.txt"), "ne pas toucher");
        EXPECT_EQ(fs::is_directory(journal), c.sorte == Repertoire);
        for (const auto& n : Fichiers(d))
            EXPECT_EQ(n.find("Budget.jnl.~varnel"), std::string::npos) << n;
    }
}

// A save killed after its journal, which it had to keep under its own name since a folder took
// Budget.jnl: the next start finds it and completes the save.
TEST_F(Interruption, JournalGardeSousSonNomQuandLaPlaceEstPrise)
{
    jeu.EcritAncien(dossier);
    fs::create_directory(Journal(dossier));
    const std::string octets = Texte(jeu.nouveau.at(".pst"));
    dossier.Ecrit("Budget.pst.~varnel-N-a1B2c3", octets);
    dossier.Ecrit("Budget.cpt.~varnel-N-a1B2c3", Texte(jeu.nouveau.at(".cpt")));
    dossier.Ecrit("Budget.jnl.~varnel-N-Jj00Kk",
                  "VARNEL-JOURNAL 2\n" + std::to_string(Texte(jeu.nouveau.at(".cpt")).size()) +
                      "\tBudget.cpt\tBudget.cpt.~varnel-N-a1B2c3\t\n" + std::to_string(octets.size()) +
                      "\tBudget.pst\tBudget.pst.~varnel-N-a1B2c3\t\nFIN\n");
    EXPECT_EQ(Recupere(dossier).etat, Recuperation::Terminee);
    EXPECT_EQ(dossier.Lit("Budget.pst"), octets);
    EXPECT_EQ(dossier.Lit("Budget.cpt"), Texte(jeu.nouveau.at(".cpt")));
    EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees({"Budget.jnl"}));
}

// Only the temporaries the save itself makes are ever removed; the user's own files, even
// named close to them, stay.
TEST_F(Interruption, NeRetireQueLesTemporairesDuProgramme)
{
    jeu.EcritAncien(dossier);
    const std::vector<std::string> programme = {"Budget.bgt.~varnel-N-Xy12Zt", "Budget.jnl.~varnel-N-Q1w2E3",
                                                "Budget.cpt.~varnel-A-Ab12Cd"};
    const std::vector<std::string> utilisateur = {"Budget.bgt.backup",
                                                  "Budget.rec.backup",
                                                  "Budget.rst.backup",
                                                  "Budget.jnl.backup",
                                                  "Budget.jnl.Ab12Cd",
                                                  "Budget.bgt.~varnel-X-Ab12Cd",
                                                  "Budget.bgt.~varnel-n-Ab12Cd",
                                                  "Budget.bgt.~varnel-N-Ab12Cd.old",
                                                  "Budget.bgt.~varnel-N-Ab12Cd7",
                                                  "Budget.bgt.~varnel-NAb12Cd",
                                                  "Budget.imp.~varnel-N-Ab12Cd",
                                                  "Budget.cpt.201612",
                                                  "Budget.txt.Copie1",
                                                  "Budget.bgt.Ab12Cd",
                                                  "Budget.bgt.~varnel-N-Xy12Zt (copie)",
                                                  "Copie de Budget.bgt.~varnel-N-Xy12Zt",
                                                  "Budget.bgt.~varnel-N-Xy12Z",
                                                  "Notes.txt.~varnel-N-Ab12Cd",
                                                  "Budget.bgt.~varnel-N-Xy12Z!"};
    for (const auto& n : programme)
        dossier.Ecrit(n, "moiti\xE9");
    for (const auto& n : utilisateur)
        dossier.Ecrit(n, "le fichier de l'utilisateur");
    // Of the program's shape, but not a file of this user's: a folder, a link, another user's.
    std::vector<std::string> gardes = utilisateur;
    fs::create_directory(dossier / "Budget.pst.~varnel-N-Dir000");
    gardes.push_back("Budget.pst.~varnel-N-Dir000");
    fs::create_symlink(dossier / "Budget.bgt.backup", dossier / "Budget.vrt.~varnel-N-Lien00");
    gardes.push_back("Budget.vrt.~varnel-N-Lien00");
    if (::geteuid() == 0) {
        dossier.Ecrit("Budget.ddf.~varnel-A-Autre0", "le fichier d'un autre");
        ASSERT_EQ(::chown((dossier / "Budget.ddf.~varnel-A-Autre0").c_str(), 4242, 4242), 0);
        gardes.push_back("Budget.ddf.~varnel-A-Autre0");
    }
    EXPECT_EQ(Recupere(dossier).etat, Recuperation::Aucune);
    EXPECT_EQ(jeu.Lit(dossier), Jeu::Etat::Ancien);
    EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees(gardes));
    for (const auto& n : utilisateur)
        EXPECT_EQ(dossier.Lit(n), "le fichier de l'utilisateur");
}

// Each write, flush, link and rename of the save failing in turn, then the same owners saved
// again as a retry of "Quitter" does: the failed try leaves the old set or the new one, never a
// mixture, and the owners count as saved only once it went through; the retry always ends with
// the whole new set.
TEST_F(Interruption, ChaqueEtapeQuiEchouePuisUneReprise)
{
    for (const bool memeTaille : {false, true}) {
        const Jeu j(50, memeTaille);
        int avecErreur = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(n) + (memeTaille ? " same size" : ""));
            j.EcritAncien(dossier);
            Sauvegarde s(j, dossier);
            es::PanneAu(n);
            bool erreur = false;
            try {
                s.Sauve();
            } catch (const ErreurFichier&) {
                erreur = true;
            }
            const long appels = es::Appels();
            es::PanneAu(0);
            const auto etat = j.Lit(dossier);
            EXPECT_NE(etat, Jeu::Etat::Melange);
            EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());
            for (const auto& p : s.proprietaires)
                EXPECT_EQ(p->Modifie(), erreur);
            if (!erreur) {
                EXPECT_EQ(etat, Jeu::Etat::Nouveau);
                if (appels < n)
                    break; // the save ended before the failing step: every step was walked
                continue;
            }
            ++avecErreur;
            EXPECT_EQ(etat, Jeu::Etat::Ancien) << "a failed save is undone";
            // The retry writes every file the first try should have written.
            EXPECT_NO_THROW(s.Sauve());
            EXPECT_EQ(j.Lit(dossier), Jeu::Etat::Nouveau);
            EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());
        }
        // Seven files written and flushed, six links, the journal and its folder.
        EXPECT_GE(avecErreur, 7 * 2 + 6 + 2);
    }
}

// A rename that keeps failing (an immutable file, a refusing folder): the files that were
// already replaced get their old content back, and the error is reported.
TEST_F(Interruption, RenommageRefuseDefaitLesAutres)
{
    jeu.EcritAncien(dossier);
    Sauvegarde s(jeu, dossier);
    // Budget.bnt (the last one) cannot be replaced: a folder took its name.
    fs::remove(dossier / "Budget.bnt");
    fs::create_directory(dossier / "Budget.bnt");
    dossier.Ecrit("Budget.bnt/dedans", "x");
    EXPECT_THROW(s.Sauve(), ErreurFichier);
    for (const char* e : Extensions) {
        if (std::string(e) != ".bnt") {
            EXPECT_EQ(dossier.Lit(std::string("Budget") + e), Texte(jeu.ancien.at(e))) << e;
        }
    }
    EXPECT_FALSE(fs::exists(Journal(dossier)));
    for (const auto& p : s.proprietaires)
        EXPECT_TRUE(p->Modifie());
}

// A journal that cannot be ended nor undone (the old content of a replaced file is gone) says
// which files are new and which are old.
TEST_F(Interruption, RecuperationImpossibleDitQuiEstNeufEtQuiEstAncien)
{
    jeu.EcritAncien(dossier);
    const std::string octets = Texte(jeu.nouveau.at(".pst"));
    dossier.Ecrit("Budget.pst.~varnel-N-a1B2c3", "court"); // cut short: the save is to be undone
    dossier.Ecrit("Budget.cpt", Texte(jeu.nouveau.at(".cpt")));
    dossier.Ecrit("Budget.jnl",
                  "VARNEL-JOURNAL 2\n" + std::to_string(Texte(jeu.nouveau.at(".cpt")).size()) +
                      "\tBudget.cpt\tBudget.cpt.~varnel-N-a1B2c3\tBudget.cpt.~varnel-A-gone00\n" +
                      std::to_string(octets.size()) +
                      "\tBudget.pst\tBudget.pst.~varnel-N-a1B2c3\tBudget.pst.~varnel-A-gone00\nFIN\n");
    // The old content of Budget.cpt cannot come back: its second name is missing.
    const auto bilan = Recupere(dossier);
    EXPECT_EQ(bilan.etat, Recuperation::Impossible);
    EXPECT_EQ(bilan.nouveaux, std::vector<std::string>{"Budget.cpt"});
    EXPECT_EQ(bilan.anciens, std::vector<std::string>{"Budget.pst"});
    const std::string m = MessageRecuperation(bilan);
    EXPECT_NE(m.find("enregistr\xE9s : Budget.cpt."), std::string::npos) << m;
    EXPECT_NE(m.find("anciens : Budget.pst."), std::string::npos) << m;
    EXPECT_TRUE(fs::exists(Journal(dossier)));
}

// Every message of the recovery is Windows-1252 text: no UTF-8 byte pair in it.
TEST(MessagesRecuperation, SontEnWindows1252)
{
    for (const auto etat :
         {Recuperation::Terminee, Recuperation::Annulee, Recuperation::Impossible, Recuperation::Refusee}) {
        BilanRecuperation b;
        b.etat = etat;
        b.nouveaux = {"Budget.bgt"};
        b.anciens = {"Budget.vrt"};
        b.refus = "il est incomplet";
        const std::string m = MessageRecuperation(b);
        EXPECT_FALSE(m.empty());
        for (std::size_t i = 0; i + 1 < m.size(); ++i)
            EXPECT_FALSE(static_cast<unsigned char>(m[i]) == 0xC3 &&
                         (static_cast<unsigned char>(m[i + 1]) & 0xC0) == 0x80)
                << m;
    }
}

// "Quitter"'s save with its clean-up left for after the window: until it runs, the new set is
// whole on disk and only the journal and the old copies' second names remain, which the next
// start tidies away without a word of loss (the save is told as completed); once it runs, only
// the data files are left. Outside a clean-up the batch tidies up at once.
TEST_F(Interruption, NettoyageApresLaFenetre)
{
    // The old contents' second names ("Budget.bgt.~varnel-A-Ab12Cd").
    const auto anciens = [](const DossierTemporaire& d) {
        int n = 0;
        for (const char* e : Extensions)
            for (const auto& f : fs::directory_iterator(d / ""))
                n += EstTemporaireDe(f.path().filename().string(), std::string("Budget") + e,
                                     SorteTemporaire::Ancien)
                         ? 1
                         : 0;
        return n;
    };
    for (const bool tueAvant : {true, false}) {
        SCOPED_TRACE(tueAvant ? "killed before the clean-up" : "clean-up run");
        DossierTemporaire d;
        jeu.EcritAncien(d);
        NettoyageDiffere apres;
        {
            NettoyageDiffere::Portee portee(apres);
            Sauvegarde s(jeu, d);
            s.Sauve();
        }
        EXPECT_EQ(jeu.Lit(d), Jeu::Etat::Nouveau);
        EXPECT_FALSE(apres.Vide());
        EXPECT_TRUE(fs::exists(Journal(d)));
        EXPECT_EQ(anciens(d), static_cast<int>(std::size(Extensions)));
        if (tueAvant) {
            // What the next start finds when the program was killed right after the window went.
            const auto bilan = Recupere(d);
            EXPECT_EQ(bilan.etat, Recuperation::Terminee);
            EXPECT_EQ(jeu.Lit(d), Jeu::Etat::Nouveau);
        } else {
            apres.Execute();
            EXPECT_TRUE(apres.Vide());
            EXPECT_EQ(Recupere(d).etat, Recuperation::Aucune);
        }
        EXPECT_EQ(Fichiers(d), FichiersDeDonnees());
        EXPECT_EQ(anciens(d), 0);
    }
    // No clean-up open: nothing is left behind when the save returns.
    DossierTemporaire d;
    jeu.EcritAncien(d);
    {
        Sauvegarde s(jeu, d);
        s.Sauve();
    }
    EXPECT_FALSE(fs::exists(Journal(d)));
    EXPECT_EQ(Fichiers(d), FichiersDeDonnees());
}

// The save killed at random moments: half spread over the whole save, half within the renames
// (shortly after the journal appeared); and the recovery that follows killed too, at random.
// After a recovery that ran to its end, the set of files is the old one or the new one, byte for
// byte, with nothing left behind.
TEST_F(Interruption, SauvegardeTueeAuHasard)
{
    const char* env = std::getenv("VARNEL_KILLS");
    const int essais = env ? std::atoi(env) : 100;
    std::mt19937 hasard(12345);
    for (const bool memeTaille : {false, true}) {
        SCOPED_TRACE(memeTaille ? "same size" : "sizes differ");
        const Jeu gros(4000, memeTaille);

        // How long a whole save takes here, to spread the kills over it.
        gros.EcritAncien(dossier);
        auto debut = std::chrono::steady_clock::now();
        {
            Sauvegarde s(gros, dossier);
            s.Sauve();
        }
        const auto duree =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - debut);

        std::uniform_int_distribution<long> moment(0, duree.count() * 5 / 4 + 1);
        std::uniform_int_distribution<long> court(0, 400), recuperation(0, 5000);
        int avant = 0, pendant = 0, apres = 0, recuperationsTuees = 0, recuperationsInterrompues = 0;
        // Every other pair of kills, as "Quitter" saves: the clean-up after the window is gone.
        // Once the save returned (the window would be gone), the new set stands whole.
        const DossierTemporaire marques;
        const fs::path fenetreFermee = marques / "fenetre-fermee";
        int apresFenetre = 0;
        for (int k = 0; k < essais / 2; ++k) {
            SCOPED_TRACE(k);
            gros.EcritAncien(dossier);
            fs::remove_all(fenetreFermee);
            const bool differe = k % 4 >= 2;
            const auto sauve = [&] {
                if (!differe) {
                    Sauvegarde s(gros, dossier);
                    s.Sauve();
                    return;
                }
                NettoyageDiffere nettoyage;
                {
                    NettoyageDiffere::Portee portee(nettoyage);
                    Sauvegarde s(gros, dossier);
                    s.Sauve();
                }
                fs::create_directory(fenetreFermee);
                nettoyage.Execute();
            };
            if (k % 2 == 0)
                TueApres(sauve, moment(hasard));
            else
                TueApres(sauve, court(hasard), Journal(dossier));

            const bool journal = fs::exists(Journal(dossier));
            const auto etat = gros.Lit(dossier);
            if (fs::exists(fenetreFermee)) {
                ++apresFenetre;
                EXPECT_EQ(etat, Jeu::Etat::Nouveau) << "killed after the window was gone";
                fs::remove_all(fenetreFermee);
            }
            if (journal)
                ++pendant;
            else if (etat == Jeu::Etat::Ancien)
                ++avant;
            else if (etat == Jeu::Etat::Nouveau)
                ++apres;
            else
                ADD_FAILURE() << "files torn with no journal";

            if (journal) {
                TueApres([&] { Recupere(dossier); }, recuperation(hasard));
                ++recuperationsTuees;
                recuperationsInterrompues += fs::exists(Journal(dossier)) ? 1 : 0;
            }
            const auto bilan = Recupere(dossier);
            EXPECT_NE(bilan.etat, Recuperation::Impossible);
            EXPECT_NE(bilan.etat, Recuperation::Refusee);
            EXPECT_NE(gros.Lit(dossier), Jeu::Etat::Melange);
            EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());
        }
        std::printf("%s, %d kills: %d before the journal, %d during the renames, %d after; %d recoveries "
                    "killed, %d of them before their end; %d after the window was gone\n",
                    memeTaille ? "same sizes" : "sizes differ", essais / 2, avant, pendant, apres,
                    recuperationsTuees, recuperationsInterrompues, apresFenetre);
        EXPECT_GT(pendant, 0) << "no kill fell within the renames";
    }
}

// The data files of a folder by name, its backups' folder aside.
using Contenu = std::map<std::string, std::string>;

Contenu DonneesDe(const DossierTemporaire& d)
{
    Contenu r;
    for (const auto& f : fs::directory_iterator(d / ""))
        if (f.path().filename() != "sauvegardes" && f.path().filename() != "Budget.sce")
            r[f.path().filename().string()] = d.Lit(f.path().filename().string());
    return r;
}

void Remet(const DossierTemporaire& d, const Contenu& c)
{
    fs::remove_all(d / "sauvegardes");
    for (const auto& f : fs::directory_iterator(d / ""))
        fs::remove(f.path());
    for (const auto& [nom, octets] : c)
        d.Ecrit(nom, octets);
}

std::string Decrit(const Contenu& c)
{
    std::string r;
    for (const auto& [nom, octets] : c)
        r += nom + " " + octets.substr(0, 12) + "; ";
    return r;
}

// A restore over a folder: the files it holds, the backup restored, and what the folder is to
// hold after it.
struct Restauration
{
    Contenu ancien, nouveau;
    std::vector<FichierGarde> jeu;

    Restauration(Contenu avant, std::vector<FichierGarde> sauvegarde)
        : ancien(std::move(avant)), jeu(std::move(sauvegarde))
    {
        for (const auto& f : jeu)
            nouveau[f.nom] = f.contenu;
    }
};

struct HorlogeFixe : Horloge
{
    Date Aujourdhui() const override { return {2026, 12, 24}; }
    Heure HeureDuJour() const override { return {12, 0, 0}; }
};

void Restaure(const DossierTemporaire& d, const Restauration& r)
{
    static const HorlogeFixe horloge;
    static const Jeu rien(1);
    Sauvegarde s(rien, d);
    s.donnees.GardeAvantRemplacement(horloge);
    PlanRestauration plan;
    plan.ecrits = r.jeu;
    s.donnees.Restaure(plan);
}

enum class Issue { Ancien, Nouveau, Autre };

// The next start after a kill: the save's recovery, then the restore's own end. The folder is
// then the old set or the restored one, byte for byte; restored, the old set is in a backup; a
// note the restore wrote is never refused.
Issue ApresLArret(const DossierTemporaire& d, const Restauration& r)
{
    const auto bilan = Recupere(d);
    EXPECT_NE(bilan.etat, Recuperation::Impossible);
    EXPECT_NE(bilan.etat, Recuperation::Refusee);
    const FinRestauration fin = ::TermineRestauration(Prefixe(d), Cibles());
    EXPECT_NE(fin.etat, FinRestauration::Etat::Refusee) << fin.refus;
    // A journal put right was the restore's: the start tells of the restore, from its note.
    if (bilan.etat == Recuperation::Terminee) {
        EXPECT_EQ(fin.etat, FinRestauration::Etat::Terminee);
    }
    if (bilan.etat == Recuperation::Annulee) {
        EXPECT_EQ(fin.etat, FinRestauration::Etat::NonFaite);
    }
    const Contenu c = DonneesDe(d);
    if (c == r.ancien) {
        EXPECT_NE(fin.etat, FinRestauration::Etat::Terminee);
        return Issue::Ancien;
    }
    if (c != r.nouveau) {
        ADD_FAILURE() << "neither the old set nor the restored one: " << Decrit(c);
        return Issue::Autre;
    }
    EXPECT_NE(fin.etat, FinRestauration::Etat::NonFaite);
    const Sauvegardes s(Prefixe(d));
    const auto liste = s.Liste();
    EXPECT_EQ(liste.size(), 1u);
    const auto cibles = Cibles();
    Contenu garde;
    if (!liste.empty())
        for (auto& f : s.Lit(liste[0].fichier, {cibles.begin(), cibles.end()}))
            garde[f.nom] = std::move(f.contenu);
    EXPECT_EQ(garde, r.ancien) << "restored, and the old set is not kept";
    return Issue::Nouveau;
}

// The system calls that change what is on disk: making, writing, flushing, renaming, linking,
// removing a file.
bool ToucheLeDisque(std::uint64_t nr)
{
    switch (nr) {
    case SYS_open:
    case SYS_openat:
    case SYS_creat:
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_ftruncate:
    case SYS_fallocate:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_mkdir:
    case SYS_mkdirat:
    case SYS_fchmod:
        return true;
    default:
        return false;
    }
}

// A string in a traced thread's memory.
std::string ChaineDe(pid_t tid, std::uint64_t adresse)
{
    std::string r;
    char tampon[64];
    while (r.size() < 4096) {
        iovec ici{tampon, sizeof tampon};
        iovec la{reinterpret_cast<void*>(adresse + r.size()), sizeof tampon};
        const ssize_t n = ::process_vm_readv(tid, &ici, 1, &la, 1, 0);
        if (n <= 0)
            break;
        const auto* zero = static_cast<const char*>(std::memchr(tampon, 0, static_cast<std::size_t>(n)));
        if (zero) {
            r.append(tampon, static_cast<std::size_t>(zero - tampon));
            break;
        }
        r.append(tampon, static_cast<std::size_t>(n));
    }
    return r;
}

// The link() that puts a backup under its name in the backups folder.
bool LienDeSauvegarde(pid_t tid, const __ptrace_syscall_info& a)
{
    if (a.entry.nr == SYS_link)
        return ChaineDe(tid, a.entry.args[1]).find("/sauvegardes/") != std::string::npos;
    if (a.entry.nr == SYS_linkat)
        return ChaineDe(tid, a.entry.args[3]).find("/sauvegardes/") != std::string::npos;
    return false;
}

using Compte = std::function<bool(pid_t, const __ptrace_syscall_info&)>;

// Runs f in a child traced system call by system call, all its threads, and kills it at the
// entry of the n-th call that `compte` counts, or (`apres`) as that call returns; n = 0 lets
// it end. Returns the number of calls counted.
long TueAuAppel(const std::function<void()>& f, const Compte& compte, long n, bool apres = false)
{
    const pid_t enfant = ::fork();
    if (enfant < 0)
        return 0;
    if (enfant == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        try {
            f();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int statut = 0;
    ::waitpid(enfant, &statut, 0);
    ::ptrace(PTRACE_SETOPTIONS, enfant, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_SYSCALL, enfant, nullptr, nullptr);
    long vus = 0;
    bool tue = false;
    pid_t aLaSortie = 0;
    for (;;) {
        const pid_t tid = ::waitpid(-1, &statut, __WALL);
        if (tid < 0)
            break;
        if (!WIFSTOPPED(statut))
            continue;
        const int signal = WSTOPSIG(statut);
        long rendu = 0;
        if (signal == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, tid, reinterpret_cast<void*>(sizeof info), &info);
            if (tue) {
            } else if (info.op == PTRACE_SYSCALL_INFO_ENTRY && compte(tid, info) && ++vus == n) {
                if (apres)
                    aLaSortie = tid;
                else
                    tue = ::kill(enfant, SIGKILL) == 0;
            } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && tid == aLaSortie) {
                tue = ::kill(enfant, SIGKILL) == 0;
            }
        } else if (signal != SIGSTOP && signal != SIGTRAP) {
            rendu = signal; // the child's own signals go on; a new thread's first stop does not
        }
        ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(rendu));
    }
    return vus;
}

const Compte TousLesAppelsDisque = [](pid_t, const __ptrace_syscall_info& a) {
    return ToucheLeDisque(a.entry.nr);
};

// The restore killed on each of its system calls that change the disk, one kill per run, and
// just before and just after the link of the backup of the set it replaces.
void TueAChaqueAppel(const DossierTemporaire& d, const Restauration& r, int& anciens, int& nouveaux)
{
    const auto restaure = [&] { Restaure(d, r); };
    Remet(d, r.ancien);
    const long appels = TueAuAppel(restaure, TousLesAppelsDisque, 0);
    ASSERT_GT(appels, 0);
    EXPECT_EQ(ApresLArret(d, r), Issue::Nouveau);
    Remet(d, r.ancien);
    ASSERT_EQ(TueAuAppel(restaure, LienDeSauvegarde, 0), 1);
    std::printf("%ld system calls change the disk\n", appels);
    for (long k = 1; k <= appels; ++k) {
        SCOPED_TRACE(k);
        Remet(d, r.ancien);
        TueAuAppel(restaure, TousLesAppelsDisque, k);
        const Issue i = ApresLArret(d, r);
        anciens += i == Issue::Ancien;
        nouveaux += i == Issue::Nouveau;
    }
    for (const bool apres : {false, true}) {
        SCOPED_TRACE(apres ? "after the backup's link" : "on the backup's link");
        Remet(d, r.ancien);
        TueAuAppel(restaure, LienDeSauvegarde, 1, apres);
        EXPECT_EQ(ApresLArret(d, r), Issue::Ancien);
    }
}

// A restore killed at random moments and on each of its system calls: after the recovery at
// the next start the folder holds the old set or the restored one, byte for byte, the files
// the backup did not hold removed only with the restore, and the old set kept as a backup
// whenever it was replaced.
TEST_F(Interruption, RestaurationTueeAuHasard)
{
    const char* env = std::getenv("VARNEL_KILLS");
    const int essais = env ? std::atoi(env) : 100;
    const Jeu gros(4000);
    Contenu ancien;
    for (const char* e : Extensions)
        ancien[std::string("Budget") + e] = Texte(gros.ancien.at(e));
    // A backup of an earlier state: the forecasts and the notepad had no file yet.
    std::vector<FichierGarde> sauvegarde;
    for (const char* e : Extensions)
        if (std::string(e) != ".prv" && std::string(e) != ".bnt")
            sauvegarde.push_back({std::string("Budget") + e, Texte(gros.nouveau.at(e))});
    const Restauration r(ancien, sauvegarde);

    Remet(dossier, r.ancien);
    auto debut = std::chrono::steady_clock::now();
    Restaure(dossier, r);
    const auto duree =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - debut);
    ASSERT_EQ(DonneesDe(dossier), r.nouveau);

    std::mt19937 hasard(54321);
    std::uniform_int_distribution<long> moment(0, duree.count() * 5 / 4 + 1), court(0, 400);
    int anciens = 0, restaures = 0;
    for (int k = 0; k < essais; ++k) {
        SCOPED_TRACE(k);
        Remet(dossier, r.ancien);
        const auto restaure = [&] { Restaure(dossier, r); };
        if (k % 2 == 0)
            TueApres(restaure, moment(hasard));
        else
            TueApres(restaure, court(hasard), Journal(dossier));
        const Issue i = ApresLArret(dossier, r);
        anciens += i == Issue::Ancien;
        restaures += i == Issue::Nouveau;
    }
    std::printf("%d kills at random: %d left the old set, %d the restored one\n", essais, anciens, restaures);
    // Every kill leaves one set or the other; which ones the random moments reach depends on the
    // machine's load, so that both are reached is asked of the kills on each call below.
    EXPECT_EQ(anciens + restaures, essais);

    anciens = restaures = 0;
    TueAChaqueAppel(dossier, r, anciens, restaures);
    std::printf("killed on each call: %d left the old set, %d the restored one\n", anciens, restaures);
    EXPECT_GT(anciens, 0);
    EXPECT_GT(restaures, 0);
}

// The backup of a first save made in an empty folder holds no file: restoring it removes every
// data file, and a kill at any moment, the backup's link above all, never loses them.
TEST_F(Interruption, RestaurationDUnJeuVideTueeAChaqueAppel)
{
    const Restauration r({{"Budget.cpt", "comptes\r\n"},
                          {"Budget.pst", "Loyer\r\n"},
                          {"Budget.bgt", Texte(jeu.ancien.at(".bgt"))}},
                         {});
    int anciens = 0, nouveaux = 0;
    TueAChaqueAppel(dossier, r, anciens, nouveaux);
    EXPECT_GT(anciens, 0);
    EXPECT_GT(nouveaux, 0);
}

// A save killed at each of its system calls in turn, for each command that saves: after the next
// start's recovery the tables are the old set or the new one, and the message names the command
// that was cut short.
TEST_F(Interruption, LeMessageNommeLaCommandeInterrompue)
{
    struct Fixe : Horloge
    {
        Date Aujourdhui() const override { return {2026, 12, 24}; }
        Heure HeureDuJour() const override { return {12, 0, 0}; }
    } horloge;
    std::vector<FichierGarde> sauvegarde;
    Reprise reprise;
    for (const char* e : Extensions)
        if (std::string(e) != ".bgt") {
            sauvegarde.push_back({std::string("Budget") + e, Texte(jeu.nouveau.at(e))});
            reprise.tables.push_back(sauvegarde.back());
        }
    const struct
    {
        const char* attendu;
        bool tables; // the owners' tables: the new set of the fixture
        std::function<void(Sauvegarde&)> lance;
    } cas[] = {
        {"\xAB Enregistrer \xBB", true, [](Sauvegarde& s) { s.donnees.SauveTout(CommandeEnregistrer); }},
        {"\xAB Quitter \xBB", true, [](Sauvegarde& s) { s.donnees.SauveTout(CommandeQuitter); }},
        {"la reprise des modifications non enregistr\xE9"
         "es",
         false, [&](Sauvegarde& s) { s.donnees.Reprend(reprise); }},
        {"une restauration", false,
         [&](Sauvegarde& s) {
             s.donnees.GardeAvantRemplacement(horloge);
             PlanRestauration plan;
             plan.ecrits = sauvegarde;
             s.donnees.Restaure(plan);
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        int interrompues = 0;
        for (long n = 1; n < 200; ++n) {
            fs::remove_all(dossier / "sauvegardes");
            for (const auto& f : fs::directory_iterator(dossier / ""))
                fs::remove(f.path());
            jeu.EcritAncien(dossier);
            const pid_t enfant = ::fork();
            ASSERT_GE(enfant, 0);
            if (enfant == 0) {
                try {
                    Sauvegarde s(jeu, dossier);
                    es::ArretAu(n);
                    c.lance(s);
                } catch (...) {
                    ::_exit(2);
                }
                ::_exit(0);
            }
            int statut = 0;
            ::waitpid(enfant, &statut, 0);
            if (WIFEXITED(statut))
                break; // the command ran to its end before the n-th step
            const bool journal = fs::exists(Journal(dossier));
            const auto bilan = Recupere(dossier);
            // A save of the tables ends whole, old or new, with nothing left beside the files.
            if (c.tables) {
                EXPECT_NE(jeu.Lit(dossier), Jeu::Etat::Melange);
                EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());
            }
            if (!journal) {
                EXPECT_EQ(bilan.etat, Recuperation::Aucune);
                continue;
            }
            ++interrompues;
            ASSERT_TRUE(bilan.etat == Recuperation::Terminee || bilan.etat == Recuperation::Annulee);
            const std::string m = MessageRecuperation(bilan);
            EXPECT_EQ(
                m.rfind("L'enregistrement lanc\xE9 par " + std::string(c.attendu) + " a \xE9t\xE9 interrompu",
                        0),
                0u)
                << m;
            EXPECT_EQ(bilan.commande, c.attendu);
        }
        EXPECT_GT(interrompues, 3) << "no kill fell between the journal and its removal";
    }
}

// An immutable data file (chattr +i: neither a second name, nor a rename over it, nor back):
// the save fails, says why, and leaves every file byte for byte as it was, with no journal nor
// second name behind, whichever file it is.
TEST_F(Interruption, FichierFigeLaSauvegardeEchoueSansRienLaisser)
{
    for (const char* e : Extensions) {
        const std::string fige = std::string("Budget") + e;
        SCOPED_TRACE(fige);
        jeu.EcritAncien(dossier);
        Sauvegarde s(jeu, dossier);
        es::PanneSur(fige, EPERM);
        try {
            s.Sauve();
            ADD_FAILURE() << "saved";
        } catch (const ErreurFichier& err) {
            EXPECT_EQ(std::string(err.what()), "Ne peut cr\xE9"
                                               "er le fichier " +
                                                   (dossier / fige).string() +
                                                   " : permission refus\xE9"
                                                   "e");
        }
        es::PanneSur({});
        for (const char* x : Extensions)
            EXPECT_EQ(dossier.Lit(std::string("Budget") + x), Texte(jeu.ancien.at(x))) << x;
        EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());
        for (const auto& p : s.proprietaires)
            EXPECT_TRUE(p->Modifie());
        EXPECT_EQ(Recupere(dossier).etat, Recuperation::Aucune);
        // Once the file can be replaced again, the retry writes the whole new set.
        EXPECT_NO_THROW(s.Sauve());
        EXPECT_EQ(jeu.Lit(dossier), Jeu::Etat::Nouveau);
    }
}

// What a recovery that cannot end names as saved: only the files that hold their new bytes.
// Budget.vrt stays immutable at the next start; its second name is a copy (no hard link on an
// immutable file).
TEST_F(Interruption, RecuperationBloqueeNeDitEnregistresQueLesFichiersNeufs)
{
    const struct
    {
        const char* quoi;
        bool vrtNeuf;  // Budget.vrt was replaced before it became immutable
        bool bgtRemis; // Budget.bgt already has its old content back
        Recuperation attendue;
        std::vector<std::string> nouveaux, anciens;
    } cas[] = {
        {"immutable, never replaced", false, true, Recuperation::Annulee, {}, {}},
        {"immutable, replaced", true, true, Recuperation::Impossible, {"Budget.vrt"}, {"Budget.bgt"}},
        {"immutable, replaced, other file still new",
         true,
         false,
         Recuperation::Impossible,
         {"Budget.vrt"},
         {"Budget.bgt"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierTemporaire d;
        jeu.EcritAncien(d);
        std::string texte = "VARNEL-JOURNAL 3\nCommande \xAB Quitter \xBB\n";
        for (const char* e : {".vrt", ".bgt"}) {
            const std::string nom = std::string("Budget") + e;
            const std::string neuf = Texte(jeu.nouveau.at(e)), ancien = Texte(jeu.ancien.at(e));
            texte += std::to_string(neuf.size()) + "\t" + std::to_string(Empreinte(neuf)) + "\t" + nom +
                     "\t" + nom + ".~varnel-N-a1B2c3\t" + nom + ".~varnel-A-z9Y8x7\n";
            const bool neufEnPlace = std::string(e) == ".vrt" ? c.vrtNeuf : !c.bgtRemis;
            if (neufEnPlace) {
                d.Ecrit(nom, neuf);
                d.Ecrit(nom + ".~varnel-A-z9Y8x7", ancien);
            }
        }
        // Budget.bgt put back already holds its old bytes, and its second name is gone.
        if (!c.vrtNeuf)
            d.Ecrit("Budget.vrt.~varnel-A-z9Y8x7", Texte(jeu.ancien.at(".vrt")));
        d.Ecrit("Budget.jnl", texte + "ANNULER\n");
        es::PanneSur("Budget.vrt", EPERM);
        const auto bilan = Recupere(d);
        es::PanneSur({});
        EXPECT_EQ(bilan.etat, c.attendue);
        EXPECT_EQ(bilan.nouveaux, c.nouveaux);
        EXPECT_EQ(bilan.anciens, c.anciens);
        if (c.attendue == Recuperation::Annulee) {
            EXPECT_EQ(jeu.Lit(d), Jeu::Etat::Ancien);
            EXPECT_EQ(Fichiers(d), FichiersDeDonnees());
        } else {
            EXPECT_EQ(d.Lit("Budget.vrt"), Texte(jeu.nouveau.at(".vrt")));
            const std::string m = MessageRecuperation(bilan);
            EXPECT_NE(m.find("\xAB Quitter \xBB, interrompu, n'a pu \xEAtre ni termin\xE9 ni annul\xE9."),
                      std::string::npos)
                << m;
            EXPECT_NE(m.find("Fichiers d\xE9j\xE0 enregistr\xE9s : Budget.vrt. Fichiers rest\xE9s anciens : "
                             "Budget.bgt."),
                      std::string::npos)
                << m;
        }
    }
}

// A journal of the earlier version that must be undone is marked so in its own format (it has
// no digests to give), and a file it made that did not exist before goes with the undoing.
TEST_F(Interruption, JournalAncienAnnuleDansSonFormat)
{
    jeu.EcritAncien(dossier);
    fs::remove(dossier / "Budget.prv");
    const std::string prv = Texte(jeu.nouveau.at(".prv")), vrt = Texte(jeu.nouveau.at(".vrt"));
    dossier.Ecrit("Budget.prv", prv); // already renamed into place
    dossier.Ecrit("Budget.vrt", vrt);
    dossier.Ecrit("Budget.vrt.~varnel-A-z9Y8x7", Texte(jeu.ancien.at(".vrt")));
    // Budget.bgt's temporary is missing, its file not replaced: the save is to be undone.
    fs::create_hard_link(dossier / "Budget.bgt", dossier / "Budget.bgt.~varnel-A-z9Y8x7");
    const std::string journal =
        "VARNEL-JOURNAL 2\n" + std::to_string(prv.size()) + "\tBudget.prv\tBudget.prv.~varnel-N-a1B2c3\t\n" +
        std::to_string(vrt.size()) +
        "\tBudget.vrt\tBudget.vrt.~varnel-N-a1B2c3\tBudget.vrt.~varnel-A-z9Y8x7\n5\tBudget.bgt\t"
        "Budget.bgt.~varnel-N-a1B2c3\tBudget.bgt.~varnel-A-z9Y8x7\nFIN\n";
    dossier.Ecrit("Budget.jnl", journal);
    es::PanneSur("Budget.vrt", EIO);
    EXPECT_EQ(Recupere(dossier).etat, Recuperation::Impossible);
    es::PanneSur({});
    std::string annule = journal;
    annule.replace(annule.size() - 4, 4, "ANNULER\n");
    EXPECT_EQ(dossier.Lit("Budget.jnl"), annule);
    const auto bilan = Recupere(dossier);
    EXPECT_EQ(bilan.etat, Recuperation::Annulee);
    EXPECT_NE(MessageRecuperation(bilan).find("Un enregistrement interrompu a \xE9t\xE9 annul\xE9"),
              std::string::npos);
    auto restants = FichiersDeDonnees();
    std::erase(restants, "Budget.prv");
    EXPECT_EQ(Fichiers(dossier), restants);
    EXPECT_EQ(dossier.Lit("Budget.vrt"), Texte(jeu.ancien.at(".vrt")));
}

// Each system call of a save failing with each error the user may meet: the error the box
// shows names the reason in French; the files stay as they were.
TEST_F(Interruption, LErreurDitPourquoi)
{
    const struct
    {
        int erreur;
        const char* raison;
    } cas[] = {
        {EIO, " : erreur d'entr\xE9"
              "e-sortie"},
        {EROFS, " : disque en lecture seule"},
        {EPERM, " : permission refus\xE9"
                "e"},
        {EACCES, " : permission refus\xE9"
                 "e"},
        {ENOSPC, " : disque plein"},
        {EDQUOT, " : quota de disque d\xE9pass\xE9"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.raison);
        int echecs = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE(n);
            jeu.EcritAncien(dossier);
            Sauvegarde s(jeu, dossier);
            es::PanneAu(n, c.erreur);
            std::string message;
            try {
                s.Sauve();
            } catch (const ErreurFichier& e) {
                message = e.what();
                EXPECT_EQ(e.Erreur(), c.erreur);
            }
            const long appels = es::Appels();
            es::PanneAu(0);
            if (message.empty()) {
                if (appels < n)
                    break;
                continue;
            }
            ++echecs;
            EXPECT_EQ(message.rfind("Ne peut cr\xE9"
                                    "er le fichier ",
                                    0),
                      0u)
                << message;
            EXPECT_TRUE(message.ends_with(c.raison)) << message;
            EXPECT_EQ(jeu.Lit(dossier), Jeu::Etat::Ancien);
            EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());
        }
        EXPECT_GE(echecs, 7 * 2 + 2);
    }
    // One file alone, saved without a batch.
    const std::string avant = dossier.Lit("Budget.cpt");
    es::PanneAu(1, ENOSPC);
    try {
        SauveListe((dossier / "Budget.cpt").string(), {"x"});
        ADD_FAILURE();
    } catch (const ErreurFichier& e) {
        EXPECT_TRUE(std::string(e.what()).ends_with(" : disque plein")) << e.what();
    }
    es::PanneAu(0);
    EXPECT_EQ(dossier.Lit("Budget.cpt"), avant);
    EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());
}

// Run as root in another user's folder, that user's link among the data files is never written
// through, by the batch nor by the recovery of a journal that names it.
TEST_F(Interruption, UnLienEtrangerNEstSuiviNiParLeLotNiParLaRecuperation)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users needs root";
    DossierTemporaire ailleurs;
    ailleurs.Ecrit("systeme.conf", "precieux");
    jeu.EcritAncien(dossier);
    fs::remove(dossier / "Budget.vrt");
    fs::create_symlink(ailleurs / "systeme.conf", dossier / "Budget.vrt");
    ASSERT_EQ(::lchown((dossier / "Budget.vrt").c_str(), 4242, 4242), 0);
    ASSERT_EQ(::chown((dossier / "").c_str(), 4242, 4242), 0);
    {
        Sauvegarde s(jeu, dossier);
        EXPECT_THROW(s.Sauve(), ErreurFichier);
    }
    EXPECT_EQ(ailleurs.Lit("systeme.conf"), "precieux");
    EXPECT_EQ(Fichiers(ailleurs), std::vector<std::string>{"systeme.conf"});
    for (const char* e : Extensions)
        if (std::string(e) != ".vrt") {
            EXPECT_EQ(dossier.Lit(std::string("Budget") + e), Texte(jeu.ancien.at(e))) << e;
        }
    EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());

    // A journal that would rename a temporary over it.
    ailleurs.Ecrit("systeme.conf.~varnel-N-a1B2c3", "pirate");
    dossier.Ecrit("Budget.vrt.~varnel-N-a1B2c3", "pirate");
    dossier.Ecrit("Budget.jnl",
                  "VARNEL-JOURNAL 3\nCommande x\n6\t0\tBudget.vrt\tBudget.vrt.~varnel-N-a1B2c3\t\n"
                  "6\t0\tBudget.cpt\tBudget.cpt.~varnel-N-a1B2c3\t\nFIN\n");
    dossier.Ecrit("Budget.cpt.~varnel-N-a1B2c3", "pirate");
    const auto bilan = Recupere(dossier);
    EXPECT_EQ(bilan.etat, Recuperation::Refusee);
    EXPECT_NE(bilan.refus.find("un lien qui n'est pas suivi"), std::string::npos) << bilan.refus;
    EXPECT_EQ(ailleurs.Lit("systeme.conf"), "precieux");
    EXPECT_EQ(dossier.Lit("Budget.cpt"), Texte(jeu.ancien.at(".cpt")));
}

// The journal's own checks of this version: a command line that is missing or not plain text,
// a digest that is no number, are refused before anything is touched.
TEST_F(Interruption, JournalDeCetteVersionVerifie)
{
    const std::string tmp = "Budget.bgt.~varnel-N-a1B2c3";
    const struct
    {
        const char* quoi;
        std::string journal;
        const char* refus;
    } cas[] = {
        {"no command", "VARNEL-JOURNAL 3\n5\t1\tBudget.bgt\t" + tmp + "\t\nFIN\n", "illisible"},
        {"command with a control byte",
         "VARNEL-JOURNAL 3\nCommande a\x1B[2Jb\n5\t1\tBudget.bgt\t" + tmp + "\t\nFIN\n", "illisible"},
        {"command too long",
         "VARNEL-JOURNAL 3\nCommande " + std::string(121, 'x') + "\n5\t1\tBudget.bgt\t" + tmp + "\t\nFIN\n",
         "illisible"},
        {"digest not a number", "VARNEL-JOURNAL 3\nCommande x\n5\t-1\tBudget.bgt\t" + tmp + "\t\nFIN\n",
         "illisible"},
        {"digest past 64 bits",
         "VARNEL-JOURNAL 3\nCommande x\n5\t18446744073709551616\tBudget.bgt\t" + tmp + "\t\nFIN\n",
         "illisible"},
        {"no digest", "VARNEL-JOURNAL 3\nCommande x\n5\tBudget.bgt\t" + tmp + "\t\nFIN\n", "illisible"},
        {"digest in an earlier format", "VARNEL-JOURNAL 2\n5\t1\tBudget.bgt\t" + tmp + "\t\nFIN\n",
         "illisible"},
        {"command only", "VARNEL-JOURNAL 3\nCommande x\nFIN\n", "ne nomme aucun fichier"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierTemporaire d;
        jeu.EcritAncien(d);
        d.Ecrit(tmp, "neuf!");
        d.Ecrit("Budget.jnl", c.journal);
        const auto avant = Fichiers(d);
        const auto bilan = Recupere(d);
        EXPECT_EQ(bilan.etat, Recuperation::Refusee);
        EXPECT_NE(bilan.refus.find(c.refus), std::string::npos) << bilan.refus;
        EXPECT_EQ(Fichiers(d), avant);
        EXPECT_EQ(jeu.Lit(d), Jeu::Etat::Ancien);
    }
}

// The digest is XXH64: the published values, and the same value whatever pieces the bytes
// come in.
TEST(Empreinte, XXH64EnMorceaux)
{
    EXPECT_EQ(Empreinte(""), 0xEF46DB3751D8E999ull);
    EXPECT_EQ(Empreinte("abc"), 0x44BC2CF5AD770999ull);
    std::string long_;
    for (int i = 0; i < 1000; ++i)
        long_ += static_cast<char>(i * 7 + 3);
    const std::uint64_t entier = Empreinte(long_);
    for (const std::size_t morceau : {1u, 3u, 31u, 32u, 33u, 100u}) {
        Empreinte64 h;
        for (std::size_t i = 0; i < long_.size(); i += morceau)
            h.Ajoute(long_.data() + i, std::min(morceau, long_.size() - i));
        EXPECT_EQ(h.Valeur(), entier) << morceau;
    }
    EXPECT_NE(Empreinte(long_.substr(1)), entier);
}

} // namespace
