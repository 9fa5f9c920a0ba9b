#include "app/conflict_copies.h"
#include "app/conflict_merge.h"
#include "app/data_folder.h"
#include "app/data_lock.h"
#include "app/data_seal.h"
#include "backup/recovery.h"
#include "common/date.h"
#include "common/direct_write.h"
#include "common/file_io.h"
#include "common/text.h"
#include "ledger/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class HorlogeReglee : public Horloge
{
public:
    Date Aujourdhui() const override { return jour; }
    Heure HeureDuJour() const override { return heure; }
    Date jour{2027, 1, 20};
    Heure heure{10, 15, 0};
};

std::vector<std::string> Noms(const DossierTemporaire& dossier)
{
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(dossier / ""))
        if (e.is_regular_file())
            r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

TEST(EcritureDesTables, UneTableSansFichierNiChangementNEnCreePas)
{
    DossierTemporaire dossier;
    dossier.Ecrit("Budget.cpt", "Banque\r\n");
    HorlogeReglee h;
    {
        Dossier d(h, dossier.Base());
        d.Charge();
        // The deferred-debit list loses its blank record to the load check: no change of the user's.
        d.Sauve();
    }
    const auto noms = Noms(dossier);
    EXPECT_EQ(std::count(noms.begin(), noms.end(), "Budget.ddf"), 0);
    // The ledger is written at every save, the accounts file left as it was.
    EXPECT_EQ(dossier.Lit("Budget.bgt"), " \r\n");
    EXPECT_EQ(dossier.Lit("Budget.cpt"), "Banque\r\n");

    // Changed by the user, the list gets its file; an existing file is written as before.
    {
        Dossier d(h, dossier.Base());
        d.Charge();
        d.debits().Ouvre();
        d.debits().Ajoute();
        d.Sauve();
    }
    EXPECT_TRUE(std::filesystem::exists(dossier / "Budget.ddf"));
}

namespace {

std::string Crlf(std::initializer_list<const char*> lignes)
{
    std::string r;
    for (const char* l : lignes)
        r += std::string(l) + "\r\n";
    return r;
}

// Banque's code is 25C. A transfer due on the 15th: the first start posts it and moves its
// date on, in two files.
const std::string FichierCpt = Crlf({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                                     "\xA0\xA0\xA0\xA0\xA0"
                                     "1000,00"});
const std::string FichierPst = Crlf({"Loyer", "Salaire"});
const std::string FichierVrt = Crlf({"Banque\tLoyer\t15/01/2027\tLoyer\t450,00\t"});
const std::string FichierBgt = Crlf({"25C202701000002/01/2027", "25C2027010001Salaire", "25C2027010002",
                                     "25C2027010003", "25C2027010004       1200,00", "25C2027010005"});

class SceauDuJeu : public ::testing::Test
{
protected:
    void Prepare() const
    {
        dossier.Ecrit("Budget.cpt", FichierCpt);
        dossier.Ecrit("Budget.pst", FichierPst);
        dossier.Ecrit("Budget.vrt", FichierVrt);
        dossier.Ecrit("Budget.bgt", FichierBgt);
    }
    // A first save seals the set: the transfer posted, its date moved on.
    void PrepareScelle()
    {
        Prepare();
        Dossier d(horloge, dossier.Base());
        d.Charge();
        d.Sauve();
    }
    // The file's time moved by `secondes` from the seal's.
    void Date(const std::string& nom, int secondes) const
    {
        const auto t = std::filesystem::last_write_time(dossier / "Budget.sce");
        std::filesystem::last_write_time(dossier / nom, t + std::chrono::seconds(secondes));
    }

    DossierTemporaire dossier;
    HorlogeReglee horloge;
};

} // namespace

