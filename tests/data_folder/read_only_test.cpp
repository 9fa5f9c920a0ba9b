/*
 * Checks that a data folder opened read-only is loaded and shown as its files hold it, and that
 * the lock file of a folder gives the right state when it can't be taken. Most of the Dossier
 * tests fill a temporary folder, name a reason with OuvreEnLectureSeule, call Charge, then look at
 * the report and the tables; two of them also compare the folder with a snapshot taken beforehand.
 * The reason has to be given before Charge, since loading without one posts what is due. The
 * Verrou tests use VerrouDonnees by itself, with an injected open error, a lock held by the test
 * or raw text to parse.
 */
#include "app/data_folder.h"
#include "app/data_lock.h"
#include "common/date.h"
#include "common/errors.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// The day matters: 20/03/1998 comes after the fixture's 15/03 transfer and 05/03 debit, so both
// are due, and before 15/04 and 05/04, so nothing is due once they have moved on by a month.
// Another date here would change what several tests expect.
class HorlogeReglee : public Horloge
{
public:
    Date Aujourdhui() const override { return {1998, 3, 20}; }
    Heure HeureDuJour() const override { return {10, 20, 30}; }
};

std::string Crlf(std::initializer_list<const char*> lignes)
{
    std::string r;
    // The last line gets its CR LF too, so a table of one line still ends as a complete line.
    for (const char* l : lignes)
        r += std::string(l) + "\r\n";
    return r;
}

// Banque's code is 25C; Carte's 25D. The transfer and the deferred debit are both due.
const std::string FichierCpt = Crlf({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                                     "\xA0\xA0\xA0\xA0\xA0"
                                     "1000,00",
                                     "Carte\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                                     "\xA0\xA0\xA0\xA0\xA0\xA0"
                                     "0,00"});
const std::string FichierPst = Crlf({"Loyer", "Salaire"});
const std::string FichierVrt = Crlf({"Banque\tLoyer\t15/03/1998\tLoyer\t500,00\t"});
const std::string FichierDdf = Crlf({"Carte\tBanque\t28/02/1998\t05/03/1998"});
// The six lines share the prefix 25C199803000 and go on with a digit from 0 to 5; 25C is Banque's
// code and 199803 the month. The first test counts these six lines again after loading.
const std::string FichierBgt = Crlf({"25C199803000002/03/1998", "25C1998030001Salaire", "25C1998030002",
                                     "25C1998030003", "25C1998030004       1200,00", "25C1998030005"});
const std::string FichierBnt = Crlf({"Appeler la banque"});

// The literals are cut after some escapes because a hex escape takes in all the hex digits that
// follow: \xE9 directly before "es" would swallow the e. Before a t or an r no cut is needed. The
// same goes for the cuts before b, c and the digits of an amount.
const std::string RefusDossier = "Le dossier des donn\xE9"
                                 "es est en lecture seule : rien ne peut y \xEAtre enregistr\xE9.";
const std::string Echus = "Des virements automatiques ou d\xE9"
                          "bits diff\xE9r\xE9s sont \xE9"
                          "chus : ils ne sont pas pass\xE9s, les donn\xE9"
                          "es \xE9tant en lecture seule.";

// Every entry of the folder, a sub-folder by its name alone.
std::map<std::string, std::string> ContenuDe(const DossierTemporaire& d)
{
    // Keyed by name, so two snapshots compare equal whatever order the directory iterator gives.
    // An added, removed or altered file makes them differ; what lies inside a sub-folder is not
    // looked at.
    std::map<std::string, std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(d / "")) {
        const std::string nom = e.path().filename().string();
        r[nom] = e.is_directory() ? "<dossier>" : d.Lit(nom);
    }
    return r;
}

