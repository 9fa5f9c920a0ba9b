#include "backup/backups.h"
#include "backup/restore.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

using Contenu = std::map<std::string, std::string>;

const Contenu Avant = {
    {"Budget.cpt", "Banque\r\n"}, {"Budget.bgt", "le grand livre\r\n"}, {"Budget.prv", "pr\xE9vu\r\n"}};
const std::set<std::string> Permis = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                                      "Budget.bgt", "Budget.prv", "Budget.bnt", "Budget.imp"};
const Instant Restauree{{1998, 3, 15}, {10, 20, 30}};
const Instant Remplacee{{1998, 3, 20}, {8, 0, 5}};

// A folder after a restore of a backup that holds no forecasts, stopped before its removals;
// each case makes the note and the backup it names as it needs them.
class NoteDeRestauration : public ::testing::Test
{
public:
    void SetUp() override
    {
        for (const auto& [nom, octets] : Avant)
            dossier.Ecrit(nom, octets);
    }
    std::string Prefixe() const { return (dossier / "").string(); }
    // The plan of that restore: the two files it wrote as they are now, the forecasts to remove.
    PlanRestauration Plan() const
    {
        PlanRestauration p;
        p.instant = Restauree;
        p.ecrits = {{"Budget.cpt", Avant.at("Budget.cpt")}, {"Budget.bgt", Avant.at("Budget.bgt")}};
        p.retires = {"Budget.prv"};
        return p;
    }
    // The backup of the set replaced, holding `fichiers`.
    std::string Garde(const std::vector<FichierGarde>& fichiers) const
    {
        return Sauvegardes(Prefixe()).Ecrit(Remplacee, fichiers);
    }
    std::string GardeEntiere() const
    {
        return Garde(
            {{"Budget.cpt", "ancien"}, {"Budget.bgt", "ancien"}, {"Budget.prv", Avant.at("Budget.prv")}});
    }
    Contenu Donnees() const
    {
        Contenu r;
        for (const auto& f : fs::directory_iterator(dossier / ""))
            if (f.path().filename() != "sauvegardes")
                r[f.path().filename().string()] = dossier.Lit(f.path().filename().string());
        return r;
    }

    DossierTemporaire dossier;
};

struct Cas
{
    const char* nom;
    std::function<void(NoteDeRestauration&)> prepare;
    FinRestauration::Etat etat;
    bool prvRetire;
    // The message, or its beginning when it ends with "...".
    std::string message;
};

bool Correspond(const std::string& message, const std::string& attendu)
{
    if (attendu.ends_with("..."))
        return message.starts_with(attendu.substr(0, attendu.size() - 3));
    return message == attendu;
}

const std::string NonTerminee = "Une restauration interrompue n'a pas \xE9t\xE9 termin\xE9"
                                "e : ";
const std::string AucunRetire = ". Aucun fichier n'a \xE9t\xE9 retir\xE9 (Budget.prv reste dans le dossier).";

} // namespace