TEST_F(SceauDuJeu, ChaqueEnregistrementScelleLeJeuEnDernier)
{
    PrepareScelle();
    const auto sceau = LitSceau(dossier.Lit("Budget.sce"));
    ASSERT_TRUE(sceau);
    EXPECT_EQ(sceau->hote, NomHote());
    EXPECT_EQ(TexteDate(sceau->instant.date), "20/01/2027");
    EXPECT_EQ(TexteHeure(sceau->instant.heure), "10:15:00");
    std::vector<EmpreinteFichier> attendus;
    for (const char* nom : {"Budget.bgt", "Budget.cpt", "Budget.pst", "Budget.vrt"}) {
        const std::string octets = dossier.Lit(nom);
        attendus.push_back({nom, octets.size(), EmpreinteDe(octets)});
    }
    EXPECT_EQ(sceau->fichiers, attendus);
    // XXH3-128 of the system's library; the journal keeps its XXH64, the same values as ever.
    EXPECT_EQ(EmpreinteDe(""), (Empreinte128{0x99aa06d3014798d8ull, 0x6001c324468d497full}));
    EXPECT_EQ(Empreinte64::De("abc"), 0x44BC2CF5AD770999ull);
    EXPECT_EQ(FormateSceau(*sceau), dossier.Lit("Budget.sce"));

    // Its own start: the set matches, nothing is asked.
    Dossier d(horloge, dossier.Base());
    int demandes = 0;
    d.Charge({}, [&](const Melange&) {
        ++demandes;
        return Dossier::ChoixMelange::QuandMeme;
    });
    EXPECT_EQ(demandes, 0);
}

TEST_F(SceauDuJeu, UnSceauAbimeOuAbsentOuvreCommeAvant)
{
    const std::string bon =
        FormateSceau({"portable", {{2027, 1, 3}, {10, 15, 0}}, {{"Budget.bgt", 12, {0x12, 0xABCDEF}}}});
    ASSERT_TRUE(LitSceau(bon));
    EXPECT_EQ(LitSceau(bon)->fichiers.front().empreinte, (Empreinte128{0x12, 0xABCDEF}));
    EXPECT_NE(bon.find("\t00000000000000120000000000abcdef\t"), std::string::npos) << bon;
    struct
    {
        const char* quoi;
        std::string texte;
    } const abimes[] = {
        {"vide", ""},
        {"coupe", bon.substr(0, bon.size() - 1)},
        {"sans fin", bon.substr(0, bon.size() - 4)},
        {"autre en-tete", "VARNEL-SCEAU 2" + bon.substr(14)},
        {"empreinte courte",
         "VARNEL-SCEAU 1\nOrdinateur p\nInstant 03/01/2027 10:15:00\nFichier\t1\tabc\tBudget.bgt\nFIN\n"},
        {"taille", "VARNEL-SCEAU 1\nOrdinateur p\nInstant 03/01/2027 "
                   "10:15:00\nFichier\t-1\t00000000000000000000000000000000\tBudget.bgt\nFIN\n"},
        {"chemin", "VARNEL-SCEAU 1\nOrdinateur p\nInstant 03/01/2027 "
                   "10:15:00\nFichier\t1\t00000000000000000000000000000000\t../Budget.bgt\nFIN\n"},
        {"deux fois", "VARNEL-SCEAU 1\nOrdinateur p\nInstant 03/01/2027 "
                      "10:15:00\nFichier\t1\t00000000000000000000000000000000\tBudget.bgt\n"
                      "Fichier\t1\t00000000000000000000000000000000\tBudget.bgt\nFIN\n"},
        {"instant", "VARNEL-SCEAU 1\nOrdinateur p\nInstant 3/1/2027 10:15\nFIN\n"},
        {"trop grand", bon + std::string(TailleMaxSceau, 'x')},
    };
    for (const auto& c : abimes)
        EXPECT_FALSE(LitSceau(c.texte)) << c.quoi;

    // A damaged seal, or none, is no seal: the folder opens as one of an earlier version.
    for (const char* texte : {"n'importe quoi", ""}) {
        DossierTemporaire ici;
        ici.Ecrit("Budget.bgt", FichierBgt);
        if (*texte)
            ici.Ecrit("Budget.sce", texte);
        Dossier d(horloge, ici.Base());
        int demandes = 0;
        d.Charge({}, [&](const Melange&) {
            ++demandes;
            return Dossier::ChoixMelange::LectureSeule;
        });
        EXPECT_EQ(demandes, 0);
        EXPECT_EQ(d.EnLectureSeule(), Dossier::LectureSeule::Non);
    }
}