// GoogleTest builds a new fixture for each test, so SetUp fills a new folder each time and a test
// may change its files without touching the next one.
class LectureSeule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dossier.Ecrit("Budget.cpt", FichierCpt);
        dossier.Ecrit("Budget.pst", FichierPst);
        dossier.Ecrit("Budget.vrt", FichierVrt);
        dossier.Ecrit("Budget.ddf", FichierDdf);
        dossier.Ecrit("Budget.bgt", FichierBgt);
        dossier.Ecrit("Budget.bnt", FichierBnt);
    }
    std::map<std::string, std::string> Contenu() const { return ContenuDe(dossier); }

    DossierTemporaire dossier;
    HorlogeReglee horloge;
};

} // namespace

// Every table shown as its file holds it; nothing posted, nothing changed, nothing saved.
TEST_F(LectureSeule, ToutEstLuRienNEstPosteNiEcrit)
{
    // Taken before the Dossier exists, so that a file made by its constructor, by the loading or
    // by the refused save would show in the last comparison.
    const auto avant = Contenu();
    Dossier d(horloge, dossier.Base());
    d.OuvreEnLectureSeule(Dossier::LectureSeule::Dossier);
    bool avantLecture = false;
    const Dossier::Rapport r = d.Charge([&](const Dossier::Rapport&) { avantLecture = true; });
    EXPECT_FALSE(avantLecture); // it would take back a recovery file and finish a restore
    EXPECT_TRUE(r.recuperation.empty());
    EXPECT_TRUE(r.erreurs.empty());
    // A single notice stands for both the transfer and the debit that are due.
    EXPECT_EQ(r.avis, std::vector<std::string>{Echus});

    EXPECT_EQ(d.comptes().Noms(), (std::vector<std::string>{"Banque", "Carte"}));
    // Both dates are already past on 20/03/1998. Had the loading posted them, these rows would
    // read 15/04 and 05/04, as they do in the next test.
    EXPECT_EQ(d.virements().Fiches().front(), "Banque\tLoyer\t15/03/1998\tLoyer\t500,00\t");
    EXPECT_EQ(d.debits().Fiches().front(), "Carte\tBanque\t28/02/1998\t05/03/1998");
    std::vector<std::string> lignes;
    d.budget().Registre().Pst(lignes);
    EXPECT_EQ(lignes.size(), 6u); // no pending row of a posting
    EXPECT_FALSE(d.Modifie());
    EXPECT_FALSE(d.Vide());

    // Shown, never changed: every window takes its table as one that could not be read.
    for (const Proprietaire* t :
         std::initializer_list<const Proprietaire*>{&d.comptes(), &d.postes(), &d.virements(), &d.debits(),
                                                    &d.budget(), &d.previsions(), &d.notes(), &d.imports()})
        EXPECT_FALSE(d.Lu(*t));
    EXPECT_TRUE(d.NonLus().empty()); // no file is said unreadable
    EXPECT_TRUE(d.CompteEmploye("Carte"));

    // Sauve has to throw ErreurFichier with the text for this reason. A normal return reaches
    // ADD_FAILURE, and an exception of another type leaves the test and is reported as a failure.
    try {
        d.Sauve();
        ADD_FAILURE() << "saved";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(std::string(e.what()), RefusDossier);
    }
    EXPECT_EQ(Contenu(), avant);
}

// The same files opened for writing post both.
TEST_F(LectureSeule, LesMemesFichiersEnEcriturePostentLesDeux)
{
    // Without a call to OuvreEnLectureSeule the folder is opened for writing. This shows that the
    // fixture's rows really are due, which the read-only tests rely on: 15/03 becomes 15/04, and
    // the pair 28/02 and 05/03 becomes 28/03 and 05/04.
    Dossier d(horloge, dossier.Base());
    const Dossier::Rapport r = d.Charge();
    ASSERT_EQ(r.avis.size(), 2u);
    EXPECT_EQ(d.virements().Fiches().front(), "Banque\tLoyer\t15/04/1998\tLoyer\t500,00\t");
    EXPECT_EQ(d.debits().Fiches().front(), "Carte\tBanque\t28/03/1998\t05/04/1998");
}

