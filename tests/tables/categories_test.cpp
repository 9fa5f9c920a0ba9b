#include "tables/categories.h"

#include "common/errors.h"
#include "support/temp_folder.h"
#include "undo/history.h"

#include <gtest/gtest.h>

namespace {

using Noms = std::vector<std::string>;

const std::string DebitDiffere(PosteDebitDiffere);
const std::string Electricite = "\xC9lectricit\xE9";

TEST(RognePoste, EspacesAuxDeuxBoutsEtInitialeAbaissee)
{
    struct Cas
    {
        std::string saisi, rogne, nom;
    };
    const Cas cas[] = {
        {"  Loyer  ", "Loyer", "loyer"},
        {"Frais de  banque", "Frais de  banque", "frais de  banque"},
        {Electricite, Electricite, Electricite}, // an accented capital is never lowered
        {"\tZ ", "\tZ", "\tZ"},                  // only character 32 is trimmed
        {"Z", "Z", "z"},
        {"1er loyer", "1er loyer", "1er loyer"},
        {"   ", "", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.saisi);
        EXPECT_EQ(RognePoste(c.saisi), c.rogne);
        EXPECT_EQ(MinusculeInitiale(RognePoste(c.saisi)), c.nom);
    }
}

TEST(PosteUtilise, InitialeDeAaZ)
{
    const std::pair<std::string, bool> cas[] = {
        {"Alimentation", true}, {"Zoo", true}, {"alimentation", false}, {Electricite, false},
        {"1er", false},         {"", false},   {"[x", false},           {"@x", false},
    };
    for (const auto& [nom, utilise] : cas) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(PosteUtilise(nom), utilise);
        EXPECT_EQ(PosteUtilise(MajusculeInitiale(nom)), utilise || nom == "alimentation");
    }
}

TEST(AvantPoste, SansEgardALaCasseNiAuxAccents)
{
    struct Cas
    {
        std::string a, b;
        bool avant;
    };
    const Cas cas[] = {
        {"Assurance", "banque", true},
        {"banque", "Assurance", false},
        {"eau", Electricite, true},
        {Electricite, "frais", true},
        {"\xE9lectricit\xE9", "Electricite", false}, // same letters: the bytes decide
        {"Electricite", "\xE9lectricit\xE9", true},
        {"Banque", "banque", true},
        {"banque", "banque", false},
        {"\x9C"
         "uvre",
         "ofrais", true}, // the ligature reads as its two letters
        {"\xC7"
         "a",
         "cb", true},
        {"", "a", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.a + " < " + c.b);
        EXPECT_EQ(AvantPoste(c.a, c.b), c.avant);
    }
}

// The ranks many texts sort on: the same order as AvantPoste's, equal texts side by side.
TEST(AvantPoste, LesRangsSuiventLeMemeOrdre)
{
    const std::vector<std::string> textes = {"loyer",
                                             "Assurance",
                                             Electricite,
                                             "eau",
                                             "\xE9lectricit\xE9",
                                             "Electricite",
                                             "Banque",
                                             "banque",
                                             "",
                                             "\x9C"
                                             "uvre",
                                             "ofrais",
                                             "banque"};
    const std::vector<std::string_view> vues(textes.begin(), textes.end());
    const auto rang = RangsPostes(vues);
    ASSERT_EQ(rang.size(), textes.size());
    for (std::size_t a = 0; a < textes.size(); ++a)
        for (std::size_t b = 0; b < textes.size(); ++b) {
            SCOPED_TRACE(textes[a] + " / " + textes[b]);
            EXPECT_EQ(rang[a] < rang[b], AvantPoste(textes[a], textes[b]));
            EXPECT_EQ(rang[a] == rang[b], textes[a] == textes[b]);
        }
}

TEST(Postes, AjouteASaPlaceAvecUneInitialeMinuscule)
{
    Postes postes;
    const std::pair<std::string, std::size_t> ajouts[] = {
        {"  Loyer ", 0}, {"Banque", 0}, {Electricite, 1},    {"eau", 1},
        {"frais", 3},    {"loyer", 5},  {"Alimentation", 0},
    };
    for (const auto& [saisi, place] : ajouts) {
        SCOPED_TRACE(saisi);
        EXPECT_EQ(postes.Ajoute(saisi), std::optional<std::size_t>(place));
    }
    EXPECT_EQ(postes.Noms(), (Noms{"alimentation", "banque", "eau", Electricite, "frais", "loyer", "loyer"}));
    EXPECT_TRUE(postes.Modifie());
}

