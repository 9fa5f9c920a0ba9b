#include "common/errors.h"
#include "desk/notepad.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ListeLignes = std::vector<std::string>;

// A text field as the notepad sees it: its lines, its modified mark and whether it takes
// typing.
class TexteEnMemoire : public TexteNotes
{
public:
    ListeLignes Lignes() const override { return lignes; }
    void Remplace(const ListeLignes& l) override
    {
        lignes = l;
        modifie = false;
    }
    bool Modifie() const override { return modifie; }
    void MarqueEnregistre() override { modifie = false; }
    void MarqueModifie() override { modifie = true; }
    void PermetSaisie(bool p) override { saisie = p; }

    // What the user does in the field.
    void Tape(const std::string& ligne)
    {
        lignes.push_back(ligne);
        modifie = true;
    }

    ListeLignes lignes;
    bool modifie = false;
    bool saisie = true;
};

class Notes : public ::testing::Test
{
protected:
    DossierTemporaire dossier;
    TexteEnMemoire texte;
    BlocNotes bloc{texte};
};

} // namespace

TEST(FichierNotes, NomDeriveDeLaBase)
{
    EXPECT_EQ(FichierNotes("Budget.bgt"), "Budget.bnt");
    EXPECT_EQ(FichierNotes("a.b.c"), "a.bnt");
    EXPECT_EQ(FichierNotes("Budget"), "Budget.bnt");
}

TEST_F(Notes, FichierAbsentDesNotesVidesQueRienNEcrit)
{
    EXPECT_FALSE(texte.saisie); // nothing can be typed before the load
    bloc.Charge(dossier.Base());
    EXPECT_TRUE(texte.saisie);
    EXPECT_TRUE(texte.lignes.empty());
    EXPECT_FALSE(bloc.Modifie());
    bloc.Sauve(dossier.Base());
    EXPECT_FALSE(std::filesystem::exists(dossier / "Budget.bnt"));
}

TEST_F(Notes, ChargeChaqueFinDeLigneEtSauveEnCrLf)
{
    const struct
    {
        std::string fichier;
        ListeLignes lignes;
        std::string sauve; // after one more line typed
    } cas[] = {
        {"Loyer\r\n\r\nEau\r\n", {"Loyer", "", "Eau"}, "Loyer\r\n\r\nEau\r\nx\r\n"},
        {"a\nb", {"a", "b"}, "a\r\nb\r\nx\r\n"},
        {"a\rb\r\r", {"a", "b", ""}, "a\r\nb\r\n\r\nx\r\n"},
        {"\r\n\r\n", {"", ""}, "\r\n\r\nx\r\n"},
        // No-break space, euro sign and a TAB are kept as they are.
        {"100\xA0\x80\tpay\xE9\r\n", {"100\xA0\x80\tpay\xE9"}, "100\xA0\x80\tpay\xE9\r\nx\r\n"},
        {"", {}, "x\r\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        dossier.Ecrit("Budget.bnt", c.fichier);
        texte.lignes = {"ancien"};
        texte.modifie = true;
        bloc.Charge(dossier.Base());
        EXPECT_EQ(texte.lignes, c.lignes);
        EXPECT_FALSE(bloc.Modifie());

        texte.Tape("x");
        EXPECT_TRUE(bloc.Modifie());
        bloc.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bnt"), c.sauve);
        EXPECT_TRUE(bloc.Modifie()) << "saved only once the save batch went through";
        bloc.Enregistre();
        EXPECT_FALSE(bloc.Modifie());
    }
}

TEST_F(Notes, SansChangementLeFichierNEstPasTouche)
{
    dossier.Ecrit("Budget.bnt", "a\r\nb");
    bloc.Charge(dossier.Base());
    // Whatever lies there now stays: the save does not write.
    dossier.Ecrit("Budget.bnt", "autre");
    bloc.Sauve(dossier.Base());
    EXPECT_EQ(dossier.Lit("Budget.bnt"), "autre");
}

TEST_F(Notes, DesNotesVideesFontUnFichierVide)
{
    dossier.Ecrit("Budget.bnt", "a\r\n");
    bloc.Charge(dossier.Base());
    texte.lignes.clear();
    texte.modifie = true;
    bloc.Sauve(dossier.Base());
    EXPECT_TRUE(std::filesystem::exists(dossier / "Budget.bnt"));
    EXPECT_EQ(dossier.Lit("Budget.bnt"), "");
}

TEST_F(Notes, UnFichierDUneLigneVideLaGardeQuandLeTexteResteVide)
{
    const std::pair<std::string, std::string> cas[] = {
        {"\r\n", "\r\n"},
        {"\n", "\r\n"},
        {"", ""},
        {"\r\n\r\n", ""},
    };
    for (const auto& [fichier, sauve] : cas) {
        SCOPED_TRACE(fichier);
        dossier.Ecrit("Budget.bnt", fichier);
        bloc.Charge(dossier.Base());
        // An edit undone by hand: the field holds no text, as it held after the load.
        texte.lignes.clear();
        texte.modifie = true;
        bloc.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bnt"), sauve);
    }
}

TEST_F(Notes, FichierIlisibleNotesEnLectureSeule)
{
    std::filesystem::create_directory(dossier / "Budget.bnt");
    try {
        bloc.Charge(dossier.Base());
        FAIL() << "no error";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(std::string(e.what()), "Ne peut ouvrir le fichier " + (dossier / "Budget.bnt").string());
    }
    EXPECT_FALSE(texte.saisie);
    // Even a change that slipped in is never written over the file that could not be read.
    texte.Tape("x");
    EXPECT_FALSE(bloc.Modifie());
    EXPECT_NO_THROW(bloc.Sauve(dossier.Base()));
    EXPECT_TRUE(std::filesystem::is_directory(dossier / "Budget.bnt"));
}

TEST_F(Notes, EchecDEcritureLesNotesRestentModifiees)
{
    bloc.Charge(dossier.Base());
    texte.Tape("x");
    const std::string base = (dossier / "absent" / "Budget.bgt").string();
    try {
        bloc.Sauve(base);
        FAIL() << "no error";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(std::string(e.what()), "Ne peut cr\xE9"
                                         "er le fichier " +
                                             FichierNotes(base) + " : fichier ou dossier introuvable");
    }
    EXPECT_TRUE(bloc.Modifie());
    EXPECT_EQ(texte.lignes, ListeLignes{"x"});
}