// The copy that holds the folder posted them at its start.
TEST_F(LectureSeule, LesEcheancesDeLExemplaireQuiTientLeDossierNeSontPasDites)
{
    Dossier d(horloge, dossier.Base());
    d.OuvreEnLectureSeule(Dossier::LectureSeule::Occupe);
    EXPECT_TRUE(d.Charge().avis.empty());
    EXPECT_EQ(d.virements().Fiches().front(), "Banque\tLoyer\t15/03/1998\tLoyer\t500,00\t");
}

// Both files are written again with dates after 20/03/1998, so the notice about due items has no
// cause and must not appear just because the folder is read-only.
TEST_F(LectureSeule, RienDEchuRienADire)
{
    dossier.Ecrit("Budget.vrt", Crlf({"Banque\tLoyer\t15/04/1998\tLoyer\t500,00\t"}));
    dossier.Ecrit("Budget.ddf", Crlf({"Carte\tBanque\t28/03/1998\t05/04/1998"}));
    Dossier d(horloge, dossier.Base());
    d.OuvreEnLectureSeule(Dossier::LectureSeule::Choisie);
    EXPECT_TRUE(d.Charge().avis.empty());
}

// What a crash or a cut left in the folder is told and left as it is; when another copy holds
// the folder, it is that copy's work in progress and nothing is said.
TEST_F(LectureSeule, CeQuiResteEnSuspensEstDitEtLaisse)
{
    // The first two texts are only the start of the expected message and are matched as a prefix;
    // reprise is the whole notice and is compared in full.
    const std::string interrompu = "Un enregistrement a \xE9t\xE9 interrompu";
    const std::string restauration = "Une restauration a \xE9t\xE9 interrompue";
    const std::string reprise = "Des modifications non enregistr\xE9"
                                "es ont \xE9t\xE9 retrouv\xE9"
                                "es : elles ne peuvent pas \xEAtre reprises en lecture seule et restent "
                                "gard\xE9"
                                "es dans le fichier Budget.rec pour un d\xE9marrage qui pourra enregistrer.";
    struct Cas
    {
        Dossier::LectureSeule pourquoi;
        std::vector<const char*> laisses;
        std::string recuperation; // its start; empty: none
        bool repriseDite;
    };
    // With both Budget.jnl and Budget.rst present, the restore is the one told. Budget.rec is told
    // apart from them, through avis, so the fifth case expects two messages. Occupe silences all
    // three.
    const Cas cas[] = {
        {Dossier::LectureSeule::Dossier, {"Budget.jnl"}, interrompu, false},
        {Dossier::LectureSeule::Dossier, {"Budget.jnl", "Budget.rst"}, restauration, false},
        {Dossier::LectureSeule::Choisie, {"Budget.rst"}, restauration, false},
        {Dossier::LectureSeule::Dossier, {"Budget.rec"}, {}, true},
        {Dossier::LectureSeule::Choisie, {"Budget.jnl", "Budget.rec"}, interrompu, true},
        {Dossier::LectureSeule::Occupe, {"Budget.jnl", "Budget.rst", "Budget.rec"}, {}, false},
    };
    for (const Cas& c : cas) {
        // A folder of its own for each case, without the fixture's transfer and debit files: their
        // due rows would add a notice to avis, which is compared whole below.
        DossierTemporaire ici;
        ici.Ecrit("Budget.cpt", FichierCpt);
        ici.Ecrit("Budget.bgt", FichierBgt);
        std::string noms;
        for (const char* n : c.laisses) {
            ici.Ecrit(n, std::string("contenu de ") + n);
            noms += std::string(n) + " ";
        }
        SCOPED_TRACE(noms + std::to_string(static_cast<int>(c.pourquoi)));
        const auto avant = ContenuDe(ici);
        Dossier d(horloge, ici.Base());
        d.OuvreEnLectureSeule(c.pourquoi);
        const Dossier::Rapport r = d.Charge();
        if (c.recuperation.empty()) {
            EXPECT_TRUE(r.recuperation.empty()) << r.recuperation;
        } else {
            // rfind with position 0 can match only at the very start, so 0 means that the message
            // begins with the expected text.
            EXPECT_EQ(r.recuperation.rfind(c.recuperation, 0), 0u) << r.recuperation;
            EXPECT_TRUE(r.recuperationEchouee);
        }
        EXPECT_EQ(r.avis, c.repriseDite ? std::vector<std::string>{reprise} : std::vector<std::string>{});
        // The accounts are still loaded whatever was left beside them.
        EXPECT_EQ(d.comptes().Noms(), (std::vector<std::string>{"Banque", "Carte"}));
        EXPECT_EQ(ContenuDe(ici), avant);
    }
}

