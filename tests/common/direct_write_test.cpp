#include "common/direct_write.h"
#include "common/errors.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Bytes that differ from block to block, so that a block written twice or out of place shows.
std::string Contenu(std::size_t taille, unsigned graine)
{
    std::mt19937_64 hasard(graine);
    std::string s(taille + 8, '\0');
    for (std::size_t i = 0; i < taille; i += 8) {
        const std::uint64_t x = hasard();
        std::memcpy(s.data() + i, &x, 8);
    }
    s.resize(taille);
    return s;
}

// Handed over in pieces of uneven lengths, as the ledger hands over its lines.
void Donne(EcritureGroupee& e, const std::string& octets)
{
    std::mt19937 hasard(7);
    std::uniform_int_distribution<std::size_t> longueur(0, 300);
    for (std::size_t fait = 0; fait < octets.size();) {
        const std::size_t n = std::min(longueur(hasard), octets.size() - fait);
        e.Ajoute(octets.data() + fait, n);
        fait += n;
    }
}

// Whether this folder's filesystem takes direct writes at all.
bool DirectPossible(const fs::path& nom)
{
    const int fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_DIRECT, 0600);
    if (fd >= 0)
        ::close(fd);
    fs::remove(nom);
    return fd >= 0;
}

// How many of the file's pages are in the page cache.
std::size_t PagesEnCache(const fs::path& nom)
{
    const int fd = ::open(nom.c_str(), O_RDONLY);
    const auto taille = static_cast<std::size_t>(fs::file_size(nom));
    void* p = ::mmap(nullptr, taille, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED)
        return std::numeric_limits<std::size_t>::max();
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> present((taille + page - 1) / page);
    ::mincore(p, taille, present.data());
    ::munmap(p, taille);
    std::size_t n = 0;
    for (const unsigned char b : present)
        n += b & 1;
    return n;
}

class EcritureDirecteTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        EcritureDirecte::FixeSeuil(EcritureDirecte::SeuilParDefaut);
        EcritureDirecte::SimuleRefus(EcritureDirecte::Refus::Aucun);
        es::PanneAu(0);
    }
    DossierTemporaire dossier;
};

// The ordinary way, straight to the disk, and the fallback when the filesystem refuses the flag
// or the first write.
enum class Chemin { Ordinaire, Direct, RefusDrapeau, RefusEcriture };

EcritureDirecte::Refus RefusDe(Chemin c)
{
    return c == Chemin::RefusDrapeau    ? EcritureDirecte::Refus::Drapeau
           : c == Chemin::RefusEcriture ? EcritureDirecte::Refus::Ecriture
                                        : EcritureDirecte::Refus::Aucun;
}

// Every size around the block and the buffer, through each path: the same bytes and size.
TEST_F(EcritureDirecteTest, MemesOctetsParChaqueChemin)
{
    const bool possible = DirectPossible(dossier / "essai");
    constexpr std::size_t Mo = std::size_t{1} << 20;
    const std::size_t tailles[] = {0, 1, 4095, 4096, 4097, 4 * Mo, 9 * Mo + 12345};
    for (const Chemin chemin :
         {Chemin::Ordinaire, Chemin::Direct, Chemin::RefusDrapeau, Chemin::RefusEcriture})
        for (const std::size_t taille : tailles) {
            SCOPED_TRACE(testing::Message()
                         << "chemin " << static_cast<int>(chemin) << ", " << taille << " bytes");
            EcritureDirecte::FixeSeuil(chemin == Chemin::Ordinaire ? std::numeric_limits<std::size_t>::max()
                                                                   : 0);
            EcritureDirecte::SimuleRefus(RefusDe(chemin));
            const std::string octets = Contenu(taille, static_cast<unsigned>(taille));
            const fs::path nom = dossier / "f";
            const int fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(fd, 0);
            bool direct = false;
            {
                EcritureDirecte e(fd);
                Donne(e, octets);
                ASSERT_TRUE(e.Termine());
                EXPECT_EQ(e.Total(), taille);
                direct = e.Directe();
            }
            ::close(fd);
            // An empty file has nothing to write, so a refused write never shows.
            EXPECT_EQ(direct, possible && (chemin == Chemin::Direct ||
                                           (chemin == Chemin::RefusEcriture && taille == 0)));
            EXPECT_EQ(fs::file_size(nom), taille);
            // Written straight to the disk, the file took no room in the page cache.
            if (direct && taille >= Mo) {
                EXPECT_LE(PagesEnCache(nom), 1u);
            }
            EXPECT_TRUE(ChargeOctets(nom.string()).Vue() == octets) << "the bytes differ";
        }
}

// Two writers at once (the second finds the shared buffer taken) keep their bytes apart.
TEST_F(EcritureDirecteTest, DeuxEcrituresALaFois)
{
    EcritureDirecte::FixeSeuil(0);
    const std::string a = Contenu(5'000'000, 1), b = Contenu(3'000'003, 2);
    const int fa = ::open((dossier / "a").c_str(), O_WRONLY | O_CREAT, 0600);
    const int fb = ::open((dossier / "b").c_str(), O_WRONLY | O_CREAT, 0600);
    {
        EcritureDirecte ea(fa), eb(fb);
        Donne(ea, a);
        Donne(eb, b);
        EXPECT_TRUE(ea.Termine());
        EXPECT_TRUE(eb.Termine());
    }
    ::close(fa);
    ::close(fb);
    EXPECT_TRUE(ChargeOctets((dossier / "a").string()).Vue() == a);
    EXPECT_TRUE(ChargeOctets((dossier / "b").string()).Vue() == b);
}

// Each write, cut, flush and rename of a large save failing in turn: the error is reported and
// the old file stays whole (the new one once only the folder's flush failed); nothing is left.
TEST_F(EcritureDirecteTest, ChaqueEtapeQuiEchoueLaisseLeFichierEntier)
{
    const bool possible = DirectPossible(dossier / "essai");
    const std::string ancien = Contenu(100'000, 3), nouveau = Contenu(9'000'001, 4);
    const auto sauve = [&] {
        SauveGroupe((dossier / "f").string(), [&](EcritureGroupee& e) { Donne(e, nouveau); });
    };
    for (const Chemin chemin : {Chemin::Direct, Chemin::RefusDrapeau, Chemin::RefusEcriture}) {
        SCOPED_TRACE(static_cast<int>(chemin));
        EcritureDirecte::FixeSeuil(0);
        EcritureDirecte::SimuleRefus(RefusDe(chemin));
        // Three writes of the buffer, the cut of the padded block after direct writes, the
        // flush, the rename and the folder's flush.
        es::PanneAu(0);
        sauve();
        const long etapes = es::Appels();
        EXPECT_EQ(etapes, 3 + (chemin == Chemin::Direct && possible ? 1 : 0) + 3);
        for (long n = 1; n <= etapes; ++n) {
            SCOPED_TRACE(n);
            dossier.Ecrit("f", ancien);
            es::PanneAu(n);
            EXPECT_THROW(sauve(), ErreurFichier);
            es::PanneAu(0);
            EXPECT_EQ(std::distance(fs::directory_iterator(dossier / ""), fs::directory_iterator()), 1)
                << "a temporary was left";
            EXPECT_TRUE(ChargeOctets((dossier / "f").string()).Vue() == (n == etapes ? nouveau : ancien));
        }
    }
}

} // namespace
