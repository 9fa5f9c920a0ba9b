#include "app/data_files.h"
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
#include <filesystem>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const Extensions[] = {".cpt", ".pst", ".vrt", ".ddf", ".bgt", ".prv", ".bnt"};

// An owner that writes a list through the file layer, as every real owner does.
class ProprietaireListe : public Proprietaire
{
public:
    ProprietaireListe(std::string extension, std::vector<std::string> lignes)
        : extension_(std::move(extension)), lignes_(std::move(lignes))
    {}
    void Charge(const std::string&) override {}
    void Sauve(const std::string& base) override { SauveListe(NomFichier(base, extension_), lignes_); }
    bool Modifie() const override { return true; }

private:
    std::string extension_;
    std::vector<std::string> lignes_;
};

std::string Texte(const std::vector<std::string>& lignes)
{
    std::string r;
    for (const auto& l : lignes)
        r += l + "\r\n";
    return r;
}

// The old and the new content of the seven files; the ledger large enough for a save to
// take a while.
struct Jeu
{
    std::map<std::string, std::vector<std::string>> ancien, nouveau;

    explicit Jeu(std::size_t lignesLedger)
    {
        for (const char* e : Extensions) {
            const bool ledger = std::string(e) == ".bgt";
            const std::size_t n = ledger ? lignesLedger : 20;
            for (std::size_t i = 0; i < n; ++i) {
                ancien[e].push_back(std::string("ancien ") + e + " " + std::to_string(i));
                nouveau[e].push_back(std::string("nouveau ") + e + " " + std::to_string(i) + " !");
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

    // The save sequence of the program over the seven files.
    void Sauve(const DossierTemporaire& d) const
    {
        std::vector<std::unique_ptr<ProprietaireListe>> proprietaires;
        FichiersDonnees donnees(d.Base());
        for (const char* e : Extensions) {
            proprietaires.push_back(std::make_unique<ProprietaireListe>(e, nouveau.at(e)));
            donnees.Ajoute(*proprietaires.back());
        }
        donnees.ChargeTout();
        donnees.SauveTout();
    }
};

std::vector<std::string> Fichiers(const DossierTemporaire& d)
{
    std::vector<std::string> r;
    for (const auto& f : fs::directory_iterator(d / ""))
        r.push_back(f.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

std::vector<std::string> FichiersDeDonnees()
{
    std::vector<std::string> r;
    for (const char* e : Extensions)
        r.push_back(std::string("Budget") + e);
    std::sort(r.begin(), r.end());
    return r;
}

std::string Journal(const DossierTemporaire& d)
{
    return (d / "Budget.jnl").string();
}

class Interruption : public ::testing::Test
{
protected:
    // The ledger's temporary written directly, the small files the ordinary way.
    void SetUp() override { EcritureDirecte::FixeSeuil(512); }
    void TearDown() override
    {
        es::PanneAu(0);
        EcritureDirecte::FixeSeuil(EcritureDirecte::SeuilParDefaut);
    }
    DossierTemporaire dossier;
    Jeu jeu{50};
};

// A save interrupted at each state the sequence can leave on disk, put right at the next start.
TEST_F(Interruption, LeJournalEstTermineOuAnnule)
{
    enum Etape { JournalSeul, QuelquesRenommages, TemporaireManquant, TemporaireIncomplet, JournalAbime };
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
        {JournalAbime, Recuperation::Annulee, Jeu::Etat::Ancien},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.etape));
        DossierTemporaire d;
        jeu.EcritAncien(d);
        // The state right after the journal was written: seven whole temporaries.
        std::string texte = "VARNEL-JOURNAL 1\n";
        std::vector<std::pair<std::string, std::string>> paires;
        for (const char* e : Extensions) {
            const std::string cible = (d / (std::string("Budget") + e)).string();
            const std::string temporaire = cible + ".a1B2c3";
            const std::string octets = Texte(jeu.nouveau.at(e));
            d.Ecrit(fs::path(temporaire).filename().string(), octets);
            texte += std::to_string(octets.size()) + "\t" + temporaire + "\t" + cible + "\n";
            paires.emplace_back(temporaire, cible);
        }
        texte += c.etape == JournalAbime ? "" : "FIN\n";
        d.Ecrit("Budget.jnl", texte);
        if (c.etape == QuelquesRenommages)
            for (int i = 0; i < 3; ++i)
                fs::rename(paires[i].first, paires[i].second);
        if (c.etape == TemporaireManquant)
            fs::remove(paires[4].first);
        if (c.etape == TemporaireIncomplet)
            fs::resize_file(paires[5].first, 3);

        EXPECT_EQ(RecupereSauvegarde(Journal(d), d.Base()), c.attendue);
        EXPECT_EQ(jeu.Lit(d), c.etat);
        EXPECT_EQ(Fichiers(d), FichiersDeDonnees()) << "journal and temporaries are gone";
        EXPECT_EQ(RecupereSauvegarde(Journal(d), d.Base()), Recuperation::Aucune);
    }
}

TEST_F(Interruption, TemporairesSansJournalRetiresEtRienDAutre)
{
    jeu.EcritAncien(dossier);
    dossier.Ecrit("Budget.bgt.Xy12Zt", "moiti\xE9");
    dossier.Ecrit("Budget.jnl.Q1w2E3", "VARNEL-JOURNAL 1\n");
    dossier.Ecrit("Budget.bgt.sauvegarde", "le fichier de l'utilisateur");
    dossier.Ecrit("Notes.txt.Ab12Cd", "pas un fichier du programme");
    EXPECT_EQ(RecupereSauvegarde(Journal(dossier), dossier.Base()), Recuperation::Aucune);
    EXPECT_EQ(jeu.Lit(dossier), Jeu::Etat::Ancien);
    auto attendus = FichiersDeDonnees();
    attendus.push_back("Budget.bgt.sauvegarde");
    attendus.push_back("Notes.txt.Ab12Cd");
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(Fichiers(dossier), attendus);
}

// Each write, flush and rename of the save failing in turn: the error is reported, and the
// set of files is the old one or the new one, never a mixture, with nothing left behind.
TEST_F(Interruption, ChaqueEtapeQuiEchoueLaisseLesFichiersEntiers)
{
    int avecErreur = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        jeu.EcritAncien(dossier);
        es::PanneAu(n);
        bool erreur = false;
        try {
            jeu.Sauve(dossier);
        } catch (const ErreurFichier&) {
            erreur = true;
        }
        const long appels = es::Appels();
        es::PanneAu(0);
        const auto etat = jeu.Lit(dossier);
        EXPECT_NE(etat, Jeu::Etat::Melange);
        EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());
        if (!erreur) {
            // Only the flush of the journal's removal may fail unreported: the files are new.
            EXPECT_EQ(etat, Jeu::Etat::Nouveau);
            if (appels < n)
                break; // the save ended before the failing step: every step was walked
            continue;
        }
        ++avecErreur;
    }
    // Seven files written and flushed, the journal, seven renames and the folder.
    EXPECT_GE(avecErreur, 7 * 2 + 2 + 7);
}