// Whatever the note says, it is acted on only when the restore's renames went through and the
// backup it names holds each file it removes as the folder holds it; it goes in every case,
// and nothing but its own files is removed.
TEST_F(NoteDeRestauration, AgitSeulementQuandLaSauvegardeGardeCeQuElleRetire)
{
    using E = FinRestauration::Etat;
    const Cas cas[] = {
        {"no note", [](NoteDeRestauration&) {}, E::Aucune, false, ""},
        {"planted note of the earlier shape",
         [](NoteDeRestauration& t) {
             t.dossier.Ecrit("Budget.rst", "VARNEL-RESTAURATION 1\nRetire Budget.prv\nFIN\n");
         },
         E::Refusee, false,
         NonTerminee + "sa note Budget.rst n'est pas d'un format que ce programme \xE9" + "crit" +
             AucunRetire},
        {"note naming no backup",
         [](NoteDeRestauration& t) {
             t.dossier.Ecrit("Budget.rst", "VARNEL-RESTAURATION 2\nRetire Budget.prv\nFIN\n");
         },
         E::Refusee, false,
         NonTerminee + "sa note Budget.rst ne nomme pas la sauvegarde des fichiers remplac\xE9s" +
             AucunRetire},
        {"note naming a backup that is gone",
         [](NoteDeRestauration& t) { EcritNote(t.Prefixe(), t.Plan(), "Budget-19980320-080005.vbk"); },
         E::Refusee, false,
         NonTerminee +
             "la sauvegarde sauvegardes/Budget-19980320-080005.vbk des fichiers remplac\xE9s est "
             "introuvable" +
             AucunRetire},
        {"note naming a path for its backup",
         [](NoteDeRestauration& t) {
             t.GardeEntiere();
             EcritNote(t.Prefixe(), t.Plan(), "../Budget.bgt");
         },
         E::Refusee, false, NonTerminee + "la sauvegarde sauvegardes/../Budget.bgt..."},
        {"backup without the file removed",
         [](NoteDeRestauration& t) {
             EcritNote(t.Prefixe(), t.Plan(), t.Garde({{"Budget.cpt", "ancien"}, {"Budget.bgt", "ancien"}}));
         },
         E::Refusee, false,
         NonTerminee +
             "la sauvegarde sauvegardes/Budget-19980320-080005.vbk ne garde pas Budget.prv tel qu'il est "
             "dans le dossier" +
             AucunRetire},
        {"backup holding other bytes of it",
         [](NoteDeRestauration& t) {
             EcritNote(t.Prefixe(), t.Plan(), t.Garde({{"Budget.prv", "autre\r\n"}}));
         },
         E::Refusee, false,
         NonTerminee + "la sauvegarde sauvegardes/Budget-19980320-080005.vbk ne garde pas..."},
        {"damaged backup",
         [](NoteDeRestauration& t) {
             const std::string nom = t.GardeEntiere();
             std::string octets = t.dossier.Lit("sauvegardes/" + nom);
             octets[octets.size() - 5] ^= 0x55;
             t.dossier.Ecrit("sauvegardes/" + nom, octets);
             EcritNote(t.Prefixe(), t.Plan(), nom);
         },
         E::Refusee, false,
         NonTerminee +
             "la sauvegarde sauvegardes/Budget-19980320-080005.vbk des fichiers remplac\xE9s est illisible" +
             AucunRetire},
        {"a name that is no data file",
         [](NoteDeRestauration& t) {
             t.dossier.Ecrit("Budget.lck", "verrou");
             t.dossier.Ecrit("Budget.rst", "VARNEL-RESTAURATION 2\nGarde " + t.GardeEntiere() +
                                               "\nRetire Budget.lck\nRetire Budget.prv\nFIN\n");
         },
         E::Refusee, false,
         NonTerminee + "sa note Budget.rst est ab\xEEm\xE9" + "e. Aucun fichier n'a \xE9t\xE9 retir\xE9."},
        {"a path outside the folder",
         [](NoteDeRestauration& t) {
             t.dossier.Ecrit("Budget.rst", "VARNEL-RESTAURATION 2\nGarde " + t.GardeEntiere() +
                                               "\nRetire ../Budget.prv\nFIN\n");
         },
         E::Refusee, false, NonTerminee + "sa note Budget.rst est ab\xEEm\xE9" + "e..."},
        {"note cut short",
         [](NoteDeRestauration& t) {
             t.dossier.Ecrit("Budget.rst",
                             "VARNEL-RESTAURATION 2\nGarde " + t.GardeEntiere() + "\nRetire Budget.prv\n");
         },
         E::Refusee, false, NonTerminee + "sa note Budget.rst est ab\xEEm\xE9" + "e..."},
        {"note that is a link",
         [](NoteDeRestauration& t) {
             t.GardeEntiere();
             EcritNote(t.Prefixe(), t.Plan(), "Budget-19980320-080005.vbk");
             fs::rename(t.dossier / "Budget.rst", t.dossier / "note");
             fs::create_symlink(t.dossier / "note", t.dossier / "Budget.rst");
         },
         E::Refusee, false, NonTerminee + "sa note Budget.rst n'est pas un fichier ordinaire \xE0 vous..."},
        {"restore stopped before its backup",
         [](NoteDeRestauration& t) { EcritNoteDebut(t.Prefixe(), t.Plan()); }, E::NonFaite, false,
         "La restauration de la sauvegarde du 15/03/1998 \xE0 10:20:30 a \xE9t\xE9 interrompue avant de "
         "remplacer "
         "les fichiers : elle n'a pas eu lieu, les fichiers de donn\xE9"
         "es sont rest\xE9s comme avant elle."},
        {"restore stopped before its renames",
         [](NoteDeRestauration& t) {
             PlanRestauration p = t.Plan();
             p.ecrits[1].contenu = "un autre grand livre\r\n";
             EcritNote(t.Prefixe(), p, t.GardeEntiere());
         },
         E::NonFaite, false,
         "La restauration de la sauvegarde du 15/03/1998 \xE0 10:20:30 a \xE9t\xE9 interrompue..."},
        {"restore stopped before its removals",
         [](NoteDeRestauration& t) { EcritNote(t.Prefixe(), t.Plan(), t.GardeEntiere()); }, E::Terminee, true,
         "Une restauration interrompue a \xE9t\xE9 termin\xE9"
         "e : les fichiers de donn\xE9"
         "es sont ceux de la sauvegarde du 15/03/1998 \xE0 10:20:30. Ceux qu'elle a remplac\xE9s sont "
         "gard\xE9s "
         "dans la sauvegarde du 20/03/1998 \xE0 08:00:05."},
        {"restore stopped after some removals",
         [](NoteDeRestauration& t) {
             EcritNote(t.Prefixe(), t.Plan(), t.GardeEntiere());
             fs::remove(t.dossier / "Budget.prv");
         },
         E::Terminee, true,
         "Une restauration interrompue a \xE9t\xE9 termin\xE9"
         "e..."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(dossier / "sauvegardes");
        for (const auto& f : fs::directory_iterator(dossier / ""))
            fs::remove(f.path());
        SetUp();
        c.prepare(*this);
        Contenu attendu = Donnees();
        attendu.erase("Budget.rst");
        if (c.prvRetire)
            attendu.erase("Budget.prv");
        const FinRestauration fin = TermineRestauration(Prefixe(), Permis);
        EXPECT_EQ(fin.etat, c.etat) << fin.refus;
        EXPECT_EQ(Donnees(), attendu);
        EXPECT_FALSE(fs::is_symlink(dossier / "Budget.rst"));
        const std::string message = MessageRestauration(fin);
        EXPECT_TRUE(Correspond(message, c.message)) << message;
    }
}

// The note's own temporaries of a write that a crash stopped go at the next start; a file of
// the user's with a look-alike name stays.
TEST_F(NoteDeRestauration, NeRetireQueSesPropresTemporaires)
{
    dossier.Ecrit("Budget.rst.~varnel-N-a1B2c3", "VARNEL-RESTAURATION 2\n");
    dossier.Ecrit("Budget.rst.backup", "\xE0 moi");
    dossier.Ecrit("Budget.rst.~varnel-N-a1B2c3 (copie)", "\xE0 moi aussi");
    Contenu attendu = Donnees();
    attendu.erase("Budget.rst.~varnel-N-a1B2c3");
    EXPECT_EQ(TermineRestauration(Prefixe(), Permis).etat, FinRestauration::Etat::Aucune);
    EXPECT_EQ(Donnees(), attendu);
}

// The whole note replaces the first one: the next start reads the last one written.
TEST_F(NoteDeRestauration, LaNoteEntiereRemplaceLaPremiere)
{
    EcritNoteDebut(Prefixe(), Plan());
    EXPECT_EQ(dossier.Lit("Budget.rst"), "VARNEL-RESTAURATION 2\nSource 19980315-102030\nFIN\n");
    const std::string garde = GardeEntiere();
    EcritNote(Prefixe(), Plan(), garde);
    const std::string note = dossier.Lit("Budget.rst");
    EXPECT_TRUE(
        note.starts_with("VARNEL-RESTAURATION 2\nSource 19980315-102030\nGarde " + garde + "\nEcrit "))
        << note;
    EXPECT_TRUE(note.ends_with(" Budget.bgt\nRetire Budget.prv\nFIN\n")) << note;
    Contenu fichiers = Donnees();
    fichiers.erase("Budget.rst");
    EXPECT_EQ(fichiers, Avant);
}

// The question before a restore: what it replaces, what it removes, what it loses.
TEST(QuestionRestauration, DitCeQuiEstRemplaceRetireEtPerdu)
{
    InfoSauvegarde s;
    s.instant = Restauree;
    PlanRestauration plan;
    plan.ecrits = {{"Budget.cpt", ""}, {"Budget.bgt", ""}};
    const std::string debut = "Restaurer la sauvegarde du 15/03/1998 \xE0 10:20:30 (";
    const std::string remplace =
        " ? Ses fichiers Budget.cpt, Budget.bgt remplaceront ceux du dossier, qui seront "
        "gard\xE9s dans une nouvelle sauvegarde.";
    const std::string fin = " Le programme red\xE9marrera ensuite.";
    struct Cas
    {
        std::uint64_t ecritures;
        std::vector<std::string> retires;
        bool modifie;
        std::string attendu;
    };
    const Cas cas[] = {
        {1,
         {},
         false,
         debut +
             "1 \xE9"
             "criture)" +
             remplace + fin},
        {0,
         {},
         false,
         debut +
             "0 \xE9"
             "criture)" +
             remplace + fin},
        {2,
         {"Budget.prv"},
         false,
         debut +
             "2 \xE9"
             "critures)" +
             remplace + " Le fichier Budget.prv, absent de cette sauvegarde, sera retir\xE9." + fin},
        {3,
         {"Budget.prv", "Budget.bnt"},
         true,
         debut +
             "3 \xE9"
             "critures)" +
             remplace +
             " Les fichiers Budget.prv, Budget.bnt, absents de cette sauvegarde, seront retir\xE9s. Les "
             "modifications "
             "non enregistr\xE9"
             "es seront perdues." +
             fin},
    };
    for (const auto& c : cas) {
        s.ecritures = c.ecritures;
        plan.retires = c.retires;
        EXPECT_EQ(QuestionRestauration(s, plan, c.modifie), c.attendu);
    }
}