TEST(LectureSeuleMotif, ChaqueMotifDitPourquoi)
{
    const HorlogeReglee horloge;
    Dossier d(horloge);
    EXPECT_EQ(d.RefusEcriture(), "");
    d.OuvreEnLectureSeule(Dossier::LectureSeule::Dossier);
    EXPECT_EQ(d.RefusEcriture(), RefusDossier);
    // A new reason replaces the one before it, so one Dossier serves for the three messages.
    d.OuvreEnLectureSeule(Dossier::LectureSeule::Occupe);
    EXPECT_EQ(d.RefusEcriture(), "Ces donn\xE9"
                                 "es sont ouvertes par un autre exemplaire du programme : elles sont ici en "
                                 "lecture seule, rien ne peut \xEAtre enregistr\xE9.");
    d.OuvreEnLectureSeule(Dossier::LectureSeule::Choisie);
    EXPECT_EQ(d.RefusEcriture(), "Les donn\xE9"
                                 "es sont ouvertes en lecture seule : rien ne peut \xEAtre enregistr\xE9.");
}

// A folder that refuses writing is told before anything is made in it.
TEST(Verrou, UnDossierQuiRefuseLEcritureNeRecoitRien)
{
    // EACCES and EPERM give the same state; EIO stands for the errors that have no state of their
    // own here.
    struct Cas
    {
        int erreur;
        VerrouDonnees::Etat etat;
    };
    for (const Cas& c :
         {Cas{EROFS, VerrouDonnees::Etat::LectureSeule}, Cas{EACCES, VerrouDonnees::Etat::Interdit},
          Cas{EPERM, VerrouDonnees::Etat::Interdit}, Cas{ENOSPC, VerrouDonnees::Etat::Plein},
          Cas{EIO, VerrouDonnees::Etat::AutreErreur}}) {
        DossierTemporaire ici;
        // The fault is set on the class, not on v, so it has to be used up by the Prend that
        // follows, or it would strike a later lock.
        VerrouDonnees::PanneOuverture(c.erreur);
        VerrouDonnees v;
        EXPECT_EQ(v.Prend((ici / "Budget.lck").string()), c.etat) << c.erreur;
        EXPECT_TRUE(std::filesystem::is_empty(ici / "")) << c.erreur;
        // The seam serves once.
        EXPECT_EQ(v.Prend((ici / "Budget.lck").string()), VerrouDonnees::Etat::Pris);
        // The same object takes the lock after its failed attempt, and releasing it must remove
        // the file again.
        v.Libere();
        EXPECT_TRUE(std::filesystem::is_empty(ici / ""));
    }
}

TEST(Verrou, UnCheminSansDossierEstDansLeDossierCourant)
{
    DossierTemporaire ici;
    const auto ancien = std::filesystem::current_path();
    std::filesystem::current_path(ici / "");
    {
        // The block ends v while the current folder is still the temporary one; its destructor has
        // to release the lock and remove the file.
        VerrouDonnees v;
        EXPECT_EQ(v.Prend("Budget.lck"), VerrouDonnees::Etat::Pris);
        EXPECT_TRUE(std::filesystem::exists(ici / "Budget.lck"));
    }
    EXPECT_FALSE(std::filesystem::exists(ici / "Budget.lck"));
    // The current folder belongs to the whole process, so it is put back for later tests and
    // before the temporary folder is destroyed. The checks above are EXPECT because a failed
    // ASSERT would return and skip this line.
    std::filesystem::current_path(ancien);
}

