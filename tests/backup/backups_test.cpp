#include "backup/backups.h"

#include "common/errors.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::vector<std::string> Permis = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                                         "Budget.bgt", "Budget.prv", "Budget.bnt", "Budget.imp"};

Instant Le(int a, int m, int j, int h = 12, int mi = 0, int s = 0)
{
    return {{a, m, j}, {h, mi, s}};
}

// A ledger row of six cells, as the store keeps them.
std::string Rangee(const std::string& date, int rang)
{
    char r[4];
    std::snprintf(r, sizeof r, "%03d", rang);
    const std::string cle = "1A3" + date.substr(6, 4) + date.substr(3, 2) + r;
    return cle + "0" + date + "\r\n" + cle + "1Loyer\r\n" + cle + "2juin\r\n" + cle + "3        450,00\r\n" +
           cle + "4\r\n" + cle + "5\r\n";
}

TEST(Sauvegardes, UnJeuRevientOctetPourOctet)
{
    const std::vector<FichierGarde> jeu = {
        {"Budget.cpt", "Banque\xA0\xA0\xA0\r\n"},
        {"Budget.bgt", Rangee("03/06/2025", 1) + Rangee("28/02/2026", 2) + Rangee("15/01/2026", 3)},
        {"Budget.bnt", std::string("\0\r\n\xFF", 4)},
        {"Budget.prv", ""},
    };
    const std::string octets = Archive(Le(2026, 12, 24, 21, 35, 12), jeu);
    InfoSauvegarde info;
    ASSERT_TRUE(LitEnTete(octets, info));
    EXPECT_EQ(Secondes(info.instant), Secondes(Le(2026, 12, 24, 21, 35, 12)));
    EXPECT_EQ(info.ecritures, 3u);
    EXPECT_EQ(info.derniere, "28/02/2026");

    const auto lu = Desarchive(octets, "x", Permis);
    ASSERT_EQ(lu.size(), jeu.size());
    for (std::size_t i = 0; i < jeu.size(); ++i) {
        EXPECT_EQ(lu[i].nom, jeu[i].nom);
        EXPECT_EQ(lu[i].contenu, jeu[i].contenu);
    }
}

// The text with its CR LF line ends replaced by `fin`.
std::string AvecFins(const std::string& texte, const std::string& fin)
{
    std::string r;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte.compare(i, 2, "\r\n") == 0) {
            r += fin;
            ++i;
        } else {
            r += texte[i];
        }
    }
    return r;
}

TEST(Sauvegardes, LeCompteEnMorceauxEstCeluiDuTout)
{
    // A long note line and a last entry without a line end, the latest date of all.
    const std::string ledger = Rangee("03/06/2025", 1) + "1A32026020021" + std::string(200, 'x') + "\r\n" +
                               Rangee("28/02/2026", 2) + Rangee("15/01/2026", 3) + "1A32026030010" +
                               "01/03/2026";
    for (const std::string fin : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(fin == "\r\n" ? "CR LF" : fin == "\n" ? "LF" : "CR");
        const std::string texte = AvecFins(ledger, fin);
        const auto compte = [&](std::size_t coupe, std::size_t pas) {
            CompteurEcritures c;
            c.Ajoute(texte.substr(0, coupe));
            for (std::size_t i = coupe; i < texte.size(); i += pas)
                c.Ajoute(texte.substr(i, pas));
            c.Termine();
            return std::make_pair(c.ecritures, c.derniere);
        };
        const auto attendu = std::make_pair(std::uint64_t{4}, std::string("01/03/2026"));
        // Cut in two anywhere, a CR LF between the pieces among them, and into pieces of a few bytes.
        for (std::size_t coupe = 0; coupe <= texte.size(); ++coupe)
            ASSERT_EQ(compte(coupe, texte.size()), attendu) << "coupé à " << coupe;
        for (std::size_t pas = 1; pas <= 24; ++pas)
            ASSERT_EQ(compte(0, pas), attendu) << "morceaux de " << pas;
        std::uint64_t ecritures = 0;
        std::string derniere;
        CompteEcritures(texte, ecritures, derniere);
        EXPECT_EQ(std::make_pair(ecritures, derniere), attendu);
    }
}

