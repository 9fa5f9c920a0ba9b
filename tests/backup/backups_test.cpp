#include "backup/backups.h"

#include "common/errors.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
        {"des octets après la trame", bonne + "x", Permis},
        {"deux trames", bonne + bonne.substr(512), Permis},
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
    struct stat st;
    ASSERT_EQ(::stat((d / ("sauvegardes/" + premiere)).c_str(), &st), 0);
    EXPECT_EQ(liste[1].taille, static_cast<std::uint64_t>(st.st_blocks) * 512);
    // What tells apart two backups of one second: their rank, their files.
    EXPECT_EQ(liste[0].rang, 2);
    EXPECT_EQ(liste[1].rang, 1);
    EXPECT_EQ(liste[0].nombre, 1u);
    EXPECT_EQ(liste[0].noms, (std::vector<std::string>{"Budget.cpt"}));
    EXPECT_EQ(liste[1].nombre, 2u);
    EXPECT_EQ(liste[1].noms, (std::vector<std::string>{"Budget.cpt", "Budget.bgt"}));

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

// The peak of the process's resident memory since the last call, in bytes; 0 when the system
// cannot say.
std::uint64_t PicDepuisDernierAppel()
{
    std::uint64_t pic = 0;
    {
        std::ifstream f("/proc/self/status");
        std::string ligne;
        while (std::getline(f, ligne))
            if (ligne.starts_with("VmHWM:"))
                pic = std::stoull(ligne.substr(6)) * 1024;
    }
    std::ofstream("/proc/self/clear_refs") << "5";
    return pic;
}

std::uint64_t MemoireActuelle()
{
    std::ifstream f("/proc/self/status");
    std::string ligne;
    while (std::getline(f, ligne))
        if (ligne.starts_with("VmRSS:"))
            return std::stoull(ligne.substr(6)) * 1024;
    return 0;
}

std::vector<std::string> Noms(const Sauvegardes& s)
{
    std::vector<std::string> r;
    for (const auto& i : s.Liste())
        r.push_back(i.fichier);
    return r;
}

TEST(Sauvegardes, UnDossierImpossibleArreteLaSauvegardeEtDitPourquoi)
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
                                         "er le fichier sauvegardes/Budget-20261224-120000.vbk : un fichier "
                                         "porte le nom d'un dossier");
        EXPECT_EQ(e.Erreur(), ENOTDIR);
    }
    EXPECT_EQ(d.Lit("sauvegardes"), "un fichier de l'utilisateur à sa place");
    EXPECT_TRUE(s.Liste().empty());
}

TEST(Sauvegardes, UneEcritureRefuseeDitLaRaisonDuSysteme)
{
    // A file size limit makes write() fail as a full disk would, with its own reason.
    DossierTemporaire d;
    std::string hasard(256 << 10, '\0');
    std::uint32_t x = 12345;
    for (char& c : hasard) {
        x = x * 1103515245 + 12345;
        c = static_cast<char>(x >> 24);
    }
    d.Ecrit("Budget.bnt", hasard);
    Sauvegardes s((d / "").string());
    std::filesystem::create_directory(d / "sauvegardes");
    const auto ancien = std::signal(SIGXFSZ, SIG_IGN);
    rlimit avant{};
    ::getrlimit(RLIMIT_FSIZE, &avant);
    rlimit petit = avant;
    petit.rlim_cur = 64 << 10;
    ::setrlimit(RLIMIT_FSIZE, &petit);
    std::string message;
    int erreur = 0;
    try {
        s.EcritDepuisDisque(Le(2026, 12, 24), Permis);
    } catch (const ErreurFichier& e) {
        message = e.what();
        erreur = e.Erreur();
    }
    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, ancien);
    EXPECT_EQ(erreur, EFBIG);
    EXPECT_EQ(message, "Ne peut cr\xE9"
                       "er le fichier sauvegardes/Budget-20261224-120000.vbk : fichier trop grand");
    EXPECT_TRUE(std::filesystem::is_empty(d / "sauvegardes")) << "rien ne reste";
    EXPECT_TRUE(d.Lit("Budget.bnt") == hasard);
}

