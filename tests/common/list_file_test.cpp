#include "common/errors.h"
#include "common/list_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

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
        EXPECT_EQ(e.what(),
                  "Ne peut ouvrir le fichier " + Chemin("absent.txt") + " : fichier ou dossier introuvable");
    }
    // A folder where the file should be: the rename fails, nothing is left behind.
    fs::create_directories(dossier / "d.txt/x");
    try {
        SauveListe(Chemin("d.txt"), {"ligne"});
        ADD_FAILURE();
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.what(), "Ne peut cr\xE9"
                            "er le fichier " +
                                Chemin("d.txt") + " : un dossier porte ce nom");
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
                                Chemin("l.txt") +
                                " : permission refus\xE9"
                                "e");
    }
    EXPECT_EQ(dossier.Lit("l.txt"), "garde\r\n");
    EXPECT_EQ(fs::status(dossier / "l.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

// A file above what any household's data could reach is refused before it is read: its size is
// in the message, and no memory is taken for it. The ledger's bound still takes a ledger of
// decades (3 million lines are some 100 MB).
TEST_F(ListeFichier, FileAboveItsKindsBoundIsRefused)
{
    constexpr std::uintmax_t Mo = 1024 * 1024;
    const struct
    {
        const char* nom;
        std::uintmax_t taille;
        bool lu;
    } cas[] = {
        {"Budget.bnt", 2048 * Mo, false}, {"Budget.cpt", 2 * Mo, false},  {"Budget.vrt", 100 * Mo, false},
        {"Budget.bgt", 4096 * Mo, false}, {"Budget.bgt", 200 * Mo, true}, {"Budget.pst", Mo / 2, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + " " + std::to_string(c.taille / Mo));
        dossier.Ecrit(c.nom, "");
        fs::resize_file(dossier / c.nom, c.taille); // sparse: takes no disk
        if (c.lu) {
            EXPECT_EQ(ChargeOctets(Chemin(c.nom)).taille, c.taille);
            continue;
        }
        try {
            ChargeOctets(Chemin(c.nom));
            ADD_FAILURE() << "read";
        } catch (const ErreurFichier& e) {
            EXPECT_EQ(e.Fichier(), Chemin(c.nom));
            EXPECT_NE(std::string(e.what()).find(" Mo : il est ab\xEEm\xE9"), std::string::npos) << e.what();
        }
        fs::remove(dossier / c.nom);
    }
}

// A link is followed only when it is the user's own, and for root only in root's folder: run as
// root in another user's folder (shared or not), that user's link to a private file is neither
// read nor followed by a save, nor is root's own link there.
TEST_F(ListeFichier, OnlyTheUsersOwnLinkIsFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users needs root";
    const uid_t utilisateur = 4242, autre = 4343;
    fs::create_directories(dossier / "prive");
    dossier.Ecrit("prive/secret.txt", "secret\r\n");
    const struct
    {
        uid_t dossier;
        mode_t mode;
        uid_t lien;
        bool suivi;
    } cas[] = {
        {utilisateur, 01777, autre, false},       // planted in a shared folder
        {utilisateur, 01777, utilisateur, false}, // the folder owner's, not ours
        {utilisateur, 0755, utilisateur, false},  // an ordinary folder of another user
        {utilisateur, 0755, 0, false},            // root's own link in that user's folder
        {0, 0755, utilisateur, false},            // another user's link in root's folder
        {0, 0755, 0, true},                       // root's own, in root's folder
        {0, 01777, 0, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << c.dossier << " " << std::oct << c.mode << " " << std::dec << c.lien);
        const fs::path ici = dossier / "ici";
        fs::remove_all(ici);
        fs::create_directories(ici);
        ASSERT_EQ(::chown(ici.c_str(), c.dossier, c.dossier), 0);
        ASSERT_EQ(::chmod(ici.c_str(), c.mode), 0);
        const fs::path lien = ici / "Budget.bgt";
        fs::create_symlink(dossier / "prive/secret.txt", lien);
        ASSERT_EQ(::lchown(lien.c_str(), c.lien, c.lien), 0);
        if (c.suivi) {
            EXPECT_NO_THROW(ChargeOctets(lien.string()));
            EXPECT_EQ(CibleSauvegarde(lien.string()), (dossier / "prive/secret.txt").string());
            continue;
        }
        EXPECT_THROW(ChargeOctets(lien.string()), ErreurFichier);
        EXPECT_THROW(SauveListe(lien.string(), {"perdu"}), ErreurFichier);
        EXPECT_EQ(dossier.Lit("prive/secret.txt"), "secret\r\n");
        // Reached through a link of the user's own, the foreign one is refused all the same.
        fs::remove(dossier / "Budget.bgt");
        fs::create_symlink(lien, dossier / "Budget.bgt");
        EXPECT_THROW(ChargeOctets(Chemin("Budget.bgt")), ErreurFichier);
        EXPECT_THROW(SauveListe(Chemin("Budget.bgt"), {"perdu"}), ErreurFichier);
        EXPECT_EQ(dossier.Lit("prive/secret.txt"), "secret\r\n");
    }
}
