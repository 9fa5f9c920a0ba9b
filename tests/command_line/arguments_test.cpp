/*
 * Checks how the command line is read and how the program then enters its data folder. The first
 * part is a table of pure calls, with the environment values passed in as strings, so no real
 * variable has to be changed. The second part works on the disk and moves the current folder of
 * the whole process, which its fixture puts back after each test.
 */
#include "app/arguments.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Action = Arguments::Action;

// One command line with its expected outcome. The folder is compared only when the action is Lance
// and the refused argument only when it is Erreur, so the other rows leave those fields empty.
struct Cas
{
    std::vector<std::string> args;
    std::string xdg;
    std::string home;
    Action action;
    std::string dossier;
    std::string refuse;
};

TEST(LitArguments, TableDesLignesDeCommande)
{
    // The less obvious rows: help wins even after a folder name, a second folder is the one
    // refused, an empty argument is an error, and after "--" the text "--help" is an ordinary
    // folder name.
    const Cas cas[] = {
        {{}, "", "/home/anne", Action::Lance, "", ""},
        {{"Comptes 2026"}, "", "/home/anne", Action::Lance, "Comptes 2026", ""},
        {{"--dossier-personnel"},
         "",
         "/home/anne",
         Action::Lance,
         "/home/anne/.local/share/varnel-budget",
         ""},
        {{"--dossier-personnel"}, "/data", "/home/anne", Action::Lance, "/data/varnel-budget", ""},
        // A relative XDG_DATA_HOME is to be ignored.
        {{"--dossier-personnel"},
         "data",
         "/home/anne",
         Action::Lance,
         "/home/anne/.local/share/varnel-budget",
         ""},
        {{"--dossier-personnel"}, "", "", Action::Erreur, "", "--dossier-personnel"},
        {{"--help"}, "", "", Action::Aide, "", ""},
        {{"dossier", "-h"}, "", "", Action::Aide, "", ""},
        {{"--version"}, "", "", Action::Version, "", ""},
        {{"--inconnue"}, "", "", Action::Erreur, "", "--inconnue"},
        {{"un", "deux"}, "", "", Action::Erreur, "", "deux"},
        {{""}, "", "", Action::Erreur, "", ""},
        {{"--", "--help"}, "", "", Action::Lance, "--help", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Arguments r = LitArguments(c.args, c.xdg, c.home);
        EXPECT_EQ(r.action, c.action);
        if (c.action == Action::Lance) {
            EXPECT_EQ(r.dossier, c.dossier);
        }
        if (c.action == Action::Erreur) {
            EXPECT_EQ(r.refuse, c.refuse);
        }
    }
}

class Dossier : public testing::Test
{
protected:
    void SetUp() override { ancien_ = std::filesystem::current_path(); }
    // Runs before the temporary folder member is destroyed, so the process is no longer inside
    // that folder when it goes away.
    void TearDown() override { std::filesystem::current_path(ancien_); }
    DossierTemporaire tmp;

private:
    std::filesystem::path ancien_;
};

TEST_F(Dossier, CreeLeDossierEtSesParentsPuisYEntre)
{
    const auto cible = tmp / "a/b/donnees";
    ASSERT_TRUE(EntreDansDossier(cible.string()));
    EXPECT_TRUE(std::filesystem::is_directory(cible));
    // The current path may come back with symbolic links resolved, so the target is made canonical
    // before comparing.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(cible));
    // An existing folder is entered as it is.
    ASSERT_TRUE(EntreDansDossier(cible.string()));
}

TEST_F(Dossier, RefuseUnFichierOuUnDossierImpossible)
{
    tmp.Ecrit("fichier", "x");
    const auto avant = std::filesystem::current_path();
    EXPECT_FALSE(EntreDansDossier((tmp / "fichier").string()));
    // A path below a regular file cannot be created, so this covers a failing creation, where the
    // call above has a target that exists but is no folder.
    EXPECT_FALSE(EntreDansDossier((tmp / "fichier/sous").string()));
    EXPECT_EQ(std::filesystem::current_path(), avant);
}

} // namespace