TEST(Sauvegardes, UneArchiveDouteuseEstRefusee)
{
    const std::string bonne = Archive(Le(2026, 1, 1), {{"Budget.cpt", "abc"}});
    struct Cas
    {
        const char* quoi;
        std::string octets;
        std::vector<std::string> permis;
    };
    std::string tronquee = bonne.substr(0, bonne.size() - 3);
    std::string abimee = bonne;
    abimee[abimee.size() - 6] ^= 0x55;
    const Cas cas[] = {
        {"vide", "", Permis},
        {"pas une sauvegarde", "bonjour\n\n", Permis},
        {"tronquée", tronquee, Permis},
        {"abîmée", abimee, Permis},
        {"un nom hors du jeu", Archive(Le(2026, 1, 1), {{"../../etc/passwd", "x"}}), Permis},
        {"un chemin", Archive(Le(2026, 1, 1), {{"/tmp/Budget.cpt", "x"}}), Permis},
        {"un nom deux fois", Archive(Le(2026, 1, 1), {{"Budget.cpt", "a"}, {"Budget.cpt", "b"}}), Permis},
        {"un nom non permis", bonne, {"Budget.bgt"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_THROW(Desarchive(c.octets, "sauvegardes/x.vbk", c.permis), ErreurFichier);
    }
}

TEST(Sauvegardes, EcritListeEtRelitDansLeDossier)
{
    DossierTemporaire d;
    d.Ecrit("Budget.cpt", "Banque\r\n");
    d.Ecrit("Budget.bgt", Rangee("01/12/2026", 1));
    d.Ecrit("Budget.bgt.backup", "le fichier de l'utilisateur");
    Sauvegardes s((d / "").string());
    const std::string premiere = s.EcritDepuisDisque(Le(2026, 12, 24, 9, 0, 0), Permis);
    const std::string seconde = s.EcritDepuisDisque(Le(2026, 12, 24, 9, 0, 0), {"Budget.cpt"});
    EXPECT_EQ(premiere, "Budget-20261224-090000.vbk");
    EXPECT_EQ(seconde, "Budget-20261224-090000-2.vbk");
    // Files of another shape in the folder are neither listed nor removed.
    d.Ecrit("sauvegardes/notes.txt", "x");
    d.Ecrit("sauvegardes/Budget-2026.vbk", "x");

    const auto liste = s.Liste();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].fichier, seconde);
    EXPECT_EQ(liste[1].fichier, premiere);
    EXPECT_EQ(liste[1].ecritures, 1u);
    EXPECT_EQ(liste[1].derniere, "01/12/2026");
    EXPECT_EQ(liste[1].taille, std::filesystem::file_size(d / ("sauvegardes/" + premiere)));

    const auto jeu = s.Lit(premiere, Permis);
    ASSERT_EQ(jeu.size(), 2u);
    EXPECT_EQ(jeu[0].contenu, "Banque\r\n");
    EXPECT_EQ(jeu[1].nom, "Budget.bgt");
    EXPECT_THROW(s.Lit("../Budget.cpt", Permis), ErreurFichier);
    EXPECT_THROW(s.Lit("notes.txt", Permis), ErreurFichier);
    EXPECT_TRUE(std::filesystem::exists(d / "sauvegardes/notes.txt"));
    // No temporary is left behind.
    for (const auto& e : std::filesystem::directory_iterator(d / "sauvegardes"))
        EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
}

TEST(Sauvegardes, UnLedgerDePlusieursMorceauxRevientDuDisqueOctetPourOctet)
{
    // A few megabytes: read from the file in several pieces, lines cut between them.
    std::string ledger;
    for (int i = 0; ledger.size() < (std::size_t{3} << 20); ++i)
        ledger += Rangee((i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + "/0" +
                             std::to_string(i % 9 + 1) + "/" + std::to_string(1990 + i % 37),
                         i % 999);
    DossierTemporaire d;
    d.Ecrit("Budget.bgt", ledger);
    d.Ecrit("Budget.cpt", "Banque\r\n");
    Sauvegardes s((d / "").string());
    const std::string nom = s.EcritDepuisDisque(Le(2026, 12, 24), Permis);
    const auto liste = s.Liste();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].ecritures, ledger.size() / Rangee("01/01/2000", 1).size());
    EXPECT_EQ(liste[0].derniere, "28/09/2026");
    const auto jeu = s.Lit(nom, Permis);
    ASSERT_EQ(jeu.size(), 2u);
    EXPECT_EQ(jeu[0].contenu, "Banque\r\n");
    EXPECT_EQ(jeu[1].nom, "Budget.bgt");
    EXPECT_TRUE(jeu[1].contenu == ledger);
}