// The case: the other computer's new Budget.vrt beside the old ledger. Nothing is
// posted nor written before the user chooses; each choice does what it says.
TEST_F(SceauDuJeu, UnJeuMeleEstDitAvantToutPassage)
{
    Prepare();
    {
        // Sealed before the transfer was due: the next start posts it.
        HorlogeReglee tot;
        tot.jour = {2027, 1, 2};
        Dossier d(tot, dossier.Base());
        d.Charge();
        d.Sauve();
    }
    // The other computer posted it: its transfers file arrived, its ledger not yet.
    dossier.Ecrit("Budget.vrt", Crlf({"Banque\tLoyer\t15/02/2027\tLoyer\t450,00\t"}));
    Date("Budget.vrt", 60);
    const auto avant = dossier.Lit("Budget.bgt");

    struct
    {
        std::vector<Dossier::ChoixMelange> reponses;
        Dossier::LectureSeule lecture;
    } const cas[] = {
        {{Dossier::ChoixMelange::LectureSeule}, Dossier::LectureSeule::Choisie},
        {{Dossier::ChoixMelange::Attendre, Dossier::ChoixMelange::QuandMeme}, Dossier::LectureSeule::Non},
    };
    for (const auto& c : cas) {
        Dossier d(horloge, dossier.Base());
        std::vector<std::string> messages;
        std::size_t i = 0;
        d.Charge({}, [&](const Melange& m) {
            messages.push_back(MessageMelange(m));
            EXPECT_EQ(m.plusRecents, std::vector<std::string>{"Budget.vrt"});
            EXPECT_TRUE(m.plusAnciens.empty());
            // Nothing posted nor written while the user is asked.
            EXPECT_FALSE(d.Lu(d.budget()));
            EXPECT_EQ(dossier.Lit("Budget.bgt"), avant);
            return c.reponses[i++];
        });
        ASSERT_EQ(messages.size(), c.reponses.size());
        EXPECT_EQ(
            messages.front(),
            "Budget.vrt vient d'un enregistrement plus r\xE9"
            "cent que Budget.bgt : la synchronisation avec un autre ordinateur est peut-\xEAtre en cours. "
            "Le dernier enregistrement complet a \xE9t\xE9 fait sur l'ordinateur \xAB " +
                NomHote() + " \xBB le 02/01/2027 \xE0 10:15.");
        EXPECT_EQ(d.EnLectureSeule(), c.lecture);
        // Its transfer is not due again: nothing to post either way, nothing doubled.
        EXPECT_EQ(dossier.Lit("Budget.bgt"), avant);
    }

    // An older ledger is told as such, a missing file too.
    dossier.Ecrit("Budget.vrt", Crlf({"Banque\tLoyer\t15/01/2027\tLoyer\t450,00\t"}));
    std::filesystem::remove(dossier / "Budget.pst");
    Dossier d(horloge, dossier.Base());
    Melange vu;
    d.Charge({}, [&](const Melange& m) {
        vu = m;
        return Dossier::ChoixMelange::LectureSeule;
    });
    EXPECT_TRUE(vu.plusRecents.empty());
    EXPECT_EQ(vu.manquants, std::vector<std::string>{"Budget.pst"});
}

namespace {

using Instantane = std::map<std::string, std::string>;

// Every file of the folder but the backups: data files, seal, journal, temporaries.
Instantane Prend(const DossierTemporaire& d)
{
    Instantane r;
    for (const auto& f : std::filesystem::directory_iterator(d / ""))
        if (f.is_regular_file())
            r[f.path().filename().string()] = d.Lit(f.path().filename().string());
    return r;
}

std::size_t Compte(const std::string& texte, const std::string& motif)
{
    std::size_t n = 0;
    for (auto p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1))
        ++n;
    return n;
}

} // namespace