// The welcome's ready list: a name the list holds already, in any case of its first letter (a
// used mark), is not added twice, and the whole choice is one step to undo.
TEST(Postes, AjouteAbsentsEnUneEtape)
{
    DossierTemporaire dossier;
    dossier.Ecrit("Budget.pst", "Alimentation\r\nloyer\r\n");
    Postes postes;
    postes.Charge(dossier.Base());
    PileAnnulation pile;
    postes.Suit(&pile);
    EXPECT_EQ(postes.AjouteAbsents({"alimentation", "Loyer", "Sant\xE9", "  ", "Loisirs", "loisirs"}), 2u);
    EXPECT_EQ(postes.Noms(), (Noms{"Alimentation", "loisirs", "loyer", "sant\xE9"}));
    EXPECT_TRUE(postes.Modifie());
    EXPECT_EQ(pile.NbFaites(), 1u);
    EXPECT_EQ(pile.NomAnnulation(), "l'ajout des postes");
    ASSERT_TRUE(pile.Annule());
    EXPECT_EQ(postes.Noms(), (Noms{"Alimentation", "loyer"}));
    EXPECT_FALSE(postes.Modifie());

    // Nothing new: nothing changes, no step.
    EXPECT_EQ(postes.AjouteAbsents({"Loyer", "alimentation"}), 0u);
    EXPECT_FALSE(postes.Modifie());
    EXPECT_FALSE(pile.PeutAnnuler());
}

TEST(Postes, UneSaisieDEspacesNeChangeRien)
{
    Postes postes;
    ASSERT_TRUE(postes.Ajoute("Courses"));
    DossierTemporaire dossier;
    dossier.Ecrit("Budget.pst", "Alimentation\r\nloyer\r\n");
    postes.Charge(dossier.Base());
    EXPECT_EQ(postes.Ajoute("   "), std::nullopt);
    EXPECT_FALSE(postes.Renomme(0, "  "));
    EXPECT_FALSE(postes.Renomme(2, "autre"));
    EXPECT_EQ(postes.Noms(), (Noms{"Alimentation", "loyer"}));
    EXPECT_FALSE(postes.Modifie());
}

TEST(Postes, RenommeSurPlace)
{
    Postes postes;
    DossierTemporaire dossier;
    dossier.Ecrit("Budget.pst", "Alimentation\r\nbanque\r\nloyer\r\n");
    postes.Charge(dossier.Base());
    // Even a used category takes the new name, unmarked, and keeps its place.
    EXPECT_TRUE(postes.Renomme(0, " Zoo "));
    EXPECT_EQ(postes.Noms(), (Noms{"zoo", "banque", "loyer"}));
    EXPECT_TRUE(postes.Modifie());
    // A name added afterwards goes before the first name it sorts before.
    EXPECT_EQ(postes.Ajoute("Cadeaux"), std::optional<std::size_t>(0));
}

TEST(Postes, RefusEtQuestionDeSuppression)
{
    struct Cas
    {
        std::string nom;
        std::optional<std::string> refus;
    };
    const Cas cas[] = {
        {DebitDiffere, "Ce poste ne peut pas \xEAtre suprim\xE9"},
        {"Alimentation", "Ce poste est d\xE9j\xE0 utilis\xE9"},
        {"alimentation", std::nullopt},
        {Electricite, std::nullopt},
        {"d\xE9"
         "bit diff\xE9r\xE9",
         std::nullopt},
    };
    DossierTemporaire dossier;
    for (const auto& c : cas) {
        for (const bool oui : {false, true}) {
            SCOPED_TRACE(c.nom + (oui ? " OK" : " Annuler"));
            dossier.Ecrit("Budget.pst", "autre\r\n" + c.nom + "\r\n");
            Postes postes;
            postes.Charge(dossier.Base());
            const Noms avant = postes.Noms();
            const std::size_t i = avant[0] == c.nom ? 0 : 1;
            EXPECT_EQ(postes.RefusSuppression(i), c.refus);
            if (!c.refus) {
                EXPECT_EQ(postes.QuestionSuppression(i), "Supprimer le poste " + c.nom + " ?");
            }
            postes.Supprime(i, oui);
            EXPECT_EQ(postes.Noms(), oui && !c.refus ? Noms{"autre"} : avant);
            // Any answer to the question marks the table; a refusal changes nothing.
            EXPECT_EQ(postes.Modifie(), !c.refus);
        }
    }
}