// Held by a live lock, the file's words decide who holds it: this user's live process on this
// host is another copy; a process number past those of the system, which kill() would take as
// "every process", is none.
TEST(Verrou, TenuParUnVerrouVivantLesMotsDecident)
{
    // One byte is kept back from gethostname, which may leave a cut name without its ending zero;
    // the zeroed array then still ends the string.
    char hote[256] = {};
    ::gethostname(hote, sizeof hote - 1);
    // What follows the process number in the lock file: host, then uid, each on its own line.
    const std::string ici = std::string("\n") + hote + "\n" + std::to_string(::getuid()) + "\n";
    struct Cas
    {
        std::string mots;
        VerrouDonnees::Etat etat;
    };
    // Only the first case has a live process, this host and this user together. The number 0 must
    // be refused as well, since kill() would take it as the caller's own process group and
    // succeed.
    const Cas cas[] = {
        {std::to_string(::getpid()) + ici, VerrouDonnees::Etat::AutreExemplaire},
        {"4294967295" + ici, VerrouDonnees::Etat::AutreProgramme},
        {"0" + ici, VerrouDonnees::Etat::AutreProgramme},
        {std::to_string(::getpid()) + "\nune-autre-machine\n" + std::to_string(::getuid()) + "\n",
         VerrouDonnees::Etat::AutreProgramme},
        {"", VerrouDonnees::Etat::AutreProgramme},
    };
    for (const Cas& c : cas) {
        DossierTemporaire dossier;
        dossier.Ecrit("Budget.lck", c.mots);
        const std::string chemin = (dossier / "Budget.lck").string();
        // flock belongs to the open file description, so this descriptor conflicts with one opened
        // by Prend even within the same process. The test can thus play the other holder without
        // starting a second program.
        const int tenu = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(tenu, 0);
        ASSERT_EQ(::flock(tenu, LOCK_EX | LOCK_NB), 0);
        VerrouDonnees v;
        EXPECT_EQ(v.Prend(chemin), c.etat) << c.mots;
        // A refused Prend must leave the holder's words as they were.
        EXPECT_EQ(dossier.Lit("Budget.lck"), c.mots);
        ::close(tenu);
    }
}

TEST(Verrou, LOccupantLuQuelsQueSoientLesOctets)
{
    struct Cas
    {
        std::string texte;
        long pid;
        std::string hote;
        long uid;
    };
    // A field that can't be read falls back to 0 for the process, an empty host or -1 for the uid,
    // and the other fields are still read: the number too large for a long gives 0, yet host m and
    // uid 1 stand. The text with a zero byte is given its length, 7, or it would be cut after the
    // first character. In the last case "7\n" uses two of the TailleLue bytes, the h's fill the
    // rest, and the uid is not reached.
    const Cas cas[] = {
        {"", 0, "", -1},
        {"1234\nmachine\n1000\n", 1234, "machine", 1000},
        {"1234\nmachine\n1000", 1234, "machine", 1000},
        {"1234\r\nmachine\r\n0\r\n", 1234, "machine\r", 0},
        // A uid that does not read is nobody's, not root's.
        {"12\nmachine\nabc\n", 12, "machine", -1},
        {"x\n\n\n", 0, "", -1},
        {"99999999999999999999999\nm\n1\n", 0, "m", 1},
        {"-5\nm\n-7\n", -5, "m", -7},
        {std::string("7\0\nm\n1\n", 7), 7, "m", 1},
        {"7\n" + std::string(600, 'h') + "\n1\n", 7, std::string(VerrouDonnees::TailleLue - 2, 'h'), -1},
    };
    for (const Cas& c : cas) {
        const auto o = VerrouDonnees::LitOccupant(c.texte);
        EXPECT_EQ(o.pid, c.pid) << c.texte;
        EXPECT_EQ(o.hote, c.hote) << c.texte;
        EXPECT_EQ(o.uid, c.uid) << c.texte;
    }
}