// A sync service copies the files one by one, whenever it sees them change: the other computer
// gets a mixture of the folder taken at several moments of a save, every step of which may be
// the one where the program was killed. Opened there, the set is whole (the transfer posted
// exactly once, by one computer or the other) or the user is asked: never a silent double
// posting, never a silent loss.
TEST_F(SceauDuJeu, UneSynchronisationAuMilieuDUnEnregistrementNeDoubleNiNePerdRien)
{
    Prepare();
    {
        HorlogeReglee tot;
        tot.jour = {2027, 1, 2};
        Dossier d(tot, dossier.Base());
        d.Charge();
        d.Sauve(); // sealed, the transfer not yet due
    }
    const Instantane depart = Prend(dossier);
    // The folder at each step of the save that posts the transfer, killed there.
    std::vector<Instantane> etapes{depart};
    for (long n = 1; n < 400; ++n) {
        for (const auto& f : std::filesystem::directory_iterator(dossier / ""))
            if (f.is_regular_file())
                std::filesystem::remove(f.path());
        for (const auto& [nom, octets] : depart)
            dossier.Ecrit(nom, octets);
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            try {
                Dossier d(horloge, dossier.Base());
                d.Charge();
                es::ArretAu(n);
                d.Sauve();
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        int statut = 0;
        ::waitpid(enfant, &statut, 0);
        etapes.push_back(Prend(dossier));
        if (WIFEXITED(statut))
            break;
    }
    ASSERT_GT(etapes.size(), 10u);
    ASSERT_EQ(Compte(etapes.back().at("Budget.bgt"), "450,00"), 1u);

    std::mt19937 hasard(20270103);
    int demandes = 0, entiers = 0;
    for (int essai = 0; essai < 300; ++essai) {
        SCOPED_TRACE(essai);
        DossierTemporaire copie;
        // Each file as the sync saw it at one moment or another, later or earlier, or not yet.
        std::uniform_int_distribution<std::size_t> moment(0, etapes.size() - 1);
        std::map<std::string, std::string> pris;
        for (const auto& etape : {etapes[moment(hasard)], etapes[moment(hasard)], etapes.back()})
            for (const auto& [nom, octets] : etape)
                if (hasard() % 2 == 0 || !pris.count(nom))
                    pris[nom] = octets;
        for (const auto& [nom, octets] : pris)
            copie.Ecrit(nom, octets);
        Dossier d(horloge, copie.Base());
        bool demande = false;
        d.Charge({}, [&](const Melange&) {
            demande = true;
            return Dossier::ChoixMelange::LectureSeule;
        });
        if (demande) {
            ++demandes;
            EXPECT_EQ(d.EnLectureSeule(), Dossier::LectureSeule::Choisie);
            continue;
        }
        // Not asked: a whole set, which holds the posting once, or posts it now.
        ++entiers;
        d.Sauve();
        EXPECT_EQ(Compte(copie.Lit("Budget.bgt"), "450,00"), 1u) << copie.Lit("Budget.vrt");
        EXPECT_EQ(copie.Lit("Budget.vrt"), Crlf({"Banque\tLoyer\t15/02/2027\tLoyer\t450,00\t"}));
    }
    // Both happen: the test is not blind to either.
    EXPECT_GT(demandes, 0);
    EXPECT_GT(entiers, 0);
}

namespace {

std::string MotsDuVerrou(long pid, const std::string& hote, long long pris, long long rafraichi)
{
    return std::to_string(pid) + "\n" + hote + "\n" + std::to_string(::getuid()) + "\nmarie\n" +
           std::to_string(pris) + "\n" + std::to_string(rafraichi) + "\n";
}

} // namespace

// Another computer's lock comes with the folder through a sync service, which carries no system
// lock: fresh, that copy is running there; stale, it did not end there. Neither is taken
// without the user's word. This computer's, its process gone, is taken over; its process alive
// and holding it, it is another copy here.
TEST(VerrouEntreOrdinateurs, QuatreCas)
{
    constexpr long long Maintenant = 1798972500; // 03/01/2027
    VerrouDonnees::FixeMaintenant(Maintenant);
    const std::string ici = NomHote();
    struct Cas
    {
        const char* quoi;
        std::string mots;
        bool tenu; // a live process of this computer holds the system lock
        VerrouDonnees::Etat etat;
    } const cas[] = {
        {"autre ordinateur, frais", MotsDuVerrou(4242, "portable", Maintenant - 3600, Maintenant - 30), false,
         VerrouDonnees::Etat::AutreOrdinateur},
        {"autre ordinateur, a la limite", MotsDuVerrou(4242, "portable", Maintenant - 3600, Maintenant - 599),
         false, VerrouDonnees::Etat::AutreOrdinateur},
        {"autre ordinateur, ancien", MotsDuVerrou(4242, "portable", Maintenant - 3600, Maintenant - 600),
         false, VerrouDonnees::Etat::AutreOrdinateurAbandonne},
        {"autre ordinateur, version anterieure", "4242\nportable\n1000\n", false,
         VerrouDonnees::Etat::AutreOrdinateurAbandonne},
        {"ce poste, processus disparu", MotsDuVerrou(999999, ici, Maintenant - 30, Maintenant - 30), false,
         VerrouDonnees::Etat::Pris},
        {"ce poste, vivant", MotsDuVerrou(::getpid(), ici, Maintenant - 30, Maintenant - 30), true,
         VerrouDonnees::Etat::AutreExemplaire},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierTemporaire dossier;
        dossier.Ecrit("Budget.lck", c.mots);
        const std::string chemin = (dossier / "Budget.lck").string();
        const int tenu = c.tenu ? ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.tenu) {
            ASSERT_EQ(::flock(tenu, LOCK_EX | LOCK_NB), 0);
        }
        VerrouDonnees v;
        EXPECT_EQ(v.Prend(chemin), c.etat);
        if (c.etat == VerrouDonnees::Etat::Pris) {
            const auto o = VerrouDonnees::LitOccupant(dossier.Lit("Budget.lck"));
            EXPECT_EQ(o.pid, ::getpid());
            EXPECT_EQ(o.hote, ici);
            EXPECT_EQ(o.pris, Maintenant);
            EXPECT_EQ(o.rafraichi, Maintenant);
        } else {
            EXPECT_EQ(dossier.Lit("Budget.lck"), c.mots); // left as it was
        }
        if (c.etat == VerrouDonnees::Etat::AutreOrdinateur ||
            c.etat == VerrouDonnees::Etat::AutreOrdinateurAbandonne) {
            EXPECT_EQ(v.Tenant().hote, "portable");
            // The user chose to open the data here all the same.
            EXPECT_EQ(v.Prend(chemin, true), VerrouDonnees::Etat::Pris);
            EXPECT_EQ(VerrouDonnees::LitOccupant(dossier.Lit("Budget.lck")).hote, ici);
        }
        if (tenu >= 0)
            ::close(tenu);
    }
    VerrouDonnees::FixeMaintenant(0);
}