TEST(Sauvegardes, LeDossierEnLienSuitLaRegleDesFichiersDeDonnees)
{
    DossierTemporaire d, ailleurs;
    d.Ecrit("Budget.cpt", "Banque\r\n");
    Sauvegardes s((d / "").string());
    std::filesystem::create_directory_symlink(ailleurs / "", d / "sauvegardes");

    // The user's own link is followed for writing, listing and reading alike.
    const std::string nom = s.EcritDepuisDisque(Le(2026, 12, 24), Permis);
    EXPECT_TRUE(std::filesystem::is_regular_file(ailleurs / nom));
    EXPECT_EQ(Noms(s), std::vector<std::string>{nom});
    const auto jeu = s.Lit(nom, Permis);
    ASSERT_EQ(jeu.size(), 1u);
    EXPECT_EQ(jeu[0].contenu, "Banque\r\n");
    EXPECT_NO_THROW(s.Verifie());

    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    // Another user's link: nothing written, listed, read or removed through it, and the
    // message says why.
    ASSERT_EQ(::lchown((d / "sauvegardes").c_str(), 4242, 4242), 0);
    const std::string pourquoi = "Le dossier sauvegardes est un lien pos\xE9 par un autre utilisateur : les "
                                 "sauvegardes n'y sont ni \xE9"
                                 "crites ni lues";
    const auto message = [](const auto& f) {
        try {
            f();
        } catch (const ErreurFichier& e) {
            return std::string(e.what());
        }
        return std::string("aucune erreur");
    };
    const std::string avant = d.Lit("sauvegardes/" + nom);
    EXPECT_EQ(message([&] { s.EcritDepuisDisque(Le(2026, 12, 25), Permis); }), pourquoi);
    EXPECT_EQ(message([&] { s.Lit(nom, Permis); }), pourquoi);
    EXPECT_EQ(message([&] { s.Verifie(); }), pourquoi);
    EXPECT_TRUE(s.Liste().empty());
    d.Ecrit("sauvegardes/.sauvegarde-en-cours-abcdef", "");
    EXPECT_TRUE(s.Elague(Le(2032, 1, 1)).empty());
    std::vector<std::string> la;
    for (const auto& e : std::filesystem::directory_iterator(ailleurs / ""))
        la.push_back(e.path().filename().string());
    std::sort(la.begin(), la.end());
    EXPECT_EQ(la, (std::vector<std::string>{".sauvegarde-en-cours-abcdef", nom}));
    EXPECT_TRUE(ailleurs.Lit(nom) == avant);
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

// Ten backups of the last hours before `avant`, which are kept whatever happens: the cases below
// are about the ones after them.
std::vector<Instant> DixRecentes(std::vector<Instant> apres)
{
    std::vector<Instant> r;
    for (int h = 1; h <= 10; ++h)
        r.push_back(Le(2026, 12, 24, 11, 59 - h));
    r.insert(r.end(), apres.begin(), apres.end());
    return r;
}

std::vector<bool> DixVrais(std::vector<bool> apres)
{
    std::vector<bool> r(10, true);
    r.insert(r.end(), apres.begin(), apres.end());
    return r;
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
         {Le(2026, 12, 20, 11), Le(2026, 12, 20, 10), Le(2026, 12, 18)},
         {1, 1, 1}},
        {"une par semaine ensuite (la plus récente)",
         {Le(2026, 12, 10, 18), Le(2026, 12, 10, 9), Le(2026, 12, 9), Le(2026, 12, 1)},
         {1, 0, 0, 1}},
        {"une par mois au-delà de 2 mois", {Le(2026, 9, 20), Le(2026, 9, 5), Le(2026, 8, 30)}, {1, 0, 1}},
        {"rien au-delà de 2 ans", {Le(2025, 1, 10), Le(2024, 11, 1), Le(2023, 1, 1)}, {1, 0, 0}},
        {"une horloge remise en arrière d'un jour au plus: récente",
         {Le(2026, 12, 25, 11), Le(2026, 12, 19)},
         {1, 1}},
        {"datée plus d'un jour après maintenant: gardée",
         {Le(2027, 3, 1), Le(2099, 1, 1), Le(2020, 1, 1)},
         {1, 1, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        auto liste = Liste(DixRecentes(c.liste));
        EXPECT_EQ(AGarder(liste, maintenant, 1000), DixVrais(c.garde));
        // In any order.
        std::reverse(liste.begin(), liste.end());
        auto garde = DixVrais(c.garde);
        std::reverse(garde.begin(), garde.end());
        EXPECT_EQ(AGarder(liste, maintenant, 1000), garde);
    }
}

TEST(Sauvegardes, LesDixPlusRecentesRestentQuelsQueSoientLeursDatesEtTailles)
{
    // The last save a few days ago, the ten before it years old and in one month: the schedule
    // alone would keep one of them, the size bound none.
    std::vector<Instant> instants = {Le(2026, 12, 20)};
    for (int j = 20; j > 9; --j)
        instants.push_back(Le(2020, 6, j));
    const auto liste = Liste(instants, 1000);
    EXPECT_EQ(AGarder(liste, Le(2026, 12, 24), 0), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
}

TEST(Sauvegardes, LaPlaceEstBorneeAuDelaDesDixPlusRecentes)
{
    const Instant maintenant = Le(2026, 12, 24, 12);
    std::vector<Instant> instants;
    for (int h = 11; h >= 0; --h)
        instants.push_back(Le(2026, 12, 24, h));
    const auto liste = Liste(instants, 100);
    const std::vector<bool> tout(12, true);
    EXPECT_EQ(AGarder(liste, maintenant, 1200), tout);
    auto sansLaPlusVieille = tout;
    sansLaPlusVieille[11] = false;
    EXPECT_EQ(AGarder(liste, maintenant, 1100), sansLaPlusVieille);
    auto dix = sansLaPlusVieille;
    dix[10] = false;
    EXPECT_EQ(AGarder(liste, maintenant, 10), dix);
}

TEST(Sauvegardes, UneSauvegardeDuFuturNeCompteEtNOteRien)
{
    const Instant maintenant = Le(2026, 12, 24, 12);
    std::vector<Instant> instants = {Le(2099, 1, 1)};
    for (int h = 11; h >= 0; --h)
        instants.push_back(Le(2026, 12, 24, h));
    auto liste = Liste(instants, 100);
    liste[0].taille = std::uint64_t{1} << 40;
    // Its size does not count, and it is not the newest of the ten.
    EXPECT_EQ(AGarder(liste, maintenant, 1200), std::vector<bool>(13, true));
    std::vector<bool> dix(13, true);
    dix[11] = dix[12] = false;
    EXPECT_EQ(AGarder(liste, maintenant, 0), dix);
}

TEST(Sauvegardes, UneHorlogeLoinApresLaDerniereSauvegardeNElagueRien)
{
    // Two backups a month in 2026, the last on 20/12.
    std::vector<Instant> instants;
    for (int m = 12; m >= 1; --m) {
        instants.push_back(Le(2026, m, 20));
        instants.push_back(Le(2026, m, 5));
    }
    const auto liste = Liste(instants);
    // By the schedule: the ten newest, then one a month: the 5th of each month up to July goes.
    std::vector<bool> calendrier(24, true);
    for (std::size_t i = 11; i < 24; i += 2)
        calendrier[i] = false;
    struct Cas
    {
        const char* quoi;
        Instant maintenant;
        std::vector<bool> garde;
    };
    const Cas cas[] = {
        {"31 jours après: élagage", Le(2027, 1, 20), calendrier},
        {"plus de 31 jours après: rien", Le(2027, 1, 21, 12), std::vector<bool>(24, true)},
        {"4 ans après: rien", Le(2030, 12, 24), std::vector<bool>(24, true)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(AGarder(liste, c.maintenant, 1000), c.garde);
        // The backup just made at the clock's own second is no reason to prune.
        auto avecLaNouvelle = liste;
        avecLaNouvelle.insert(avecLaNouvelle.begin(), Liste({c.maintenant})[0]);
        auto garde = c.garde;
        garde.insert(garde.begin(), true);
        if (c.maintenant.date.annee == 2027 && c.maintenant.date.jour == 20)
            garde[10] = false; // now the eleventh newest, and a second one of its month
        EXPECT_EQ(AGarder(avecLaNouvelle, c.maintenant, 1000), garde);
    }
}

TEST(Sauvegardes, ElagueNOteQueCeQueLeCalendrierLaisse)
{
    DossierTemporaire d;
    d.Ecrit("Budget.cpt", "Banque\r\n");
    Sauvegardes s((d / "").string());
    for (const Instant& i : DixRecentes({Le(2026, 12, 10, 18), Le(2026, 12, 10, 9), Le(2020, 1, 1)}))
        s.EcritDepuisDisque(i, Permis);
    d.Ecrit("sauvegardes/Budget-20200101-120000.vbk.copie", "à l'utilisateur");
    d.Ecrit("sauvegardes/.sauvegarde-en-cours-Ab12cD", "reste d'une sauvegarde coupée");
    d.Ecrit("sauvegardes/.sauvegarde-en-cours-Ab12cD.garde", "à l'utilisateur");
    const auto otees = s.Elague(Le(2026, 12, 24, 12));
    EXPECT_EQ(otees, (std::vector<std::string>{"Budget-20261210-090000.vbk", "Budget-20200101-120000.vbk"}));
    EXPECT_EQ(s.Liste().size(), 11u);
    EXPECT_TRUE(std::filesystem::exists(d / "sauvegardes/Budget-20200101-120000.vbk.copie"));
    EXPECT_FALSE(std::filesystem::exists(d / "sauvegardes/.sauvegarde-en-cours-Ab12cD"));
    EXPECT_TRUE(std::filesystem::exists(d / "sauvegardes/.sauvegarde-en-cours-Ab12cD.garde"));
}

TEST(Sauvegardes, UneSauvegardeDuFuturCreuseDe1GoNeFaitRienOter)
{
    DossierTemporaire d;
    d.Ecrit("Budget.cpt", "Banque\r\n");
    Sauvegardes s((d / "").string());
    for (int mi = 0; mi < 12; ++mi)
        s.EcritDepuisDisque(Le(2026, 12, 24, 9, mi), Permis);
    s.EcritDepuisDisque(Le(2026, 12, 10, 18), Permis);
    s.EcritDepuisDisque(Le(2026, 12, 10, 9), Permis);
    // A valid header, made sparse to 1.1 GB, as `truncate -s 1100M` does.
    const std::string futur = s.EcritDepuisDisque(Le(2099, 1, 1, 0, 0, 0), Permis);
    ASSERT_EQ(futur, "Budget-20990101-000000.vbk");
    std::filesystem::resize_file(d / ("sauvegardes/" + futur), 1'100'000'000);
    const auto avant = Noms(s);

    // The save of now, then its pruning with the bound of every save.
    const std::string nouvelle = s.EcritDepuisDisque(Le(2026, 12, 24, 12), Permis);
    EXPECT_EQ(s.Elague(Le(2026, 12, 24, 12)), std::vector<std::string>{"Budget-20261210-090000.vbk"});
    auto attendu = avant;
    attendu.insert(attendu.begin() + 1, nouvelle);
    attendu.erase(std::find(attendu.begin(), attendu.end(), "Budget-20261210-090000.vbk"));
    EXPECT_EQ(Noms(s), attendu);
    EXPECT_EQ(std::filesystem::file_size(d / ("sauvegardes/" + futur)), 1'100'000'000u);
    EXPECT_LT(s.Liste().front().taille, std::uint64_t{1} << 20) << "ses blocs, pas sa taille apparente";
}

TEST(Sauvegardes, UneHorlogeAvanceeDe4AnsGardeLHistoire)
{
    DossierTemporaire d;
    d.Ecrit("Budget.cpt", "Banque\r\n");
    Sauvegardes s((d / "").string());
    for (int m = 1; m <= 12; ++m)
        s.EcritDepuisDisque(Le(2026, m, 15), Permis);
    s.EcritDepuisDisque(Le(2025, 12, 15), Permis);
    s.EcritDepuisDisque(Le(2025, 11, 15), Permis);
    const auto histoire = Noms(s);

    // The first save by the clock set forward removes nothing.
    const std::string premiere = s.EcritDepuisDisque(Le(2030, 12, 24, 12), Permis);
    EXPECT_TRUE(s.Elague(Le(2030, 12, 24, 12)).empty());
    auto attendu = histoire;
    attendu.insert(attendu.begin(), premiere);
    EXPECT_EQ(Noms(s), attendu);

    // The next one prunes by that clock, but never below the ten newest.
    const std::string seconde = s.EcritDepuisDisque(Le(2030, 12, 24, 12, 5), Permis);
    EXPECT_EQ(s.Elague(Le(2030, 12, 24, 12, 5)).size(), 6u);
    attendu.insert(attendu.begin(), seconde);
    attendu.resize(10);
    EXPECT_EQ(Noms(s), attendu);
}

// A header of this program and a frame of `contenu`.
std::string AvecEnTete(const std::string& trame)
{
    return Archive(Le(2026, 12, 24), {}).substr(0, 512) + trame;
}

std::string Trame(const std::string& contenu)
{
    std::string t(ZSTD_compressBound(contenu.size()), '\0');
    t.resize(ZSTD_compress(t.data(), t.size(), contenu.data(), contenu.size(), 1));
    return t;
}

// A frame of `tete` then `zeros` zero bytes, compressed a megabyte at a time; with `debut`, only
// the frame's first bytes, which announce its whole content.
std::string TrameDeZeros(const std::string& tete, std::uint64_t zeros, bool debut = false)
{
    ZSTD_CCtx* c = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, 1);
    ZSTD_CCtx_setPledgedSrcSize(c, tete.size() + zeros);
    std::string sortie;
    std::vector<char> tampon(ZSTD_CStreamOutSize());
    const std::string mega(1 << 20, '\0');
    const auto pousse = [&](std::string_view t, ZSTD_EndDirective fin) {
        ZSTD_inBuffer in{t.data(), t.size(), 0};
        for (;;) {
            ZSTD_outBuffer out{tampon.data(), tampon.size(), 0};
            const std::size_t reste = ZSTD_compressStream2(c, &out, &in, fin);
            sortie.append(tampon.data(), out.pos);
            if (fin == ZSTD_e_continue ? in.pos == in.size : reste == 0)
                return;
        }
    };
    pousse(tete, ZSTD_e_continue);
    for (std::uint64_t fait = 0; fait < zeros; fait += mega.size()) {
        pousse(std::string_view(mega).substr(0, std::min<std::uint64_t>(mega.size(), zeros - fait)),
               debut ? ZSTD_e_flush : ZSTD_e_continue);
        if (debut)
            break;
    }
    if (!debut)
        pousse({}, ZSTD_e_end);
    ZSTD_freeCCtx(c);
    return sortie;
}

TEST(Sauvegardes, UneSauvegardeQuiAnnonceTropEstRefuseeSansPrendreLaMemoire)
{
    constexpr std::uint64_t Gio = std::uint64_t{1} << 30;
    const std::string abime = "elle annonce plus d'octets qu'elle n'en contient : elle est tronqu\xE9"
                              "e ou ab\xEEm\xE9"
                              "e";
    struct Cas
    {
        const char* quoi;
        std::string octets;
        std::string raison;
    };
    const Cas cas[] = {
        {"un Budget.cpt de 1 Gio", AvecEnTete(Trame("Budget.cpt\n1073741824\nabc")),
         "elle annonce un fichier Budget.cpt de 1024 Mo, plus que les 1 Mo qu'un tel fichier peut faire"},
        {"un Budget.bgt de 4 Gio", AvecEnTete(Trame("Budget.bgt\n4294967296\nabc")),
         "elle annonce un fichier Budget.bgt de 4096 Mo, plus que les 1024 Mo qu'un tel fichier peut faire"},
        {"un Budget.bgt de 1000 Mo que la trame ne tient pas",
         AvecEnTete(Trame("Budget.bgt\n1048576000\nabc")), abime},
        {"un petit fichier, plus que la trame", AvecEnTete(Trame("Budget.cpt\n10\nabc")), abime},
        // Some 36 KB on disk.
        {"1 Gio de zéros, vraiment dans la trame",
         AvecEnTete(TrameDeZeros("Budget.bgt\n1073741825\n", Gio + 1)),
         "elle annonce un fichier Budget.bgt de 1073741825 octets, plus que les 1073741824 octets qu'un tel "
         "fichier peut faire"},
        {"1000 Mo annoncés par la trame et par le fichier, 1 Mo dedans",
         AvecEnTete(TrameDeZeros("Budget.bgt\n1048576000\n", 1048576000, true)), abime},
        {"4 Gio annoncés par la trame", AvecEnTete(TrameDeZeros("Budget.bgt\n4294967296\n", 4 * Gio, true)),
         "elle annonce 4096 Mo de fichiers, plus que n'en peuvent faire les fichiers de donn\xE9"
         "es"},
    };
    DossierTemporaire d;
    std::filesystem::create_directory(d / "sauvegardes");
    Sauvegardes s((d / "").string());
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_LT(c.octets.size(), 64u << 10);
        d.Ecrit("sauvegardes/Budget-20261224-120000.vbk", c.octets);
        const std::uint64_t avant = MemoireActuelle();
        PicDepuisDernierAppel();
        for (int depuis = 0; depuis < 2; ++depuis) {
            try {
                if (depuis == 0)
                    Desarchive(c.octets, "sauvegardes/Budget-20261224-120000.vbk", Permis);
                else
                    s.Lit("Budget-20261224-120000.vbk", Permis);
                ADD_FAILURE() << "acceptée";
            } catch (const ErreurFichier& e) {
                EXPECT_EQ(std::string(e.what()),
                          "La sauvegarde sauvegardes/Budget-20261224-120000.vbk est refus\xE9"
                          "e : " +
                              c.raison + ".");
                EXPECT_EQ(e.Fichier(), "sauvegardes/Budget-20261224-120000.vbk");
            }
        }
        const std::uint64_t pic = PicDepuisDernierAppel();
        if (pic > 0) {
            // Some room is reserved on the announced size's word, untouched; under ASan its
            // shadow is an eighth of it, written, for each of the two reads.
            EXPECT_LT(pic, avant + (32u << 20)) << "mémoire prise pour une annonce";
        }
    }
}

TEST(Sauvegardes, UneRestaurationTientDansDeuxFoisLePlusGrandFichier)
{
    // A ledger within the room reserved on its announced size, and one beyond, whose room grows
    // as its bytes come.
    for (const std::size_t taille : {std::size_t{48} << 20, std::size_t{80} << 20}) {
        SCOPED_TRACE(taille);
        DossierTemporaire d;
        std::string ledger;
        {
            // A year of rows again and again, each copy with other amounts.
            std::string annee;
            for (int i = 0; i < 999; ++i)
                annee += Rangee((i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + "/0" +
                                    std::to_string(i % 9 + 1) + "/2026",
                                i);
            ledger.reserve(taille + annee.size());
            for (int i = 0; ledger.size() < taille; ++i) {
                const std::size_t debut = ledger.size();
                ledger += annee;
                for (std::size_t k = debut + 60; k < ledger.size(); k += 97)
                    ledger[k] = static_cast<char>('0' + (i + k) % 10);
            }
            ledger.resize(taille);
            d.Ecrit("Budget.bgt", ledger);
        }
        d.Ecrit("Budget.cpt", "Banque\r\n");
        Sauvegardes s((d / "").string());
        const std::string nom = s.EcritDepuisDisque(Le(2026, 12, 24), Permis);
        const std::uint64_t avant = MemoireActuelle();
        PicDepuisDernierAppel();
        std::uint64_t pic = 0;
        {
            const auto jeu = s.Lit(nom, Permis);
            pic = PicDepuisDernierAppel();
            ASSERT_EQ(jeu.size(), 2u);
            EXPECT_EQ(jeu[1].contenu.size(), taille);
            EXPECT_TRUE(jeu[1].contenu == ledger);
        }
        if (pic == 0)
            GTEST_SKIP() << "the system does not give the peak of memory";
        RecordProperty("pic_mo_" + std::to_string(taille >> 20), std::to_string((pic - avant) >> 20));
        EXPECT_LE(pic - avant, 2 * taille) << "pic " << ((pic - avant) >> 20) << " Mo";
    }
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