TEST(Sauvegardes, UnDossierImpossibleArreteLaSauvegardeSansRienLaisser)
{
    DossierTemporaire d;
    d.Ecrit("Budget.cpt", "Banque\r\n");
    d.Ecrit("sauvegardes", "un fichier de l'utilisateur à sa place");
    Sauvegardes s((d / "").string());
    try {
        s.EcritDepuisDisque(Le(2026, 12, 24), Permis);
        FAIL() << "la sauvegarde aurait dû échouer";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(std::string(e.what()), "Ne peut cr\xE9"
                                         "er le fichier sauvegardes/Budget-20261224-120000.vbk");
    }
    EXPECT_EQ(d.Lit("sauvegardes"), "un fichier de l'utilisateur à sa place");
    EXPECT_TRUE(s.Liste().empty());

    // A link in the folder's place is not followed.
    std::filesystem::remove(d / "sauvegardes");
    DossierTemporaire ailleurs;
    std::filesystem::create_directory_symlink(ailleurs / "", d / "sauvegardes");
    EXPECT_THROW(s.EcritDepuisDisque(Le(2026, 12, 24), Permis), ErreurFichier);
    EXPECT_TRUE(std::filesystem::is_empty(ailleurs / ""));
}

std::vector<InfoSauvegarde> Liste(const std::vector<Instant>& instants, std::uint64_t taille = 1)
{
    std::vector<InfoSauvegarde> l;
    for (const auto& i : instants) {
        InfoSauvegarde s;
        s.instant = i;
        s.taille = taille;
        l.push_back(s);
    }
    return l;
}

TEST(Sauvegardes, LeCalendrierGardeCeQuIlDit)
{
    const Instant maintenant = Le(2026, 12, 24, 12);
    struct Cas
    {
        const char* quoi;
        std::vector<Instant> liste;
        std::vector<bool> garde;
    };
    const Cas cas[] = {
        {"tout des 7 derniers jours",
         {Le(2026, 12, 24, 11), Le(2026, 12, 24, 10), Le(2026, 12, 18)},
         {1, 1, 1}},
        {"une par semaine ensuite (la plus récente)",
         {Le(2026, 12, 10, 18), Le(2026, 12, 10, 9), Le(2026, 12, 9), Le(2026, 12, 1)},
         {1, 0, 0, 1}},
        {"une par mois au-delà de 2 mois", {Le(2026, 9, 20), Le(2026, 9, 5), Le(2026, 8, 30)}, {1, 0, 1}},
        {"rien au-delà de 2 ans, sauf la plus récente", {Le(2024, 11, 1), Le(2023, 1, 1)}, {1, 0}},
        {"une horloge remise en arrière", {Le(2027, 3, 1), Le(2026, 12, 20)}, {1, 1}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(AGarder(Liste(c.liste), maintenant, 1000), c.garde);
    }
}

TEST(Sauvegardes, LaPlaceEstBorneeSaufPourLaPlusRecente)
{
    const Instant maintenant = Le(2026, 12, 24, 12);
    const auto liste =
        Liste({Le(2026, 12, 24, 9), Le(2026, 12, 23), Le(2026, 12, 22), Le(2026, 12, 21)}, 100);
    EXPECT_EQ(AGarder(liste, maintenant, 250), (std::vector<bool>{1, 1, 0, 0}));
    EXPECT_EQ(AGarder(liste, maintenant, 10), (std::vector<bool>{1, 0, 0, 0}));
}

TEST(Sauvegardes, ElagueNOteQueCeQueLeCalendrierLaisse)
{
    DossierTemporaire d;
    d.Ecrit("Budget.cpt", "Banque\r\n");
    Sauvegardes s((d / "").string());
    for (const Instant& i : {Le(2026, 12, 24, 9), Le(2026, 12, 10, 18), Le(2026, 12, 10, 9), Le(2020, 1, 1)})
        s.EcritDepuisDisque(i, Permis);
    d.Ecrit("sauvegardes/Budget-20200101-120000.vbk.copie", "à l'utilisateur");
    const auto otees = s.Elague(Le(2026, 12, 24, 12));
    EXPECT_EQ(otees, (std::vector<std::string>{"Budget-20261210-090000.vbk", "Budget-20200101-120000.vbk"}));
    EXPECT_EQ(s.Liste().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(d / "sauvegardes/Budget-20200101-120000.vbk.copie"));
}

TEST(Sauvegardes, EnParalleleLErreurRevientALAttente)
{
    DossierTemporaire d;
    d.Ecrit("Budget.bgt", Rangee("01/12/2026", 1));
    Sauvegardes s((d / "").string());
    SauvegardeParallele bonne(s, Le(2026, 12, 24), Permis);
    EXPECT_EQ(bonne.Attend(), "Budget-20261224-120000.vbk");

    d.Ecrit("autre", "");
    Sauvegardes impossible((d / "autre").string());
    SauvegardeParallele mauvaise(impossible, Le(2026, 12, 24), Permis);
    EXPECT_THROW(mauvaise.Attend(), ErreurFichier);
}

} // namespace