TEST(VerrouEntreOrdinateurs, RafraichiChaqueMinuteLePrisReste)
{
    DossierTemporaire dossier;
    const std::string chemin = (dossier / "Budget.lck").string();
    VerrouDonnees::FixeMaintenant(1798972500);
    VerrouDonnees v;
    ASSERT_EQ(v.Prend(chemin), VerrouDonnees::Etat::Pris);
    VerrouDonnees::FixeMaintenant(1798972560);
    EXPECT_TRUE(v.Rafraichit());
    const auto o = VerrouDonnees::LitOccupant(dossier.Lit("Budget.lck"));
    EXPECT_EQ(o.pris, 1798972500);
    EXPECT_EQ(o.rafraichi, 1798972560);
    EXPECT_EQ(o.uid, static_cast<long>(::getuid()));
    VerrouDonnees::FixeMaintenant(0);
    v.Libere();
    EXPECT_FALSE(std::filesystem::exists(chemin));
    EXPECT_FALSE(v.Rafraichit());
}

// The names each service gives the copy it keeps beside a file changed on both computers.
TEST(CopiesEnConflit, NomsDeChaqueService)
{
    struct
    {
        const char* nom;
        const char* service; // empty: not a conflict copy of Budget.bgt
    } const cas[] = {
        {"Budget.sync-conflict-20270103-101500-ABCDEFG.bgt", "Syncthing"},
        {"Budget (conflicted copy 2027-01-03 101500).bgt", "Nextcloud ou ownCloud"},
        {"Budget (conflicted copy marie 2027-01-03 101500).bgt", "Nextcloud ou ownCloud"},
        {"Budget_conflict-20270103-101500.bgt", "ownCloud"},
        {"Budget (Ordinateur's conflicted copy 2027-01-03).bgt", "Dropbox"},
        {"Budget (Ordinateur's conflicting copy 2027-01-03).bgt", "Dropbox"},
        {"Budget (Ordinateur\xE2\x80\x99s conflicted copy 2027-01-03).bgt", "Dropbox"},
        {"Budget (copie en conflit de Ordinateur 2027-01-03).bgt", "Dropbox"},
        {"Budget (Copie en conflit de Ordinateur 2027-01-03).bgt", "Dropbox"},
        {"Budget-PORTABLE.bgt", "OneDrive"},
        {"Budget-portable-2.bgt", "OneDrive"},
        {"Budget (SFConflict marie 2027-01-03-10-15-00).bgt", "Seafile"},
        {"Budget (1).bgt", "Google Drive"},
        // Not copies: the file itself, other files, a temporary of a save, a backup, other stems.
        {"Budget.bgt", ""},
        {"Budget.cpt", ""},
        {"Budget.bgt.~varnel-N-Ab12Cd", ""},
        {"Budget.sync-conflict-2027-101500-ABCDEFG.bgt", ""},
        {"Budget.sync-conflict-20270103-101500-.bgt", ""},
        {"Budget_conflict-2027.bgt", ""},
        {"Budget (copie).bgt", ""},
        {"Budget-.bgt", ""},
        {"Budget-2.bgt", ""},
        {"Autre (conflicted copy 2027-01-03 101500).bgt", ""},
        {"Budget (conflicted copy 2027-01-03 101500).cpt", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ServiceDeConflit(c.nom, "Budget.bgt"), c.service) << c.nom;
    EXPECT_EQ(ServiceDeConflit("Budget (conflicted copy 2027-01-03 101500).cpt", "Budget.cpt"),
              "Nextcloud ou ownCloud");
}

// Told once at start, in one message with their dates; never touched.
TEST(CopiesEnConflit, DitesAuDemarrageEtLaissees)
{
    DossierTemporaire dossier;
    dossier.Ecrit("Budget.bgt", FichierBgt);
    dossier.Ecrit("Budget.sync-conflict-20270103-101500-ABCDEFG.bgt", FichierBgt);
    dossier.Ecrit("Budget-PORTABLE.vrt", FichierVrt);
    std::filesystem::create_directory(dossier / "Budget (1).bgt"); // not a file
    const auto copies = CopiesEnConflit((dossier / "").string(), {"Budget.bgt", "Budget.vrt"});
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].nom, "Budget-PORTABLE.vrt");
    EXPECT_EQ(copies[0].de, "Budget.vrt");
    EXPECT_EQ(copies[1].service, "Syncthing");

    HorlogeReglee h;
    Dossier d(h, dossier.Base());
    const auto rapport = d.Charge();
    ASSERT_EQ(rapport.avis.size(), 1u);
    const std::string& m = rapport.avis[0];
    EXPECT_TRUE(m.starts_with("Des copies en conflit laiss\xE9"
                              "es par un service de synchronisation sont dans le dossier des donn\xE9"
                              "es : Budget-PORTABLE.vrt (OneDrive, du "))
        << m;
    EXPECT_NE(m.find("Budget.sync-conflict-20270103-101500-ABCDEFG.bgt (Syncthing, du "), std::string::npos)
        << m;
    EXPECT_EQ(dossier.Lit("Budget.sync-conflict-20270103-101500-ABCDEFG.bgt"), FichierBgt);
    EXPECT_TRUE(MessageCopies({}).empty());
}