TEST(Postes, EcritPostesNeReprendQueLesInitialesLevees)
{
    struct Cas
    {
        const char* quoi;
        Noms avant, copie, apres;
        bool modifie;
    };
    const Cas cas[] = {
        {"identique",
         {"alimentation", "Banque", Electricite},
         {"alimentation", "Banque", Electricite},
         {"alimentation", "Banque", Electricite},
         false},
        {"initiales levees",
         {"alimentation", "banque", Electricite, "loyer"},
         {"Alimentation", "banque", Electricite, "Loyer"},
         {"Alimentation", "banque", Electricite, "Loyer"},
         true},
        {"copie decalee",
         {"alimentation", "banque", "loyer"},
         {"Assurance", "Alimentation", "Banque", "Loyer"},
         {"alimentation", "banque", "loyer"},
         false},
        {"autre nom", {"alimentation", "banque"}, {"Courses", "Banques"}, {"alimentation", "banque"}, false},
        {"initiale baissee", {"Alimentation"}, {"alimentation"}, {"Alimentation"}, false},
        {"copie plus courte", {"alimentation", "banque"}, {"Alimentation"}, {"Alimentation", "banque"}, true},
    };
    DossierTemporaire dossier;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        std::string fichier;
        for (const auto& n : c.avant)
            fichier += n + "\r\n";
        dossier.Ecrit("Budget.pst", fichier);
        Postes postes;
        postes.Charge(dossier.Base());
        ASSERT_EQ(postes.Noms(), c.avant);
        postes.EcritPostes(c.copie);
        EXPECT_EQ(postes.Noms(), c.apres);
        EXPECT_EQ(postes.Modifie(), c.modifie);
    }
    // A set flag stays set.
    Postes postes;
    postes.Ajoute("loyer");
    postes.EcritPostes({"loyer"});
    EXPECT_TRUE(postes.Modifie());
}

TEST(FichierPostes, ChargeTrieEtSauveOctetPourOctet)
{
    DossierTemporaire dossier;
    dossier.Ecrit("Budget.pst",
                  "  Loyer  \r\nbanque\nAssurance\r\n\r\n   " + std::string(300, 'x') + "\r" + DebitDiffere);
    Postes postes;
    postes.Charge(dossier.Base());
    // Cut at 255 before the trimming.
    const Noms lus = {"", "Assurance", "banque", DebitDiffere, "Loyer", std::string(252, 'x')};
    EXPECT_EQ(postes.Noms(), lus);
    EXPECT_FALSE(postes.Modifie());

    std::filesystem::remove(dossier / "Budget.pst");
    postes.Sauve(dossier.Base());
    EXPECT_FALSE(std::filesystem::exists(dossier / "Budget.pst"));

    postes.Ajoute("\xE9pargne");
    postes.Sauve(dossier.Base());
    EXPECT_TRUE(postes.Modifie());
    EXPECT_EQ(dossier.Lit("Budget.pst"), "\r\nAssurance\r\nbanque\r\n" + DebitDiffere +
                                             "\r\n\xE9pargne\r\nLoyer\r\n" + std::string(252, 'x') + "\r\n");

    Postes autre;
    autre.Charge((dossier / "Autre.bgt").string());
    EXPECT_TRUE(autre.Noms().empty());

    std::filesystem::create_directory(dossier / "Illisible.pst");
    EXPECT_THROW(autre.Charge((dossier / "Illisible.bgt").string()), ErreurFichier);
    EXPECT_THROW(postes.Sauve((dossier / "absent" / "Budget.bgt").string()), ErreurFichier);
}

} // namespace