// The save killed at random moments: after the recovery at the next start the set of files
// is the old one or the new one, byte for byte.
TEST_F(Interruption, SauvegardeTueeAuHasard)
{
    const char* env = std::getenv("VARNEL_KILLS");
    const int essais = env ? std::atoi(env) : 100;
    const Jeu gros(4000);

    // How long a whole save takes here, to spread the kills over it.
    gros.EcritAncien(dossier);
    const auto debut = std::chrono::steady_clock::now();
    gros.Sauve(dossier);
    const auto duree =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - debut);

    std::mt19937 hasard(12345);
    std::uniform_int_distribution<long> moment(0, duree.count() * 5 / 4 + 1);
    int avant = 0, pendant = 0, apres = 0;
    for (int k = 0; k < essais; ++k) {
        SCOPED_TRACE(k);
        gros.EcritAncien(dossier);
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            try {
                gros.Sauve(dossier);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(moment(hasard)));
        ::kill(enfant, SIGKILL);
        int statut = 0;
        ::waitpid(enfant, &statut, 0);

        const bool journal = fs::exists(Journal(dossier));
        const auto etat = gros.Lit(dossier);
        if (journal)
            ++pendant;
        else if (etat == Jeu::Etat::Ancien)
            ++avant;
        else if (etat == Jeu::Etat::Nouveau)
            ++apres;
        else
            ADD_FAILURE() << "files torn with no journal";

        RecupereSauvegarde(Journal(dossier), dossier.Base());
        EXPECT_NE(gros.Lit(dossier), Jeu::Etat::Melange);
        EXPECT_EQ(Fichiers(dossier), FichiersDeDonnees());
    }
    std::printf("%d kills: %d before the journal, %d during the renames, %d after\n", essais, avant, pendant,
                apres);
    RecordProperty("avant", avant);
    RecordProperty("pendant", pendant);
    RecordProperty("apres", apres);
}

} // namespace