// The recovery file names its computer; a file of an earlier version, without the line, still
// reads, and a damaged line is refused.
TEST(RepriseEtOrdinateur, LaLigneOrdinateur)
{
    Reprise r;
    r.instant = {{2027, 1, 3}, {10, 15, 0}};
    r.hote = "portable";
    r.tailleLedger = 12;
    r.ajouts = {"25C2027010000"
                "03/01/2027"};
    const std::string texte = FormateReprise(r);
    EXPECT_NE(texte.find("\nOrdinateur portable\nLedger 12\n"), std::string::npos) << texte;
    Reprise lu;
    ASSERT_TRUE(LitReprise(texte, lu));
    EXPECT_EQ(lu.hote, "portable");
    EXPECT_TRUE(lu.MemesChangements(r));

    r.hote.clear();
    const std::string ancien = FormateReprise(r);
    EXPECT_EQ(ancien.find("Ordinateur"), std::string::npos);
    ASSERT_TRUE(LitReprise(ancien, lu));
    EXPECT_EQ(lu.hote, "");
    EXPECT_EQ(lu.ajouts, r.ajouts);

    // What a start records is this computer's name.
    DossierTemporaire dossier;
    dossier.Ecrit("Budget.bgt", FichierBgt);
    HorlogeReglee h;
    Dossier d(h, dossier.Base());
    d.Charge();
    EXPECT_EQ(Changements(d.Fichiers(), d.budget(), h.Maintenant()).hote, NomHote());
}

namespace {

// An entry's six store lines: account code, year, month, row, column, then the cell.
std::string Entree(const std::string& code, int rangee, const char* date, const char* poste,
                   const char* libelle, const char* depense, const char* recette)
{
    const std::string cle = code + "199803" + NumeroRangee(rangee);
    return cle + "0" + date + "\r\n" + cle + "1" + poste + "\r\n" + cle + "2" + libelle + "\r\n" + cle + "3" +
           depense + "\r\n" + cle + "4" + recette + "\r\n" + cle + "5\r\n";
}

} // namespace

