#include "common/errors.h"
#include "common/list_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

class ListeFichier : public ::testing::Test
{
protected:
    std::string Chemin(const char* nom) const { return (dossier / nom).string(); }
    std::ptrdiff_t NombreDeFichiers() const
    {
        const auto d = dossier / "";
        return std::distance(fs::directory_iterator(d), fs::directory_iterator());
    }

    DossierTemporaire dossier;
};

TEST_F(ListeFichier, AcceptsEveryLineEnd)
{
    const struct
    {
        const char* octets;
        std::vector<std::string> lignes;
    } cas[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\rb\r\n\r", {"a", "b", ""}},
        {"\r", {""}},
        {"abcdefghijklmno\r\nabcdefghijklmnopq\r", {"abcdefghijklmno", "abcdefghijklmnopq"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.octets);
        dossier.Ecrit("l.txt", c.octets);
        EXPECT_EQ(ChargeListe(Chemin("l.txt")), c.lignes);
    }
}

TEST_F(ListeFichier, FindsLineEndsWhereverTheyFallInALongText)
{
    // The reader looks at sixteen bytes at a time: every line end must be found at every place
    // in a block and across two blocks, a CR LF split between them included.
    const char* fins[] = {"\r\n", "\n", "\r"};
    std::mt19937 hasard(7);
    for (int essai = 0; essai < 300; ++essai) {
        std::string octets;
        std::vector<std::string> lignes;
        const int nombre = 1 + static_cast<int>(hasard() % 12);
        bool finCr = false;
        for (int i = 0; i < nombre; ++i) {
            std::string l(hasard() % 40, 'x');
            for (auto& c : l)
                c = static_cast<char>(0x80 + hasard() % 0x80);
            if (l.empty() && finCr)
                l.push_back('y'); // an empty line after a lone CR would read as CR LF
            const std::string fin = i + 1 == nombre && hasard() % 2 ? "" : fins[hasard() % 3];
            if (l.empty() && fin.empty())
                l.push_back('z'); // nothing after the last line end is no line
            octets += l;
            octets += fin;
            lignes.push_back(l);
            finCr = fin == "\r";
        }
        SCOPED_TRACE(essai);
        dossier.Ecrit("l.txt", octets);
        ASSERT_EQ(ChargeListe(Chemin("l.txt")), lignes);
    }
}

TEST_F(ListeFichier, ReadsAFileWhoseSizeIsNotKnownBeforehandWhole)
{
    // The system's own files give no size: the buffer grows while they are read.
    const auto lignes = ChargeListe("/proc/self/status");
    ASSERT_GT(lignes.size(), 10u);
    EXPECT_TRUE(lignes.front().starts_with("Name:"));
    EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(),
                            [](const std::string& l) { return l.starts_with("VmRSS:"); }));
}

TEST_F(ListeFichier, SavesCrLfAfterEveryLineAndKeepsAllBytes)
{
    std::string tous;
    for (int i = 0; i < 256; ++i)
        if (i != '\r' && i != '\n')
            tous += static_cast<char>(i);
    SauveListe(Chemin("l.txt"), {tous, "", " "});
    EXPECT_EQ(dossier.Lit("l.txt"), tous + "\r\n\r\n \r\n");
    EXPECT_EQ(ChargeListe(Chemin("l.txt")), (std::vector<std::string>{tous, "", " "}));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(NombreDeFichiers(), 1);
}

// A file of several write slices: pieces that follow each other in memory, pieces that do
// not, and one larger than a slice, all come out in order.
TEST_F(ListeFichier, GatheredSaveOfALargeFileKeepsEveryByteInOrder)
{
    std::string grand(20u << 20, '\0');
    for (std::size_t i = 0; i < grand.size(); ++i)
        grand[i] = static_cast<char>('a' + i % 23);
    const std::string petit = "petit\r\n";
    SauveGroupe(Chemin("Budget.bgt"), [&](EcritureGroupee& e) {
        e.Ajoute(petit.data(), petit.size());
        e.Ajoute(grand.data(), 3u << 20);
        e.Ajoute(grand.data() + (3u << 20), grand.size() - (3u << 20)); // follows in memory
        for (int i = 0; i < 1000; ++i)
            e.Ajoute(petit.data(), petit.size());
    });
    std::string attendu = petit + grand;
    for (int i = 0; i < 1000; ++i)
        attendu += petit;
    EXPECT_TRUE(dossier.Lit("Budget.bgt") == attendu);
}

TEST_F(ListeFichier, FailuresThrowTheFileErrorsAndKeepTheOldFile)
{
    try {
        ChargeListe(Chemin("absent.txt"));
        ADD_FAILURE();
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.what(), "Ne peut ouvrir le fichier " + Chemin("absent.txt"));
    }
    // A folder where the file should be: the rename fails, nothing is left behind.
    fs::create_directories(dossier / "d.txt/x");
    try {
        SauveListe(Chemin("d.txt"), {"ligne"});
        ADD_FAILURE();
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.what(), "Ne peut cr\xE9"
                            "er le fichier " +
                                Chemin("d.txt"));
    }
    EXPECT_EQ(NombreDeFichiers(), 1);
    EXPECT_FALSE(FichierExiste(Chemin("absent.txt")));
    EXPECT_TRUE(FichierExiste(Chemin("d.txt")));
}

TEST_F(ListeFichier, SavesThroughSymbolicLinksIntoTheTargetsFolder)
{
    // Budget.bgt -> lien2 -> ailleurs/vrai.txt, the last link relative to its own folder.
    fs::create_directories(dossier / "ailleurs");
    dossier.Ecrit("ailleurs/vrai.txt", "ancien\r\n");
    fs::create_symlink("ailleurs/vrai.txt", dossier / "lien2");
    fs::create_symlink(dossier / "lien2", dossier / "Budget.bgt");
    EXPECT_EQ(CibleSauvegarde(Chemin("Budget.bgt")), Chemin("ailleurs/vrai.txt"));

    SauveListe(Chemin("Budget.bgt"), {"nouveau"});
    EXPECT_TRUE(fs::is_symlink(dossier / "Budget.bgt"));
    EXPECT_TRUE(fs::is_symlink(dossier / "lien2"));
    EXPECT_EQ(dossier.Lit("ailleurs/vrai.txt"), "nouveau\r\n");
    EXPECT_EQ(NombreDeFichiers(), 3); // no temporary file left beside the links
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier / "ailleurs"), fs::directory_iterator()), 1);

    // A loop of links is a save error, not a hang.
    fs::create_symlink(dossier / "boucle", dossier / "boucle");
    EXPECT_THROW(SauveListe(Chemin("boucle"), {"x"}), ErreurFichier);
}

TEST_F(ListeFichier, ReadOnlyFileIsNotReplaced)
{
    dossier.Ecrit("l.txt", "garde\r\n");
    fs::permissions(dossier / "l.txt", fs::perms::owner_read | fs::perms::group_read);
    try {
        SauveListe(Chemin("l.txt"), {"perdu"});
        ADD_FAILURE();
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.what(), "Ne peut cr\xE9"
                            "er le fichier " +
                                Chemin("l.txt"));
    }
    EXPECT_EQ(dossier.Lit("l.txt"), "garde\r\n");
    EXPECT_EQ(fs::status(dossier / "l.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}