// The other computer's copy holds the common entries and its own; this ledger has its own too.
// Taken in: each entry of the copy this ledger lacks, once, in its account; nothing of this
// ledger lost; the copy untouched; one undo puts the ledger back.
TEST(RepriseDUneCopie, EntreesDesDeuxCotes)
{
    DossierTemporaire dossier;
    const std::string banque = CodeCompte("Banque"), livret = CodeCompte("Livret");
    dossier.Ecrit("Budget.cpt", "Banque\xA0"
                                "1,00\r\nLivret\xA0"
                                "2,00\r\n");
    dossier.Ecrit("Budget.pst", "Loyer\r\nCourses\r\nEpargne\r\n");
    const std::string communes =
        Entree(banque, 0, "05/03/1998", "Courses", "pain", "           5,00", "") +
        Entree(banque, 1, "10/03/1998", "Loyer", "loyer mars", "         500,00", "");
    // Here: the common entries and one typed here since.
    dossier.Ecrit("Budget.bgt",
                  communes + Entree(banque, 2, "11/03/1998", "Courses", "marche", "          12,00", ""));
    // There: the common ones, one more in the same account, two equal payments on one day (one
    // of which matches nothing here), and one in another account.
    const std::string copie = communes +
                              Entree(banque, 2, "12/03/1998", "Courses", "essence", "          40,00", "") +
                              Entree(banque, 3, "05/03/1998", "Courses", "pain", "           5,00", "") +
                              Entree(livret, 0, "15/03/1998", "Epargne", "versement", "", "         100,00");
    dossier.Ecrit("Budget.sync-conflict-19980315-101500-ABCDEFG.bgt", copie);

    HorlogeReglee h;
    h.jour = {1998, 3, 20};
    Dossier d(h, dossier.Base());
    d.Charge();
    const auto avant = d.budget().Registre().Lignes();
    const auto repris =
        PrepareReprise(dossier.Lit("Budget.sync-conflict-19980315-101500-ABCDEFG.bgt"), d.budget().Registre(),
                       d.comptes().Noms(), d.postes().Noms(), d.imports());
    ASSERT_EQ(repris.size(), 2u);
    EXPECT_EQ(repris[0].compte, "Banque");
    std::vector<std::string> coches, doublons;
    for (const auto& l : repris[0].apercu.lignes)
        (l.coche ? coches : doublons).push_back(l.libelle);
    EXPECT_EQ(coches, (std::vector<std::string>{"essence", "pain"}));
    EXPECT_EQ(doublons, (std::vector<std::string>{"pain", "loyer mars"}));
    ASSERT_EQ(repris[1].apercu.lignes.size(), 1u);
    EXPECT_TRUE(repris[1].apercu.lignes[0].coche);
    EXPECT_EQ(repris[1].apercu.lignes[0].poste, "Epargne");

    EXPECT_EQ(ReprendCopie(repris, d.budget(), d.postes(), d.imports()), 3);
    std::string apres;
    for (const auto& l : d.budget().Registre().Lignes())
        apres += l + "\n";
    const auto compte = [&](const std::string& motif) {
        std::size_t n = 0;
        for (auto p = apres.find(motif); p != std::string::npos; p = apres.find(motif, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(compte("2essence\n"), 1u);
    EXPECT_EQ(compte("2pain\n"), 2u); // the copy's second payment of that day, not the first again
    EXPECT_EQ(compte("2loyer mars\n"), 1u);
    EXPECT_EQ(compte("2marche\n"), 1u);
    EXPECT_EQ(compte(livret + "199803"), 6u);
    EXPECT_EQ(dossier.Lit("Budget.sync-conflict-19980315-101500-ABCDEFG.bgt"), copie);

    // Taken in again: nothing more, everything is a duplicate now.
    const auto encore =
        PrepareReprise(copie, d.budget().Registre(), d.comptes().Noms(), d.postes().Noms(), d.imports());
    for (const auto& c : encore)
        for (const auto& l : c.apercu.lignes)
            EXPECT_FALSE(l.coche) << l.libelle;

    ASSERT_TRUE(d.annulations().Annule());
    EXPECT_EQ(d.budget().Registre().Lignes(), avant);
}
