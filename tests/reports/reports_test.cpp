#include "reports/account_balances.h"
#include "reports/annual_summary.h"
#include "reports/breakdown.h"
#include "reports/report_rows.h"
#include "reports/search.h"

#include "common/errors.h"
#include "common/text.h"
#include "ledger/store.h"
#include "support/ledger_rows.h"
#include "tables/categories.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>

namespace {

const std::string Banque = "Banque", Livret = "Livret";

// Windows-1252: "É" and "é".
const std::string EpargneMaj = "\xC9pargne", EpargneMin = "\xE9pargne";

// The categories as the list holds them: duplicates by case and by accent included.
const std::vector<std::string> Postes = {"Cadeaux", "Divers",   "Eau",      "Loisirs", "Loyer",
                                         "Salaire", EpargneMaj, EpargneMin, "Voyage",  "loyer"};

// One small store: Banque in March 1998 with case variants, an accent, a description equal to
// a category, a bad amount, a residue that cancels out, a pending posting; another month,
// another year, another account; a damaged short line; and the last row cut off.
class Magasin : public ::testing::Test
{
protected:
    // Cells come in column order: date, category, description, spending, income, mark. A shorter
    // list leaves the row without its last cells, which is how cut rows are made.
    void Rangee(const std::string& compte, int annee, int mois, const std::string& rang,
                std::initializer_list<std::string> cellules)
    {
        AjouteRangee(store, compte, annee, mois, rang, cellules);
    }

    void SetUp() override
    {
        Rangee(Banque, 1998, 3, "000", {"02/03/1998", "Loyer", "mars", "     500,00", "", ""});
        Rangee(Banque, 1998, 3, "001", {"05/03/1998", "loyer", "compl\xE9ment", "      20,00", "", ""});
        // The two accented spellings stay apart even in the breakdown, which ignores case for
        // plain letters: 10,00 of spending goes to the first and 5,00 of income to the second.
        Rangee(Banque, 1998, 3, "002", {"06/03/1998", EpargneMaj, "", "      10,00", "", ""});
        Rangee(Banque, 1998, 3, "003", {"07/03/1998", EpargneMin, "", "", "       5,00", ""});
        Rangee(Banque, 1998, 3, "004", {"10/03/1998", "Salaire", "Loyer", "", "    1500,00", "\xD7"});
        Rangee(Banque, 1998, 3, "005", {"12/03/1998", "Loisirs", "cin\xE9ma", "abc", "       7,00", ""});
        Rangee(Banque, 1998, 3, "006", {"13/03/1998", "Loisirs", "", "", "       3,00", ""});
        // Added as doubles, 0.1 + 0.2 - 0.3 leaves about 5.6e-17 instead of zero. The three rows
        // make sure that such a residue shows as an empty cell.
        Rangee(Banque, 1998, 3, "007", {"14/03/1998", "Divers", "", "       0,10", "", ""});
        Rangee(Banque, 1998, 3, "008", {"14/03/1998", "Divers", "", "       0,20", "", ""});
        Rangee(Banque, 1998, 3, "009", {"14/03/1998", "Divers", "", "      -0,30", "", ""});
        Rangee(Banque, 1998, 3, "010", {"25/03/1998", "Eau", "", "      30,00", "", ""});
        Rangee(Banque, 1998, 3, "011", {"28/03/1998", "Cadeaux", "", "       4,00", "       6,00", ""});
        // Damaged: a row cut after its category, then a row missing its first cells, whose
        // spending cell stands where the cut row's would. It belongs to another row: never counted.
        Rangee(Banque, 1998, 3, "013", {"16/03/1998", "Voyage"});
        // Raw lines let row 014 start at column 2. After columns 0 and 1 of row 013 come an empty
        // column 2 and 99,00 in column 3, so counting positions from row 013's date would charge
        // 99,00 to "Voyage".
        store.Ajoute(CleMois(CodeCompte(Banque), 1998, 3) + "0142");
        store.Ajoute(CleMois(CodeCompte(Banque), 1998, 3) + "0143      99,00");
        store.Ajoute(CleMois(CodeCompte(Banque), 1998, 3) + "0"); // damaged: no column
        // The pending posting has five cells and an amount without padding. It counts like the
        // others: 500,00 + 20,00 + 450 = 970,00 for "Loyer" in the March breakdown.
        Rangee(Banque, 1998, 3, "999", {"20/03/1998", "Loyer", "virement", "450", ""});
        Rangee(Banque, 1998, 4, "000", {"01/04/1998", "Loyer", "", "     500,00", "", ""});
        Rangee(Banque, 1999, 3, "000", {"01/03/1999", "Loyer", "", "     600,00", "", ""});
        Rangee(Livret, 1998, 3, "000", {"03/03/1998", "Loyer", "", "      70,00", "", ""});
        // Added after the rest so that the store ends inside a row: reading on for its amounts
        // must stop at the end of the store.
        Rangee(Banque, 1998, 3, "012", {"31/03/1998", "Loyer", "fin"});
    }

    Ecritures store;
};

// The text must not be longer than largeur, as the subtraction is unsigned. "4,00" for a width of
// 20 gets 16 spaces.
std::string Droite(const std::string& texte, std::size_t largeur)
{
    return std::string(largeur - texte.size(), ' ') + texte;
}

// An expected row without its padding. An empty amount stands for an empty cell, the form a zero
// total takes, not for spaces.
struct AttenduPoste
{
    std::string poste, depenses, recettes; // "0.00" texts, or empty
};

// Compares in order, so rows must follow the categories asked for. The widths are parameters
// because the breakdown pads to 20 and 18, the summary to 21 and 21.
void CompareRangees(const std::vector<RangeeRapport>& obtenues, const std::vector<AttenduPoste>& attendues,
                    std::size_t largeurDepenses, std::size_t largeurRecettes)
{
    // Stops this helper before the loop indexes past the shorter list; the calling test goes on to
    // its next case.
    ASSERT_EQ(obtenues.size(), attendues.size());
    for (std::size_t i = 0; i < attendues.size(); ++i) {
        const auto& a = attendues[i];
        SCOPED_TRACE(a.poste);
        EXPECT_EQ(obtenues[i][0], a.poste);
        EXPECT_EQ(obtenues[i][1], a.depenses.empty() ? "" : Droite(a.depenses, largeurDepenses));
        EXPECT_EQ(obtenues[i][2], a.recettes.empty() ? "" : Droite(a.recettes, largeurRecettes));
    }
}

} // namespace

// The breakdown takes one account and one month, and ignores the case of plain letters in category
// names. "Loyer" and "loyer" therefore both show 970,00: the same amounts appear twice when the
// list holds both spellings.
TEST_F(Magasin, RepartitionDUnComptePourUnMois)
{
    struct Cas
    {
        const char* nom;
        std::string compte;
        Periode periode;
        std::vector<AttenduPoste> attendu;
    };
    const Cas cas[] = {
        {"Banque, mars 1998",
         Banque,
         {1998, 3},
         {
             {"Cadeaux", "4,00", "6,00"},
             {"Divers", "", ""}, // 0,10 + 0,20 - 0,30
             {"Eau", "30,00", ""},
             {"Loisirs", "", "3,00"},    // the bad spending text ends its row: 7,00 is not counted
             {"Loyer", "970,00", ""},    // "loyer" and the pending "450" counted; the cut row adds nothing
             {"Salaire", "", "1500,00"}, // a description "Loyer" counts nowhere
             {EpargneMaj, "10,00", ""},
             {EpargneMin, "", "5,00"},
             {"Voyage", "", ""},
             {"loyer", "970,00", ""},
         }},
        {"Banque, avril 1998",
         Banque,
         {1998, 4},
         {{"Cadeaux", "", ""},
          {"Divers", "", ""},
          {"Eau", "", ""},
          {"Loisirs", "", ""},
          {"Loyer", "500,00", ""},
          {"Salaire", "", ""},
          {EpargneMaj, "", ""},
          {EpargneMin, "", ""},
          {"Voyage", "", ""},
          {"loyer", "500,00", ""}}},
        {"Livret, mars 1998",
         Livret,
         {1998, 3},
         {{"Cadeaux", "", ""},
          {"Divers", "", ""},
          {"Eau", "", ""},
          {"Loisirs", "", ""},
          {"Loyer", "70,00", ""},
          {"Salaire", "", ""},
          {EpargneMaj, "", ""},
          {EpargneMin, "", ""},
          {"Voyage", "", ""},
          {"loyer", "70,00", ""}}},
        {"Banque, mars 1999", Banque, {1999, 3}, {{"Loyer", "600,00", ""}}},
        {"compte sans lignes", "Caisse", {1998, 3}, {{"Loyer", "", ""}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<std::string> postes;
        for (const auto& a : c.attendu)
            postes.push_back(a.poste);
        CompareRangees(Repartition(store, postes, c.compte, c.periode), c.attendu, 20, 18);
    }
    EXPECT_TRUE(Repartition(store, {}, Banque, {1998, 3}).empty());
}

TEST_F(Magasin, BilanDeLAnneeSurTousLesComptes)
{
    struct Cas
    {
        int annee;
        std::vector<AttenduPoste> attendu;
    };
    const Cas cas[] = {
        {1998,
         {
             {"Cadeaux", "4,00", "6,00"},
             {"Divers", "", ""},
             {"Eau", "30,00", ""},
             {"Loisirs", "", "3,00"},
             // Banque's March and April, its pending posting and Livret; not "loyer", nor 1999.
             {"Loyer", "1520,00", ""},
             {"Salaire", "", "1500,00"},
             {EpargneMaj, "10,00", ""},
             {EpargneMin, "", "5,00"},
             {"Voyage", "", ""},
             {"loyer", "20,00", ""},
         }},
        {1999, {{"Loyer", "600,00", ""}, {"loyer", "", ""}}},
        {1997, {{"Loyer", "", ""}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.annee);
        std::vector<std::string> postes;
        for (const auto& a : c.attendu)
            postes.push_back(a.poste);
        CompareRangees(Bilan(store, postes, c.annee), c.attendu, 21, 21);
    }
    // A cell other than a category equal to a category's name ("10/03/1998", "Loyer" as a
    // description, a mark) adds nothing; the year's money, no category of the list taking it,
    // goes to "Autres postes".
    CompareRangees(Bilan(store, {"10/03/1998", "\xD7"}, 1998),
                   {{"10/03/1998", "", ""}, {"\xD7", "", ""}, {"Autres postes", "1584,00", "1514,00"}}, 21,
                   21);
}

// A category missing from the list (or a case the list lacks) is not left out: "Autres postes"
// holds its money and the total is the ledger's, whatever the list.
TEST_F(Magasin, BilanAutresPostesEtTotalDuGrandLivre)
{
    const std::vector<std::string> sansLoyer = {"Cadeaux", "Divers",   "Eau",      "Loisirs",
                                                "Salaire", EpargneMaj, EpargneMin, "Voyage"};
    std::vector<std::string> tous = sansLoyer;
    tous.insert(tous.end(), {"Loyer", "loyer"});
    const TotauxPostes totaux = TotauxBilan(store, sansLoyer, 1998);
    const auto rangees = RangeesBilan(totaux, sansLoyer);
    ASSERT_EQ(rangees.size(), sansLoyer.size() + 1);
    // Loyer (Banque's March and April, its pending posting, Livret) and "loyer".
    EXPECT_EQ(rangees.back()[0], "Autres postes");
    EXPECT_EQ(rangees.back()[1], Droite("1540,00", 21));
    EXPECT_EQ(rangees.back()[2], "");
    const auto total = totaux.LigneTotal(21, 21);
    for (const std::vector<std::string>* liste :
         {&sansLoyer, static_cast<const std::vector<std::string>*>(&tous)}) {
        const auto t = TotauxBilan(store, *liste, 1998).LigneTotal(21, 21);
        EXPECT_EQ(t[1], total[1]);
        EXPECT_EQ(t[2], total[2]);
    }
    EXPECT_EQ(total[1], Droite("1584,00", 21));
    // A list that takes every row: no such line.
    EXPECT_EQ(RangeesBilan(TotauxBilan(store, tous, 1998), tous).size(), tous.size());
}

// Days are given as year, month and day digits, a form whose text order is date order. Results
// keep the order of the store, which is why Livret's 03/03 comes after Banque's 20/03.
TEST_F(Magasin, Recherche)
{
    const std::string pad15(15, ' ');
    // The category is followed by 21 spaces, then cut at 25 characters. "Loyer" gives 26 and is
    // cut to 25; "Eau" gives 24 and stays one short, so its amount begins one place earlier.
    auto ligne = [](const std::string& date, const std::string& poste, const std::string& reste) {
        std::string p = poste + std::string(21, ' ');
        return date + " " + p.substr(0, 25) + reste;
    };
    struct Cas
    {
        const char* nom;
        CriteresRecherche criteres;
        std::vector<std::string> attendu;
        // The first unreadable amount within the dates and category searched, or nothing. It is
        // expected beside the results because it does not stop the search.
        std::optional<std::string> fautif = {};
    };
    // Amounts must be above zero as well as within the bounds: with a lowest amount of -1, the
    // -0,30 of 14/03 is still left out. With a lowest of 5, the row of 28/03 passes on its income
    // of 6,00, not its spending of 4,00.
    const Cas cas[] = {
        {"un poste, sa casse exacte, tous les comptes, en attente compris",
         {"19980301", "19980331", "Loyer", 0, 9999999},
         {ligne("02/03/1998", "Loyer", "     500,00"), ligne("20/03/1998", "Loyer", "450"),
          ligne("03/03/1998", "Loyer", "      70,00")}},
        {"un jour; une recette sous 15 espaces",
         {"19980310", "19980310", std::string(TousLesPostes), 0, 9999999},
         {ligne("10/03/1998", "Salaire", pad15 + "    1500,00")}},
        {"bornes des montants comprises",
         {"19980301", "19980331", std::string(TousLesPostes), 10, 20},
         {ligne("05/03/1998", "loyer", "      20,00"), ligne("06/03/1998", EpargneMaj, "      10,00")},
         "abc"},
        {"bornes des dates comprises; au-dessus du plafond pas listé",
         {"19980302", "19980303", std::string(TousLesPostes), 0, 100},
         {ligne("03/03/1998", "Loyer", "      70,00")}},
        {"dépense et recette: listée par sa recette, les deux textes montrés",
         {"19980328", "19980331", std::string(TousLesPostes), 5, 9999999},
         {ligne("28/03/1998", "Cadeaux", "       4,00       6,00")}},
        {"nom de moins de 4 caractères",
         {"19980325", "19980325", "Eau", 0, 9999999},
         {"25/03/1998 Eau" + std::string(21, ' ') + "      30,00"}},
        {"montant illisible laissé de côté, la recherche va au bout",
         {"19980312", "19980313", std::string(TousLesPostes), 0, 9999999},
         {ligne("13/03/1998", "Loisirs", pad15 + "       3,00")},
         "abc"},
        {"montant illisible hors des dates: jamais lu",
         {"19980313", "19980313", std::string(TousLesPostes), 0, 9999999},
         {ligne("13/03/1998", "Loisirs", pad15 + "       3,00")}},
        {"première date après la dernière",
         {"19980331", "19980301", std::string(TousLesPostes), 0, 9999999},
         {}},
        {"montants négatifs ou nuls jamais listés",
         {"19980314", "19980314", "Divers", -1, 9999999},
         {ligne("14/03/1998", "Divers", "       0,10"), ligne("14/03/1998", "Divers", "       0,20")}},
        {"cellules d'une autre rangée jamais prises",
         {"19980316", "19980316", std::string(TousLesPostes), 0, 9999999},
         {}},
        {"la rangée coupée en fin de magasin ne passe pas",
         {"19980331", "19980331", "Loyer", 0, 9999999},
         {}},
        {"casse du poste", {"19980301", "19981231", "LOYER", 0, 9999999}, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const ResultatsRecherche r = Recherche(store, c.criteres);
        std::vector<std::string> lignes;
        for (std::size_t i = 0; i < r.Taille(); ++i)
            lignes.emplace_back(r.Ligne(i));
        EXPECT_EQ(lignes, c.attendu);
        EXPECT_EQ(r.TexteFautif(), c.fautif);
    }
}

// An amount that rounds to 0,00 gives an empty text, as 0.004 does, while 0.005 rounds up to 0,01.
// The two residue cases differ in sign, so the negative one must not come out as "-0,00" either.
TEST(TexteTotal, LargeursZerosEtTextesLongs)
{
    struct Cas
    {
        double total;
        std::size_t largeur;
        std::string attendu;
    };
    // The width is a minimum: -1234567900,00 has 14 characters and passes 12 uncut. The last
    // amount ends in 680 because that is the double nearest to the number written.
    const Cas cas[] = {
        {12.5, 20, std::string(15, ' ') + "12,50"},
        {12.5, 18, std::string(13, ' ') + "12,50"},
        {12.5, 21, std::string(16, ' ') + "12,50"},
        {-3, 21, std::string(16, ' ') + "-3,00"},
        {0, 20, ""},
        {0.1 + 0.2 - 0.3, 20, ""},
        {0.3 - 0.2 - 0.1, 21, ""},
        {0.004, 18, ""},
        {0.005, 18, std::string(14, ' ') + "0,01"},
        {-1234567900, 12, "-1234567900,00"}, // kept whole, never cut
        {123456789012345678.0, 21, "123456789012345680,00"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(TexteTotal(c.total, c.largeur), c.attendu);
    }
}

// Each entry is a name and an amount text split by a zero character. A negative amount goes to the
// second column and the others, 0,00 included, to the third, right-aligned to 12 and left whole
// when longer.
TEST(Soldes, ColonnesEtAlignement)
{
    // Built by count, since a literal holding just a zero character would be read as an empty C
    // string.
    const std::string sep(1, '\0');
    const std::vector<std::string> liste = {
        "Banque" + sep + "-9,50", "Livret" + sep + "0,00", "Gros" + sep + "-1234567900,00",
        "" + sep + "700,00",      "Sans s\xE9parateur",
    };
    const std::vector<RangeeRapport> attendu = {
        {"Banque", "       -9,50", ""},
        {"Livret", "", "        0,00"},
        {"Gros", "-1234567900,00", ""},
        {"", "", "      700,00"},
        {"Sans s\xE9parateur", "", std::string(12, ' ')},
    };
    EXPECT_EQ(RangeesSoldes(liste), attendu);
    EXPECT_TRUE(RangeesSoldes({}).empty());
    EXPECT_EQ(TitreSoldes({1998, 3, 5}), "Soldes au 05/03/1998");
}

TEST(Titres, RepartitionEtBilan)
{
    EXPECT_EQ(TitreRepartition("Banque", {1998, 3}), "Banque - Mars 1998");
    // The literal is split after the accented letter because a hexadecimal escape takes every hex
    // digit that follows, and the c and e of "cembre" are hex digits.
    EXPECT_EQ(TitreRepartition("Caisse d'\xE9pargne", {2001, 12}), "Caisse d'\xE9pargne - D\xE9"
                                                                   "cembre 2001");
    EXPECT_EQ(TitreRepartition("", {1998, 8}), " - Ao\xFBt 1998");
    EXPECT_EQ(TitreBilan(1998), "Bilan 1998");
}

// A blank date becomes today's and an empty amount becomes 0 or 9999999; whatever else was typed
// comes back unchanged, for LitCriteres to read.
TEST(CriteresRecherche, ChampsVidesPrennentLeursValeursParDefaut)
{
    const Date aujourdhui{1998, 3, 15};
    const struct
    {
        TextesRecherche saisis, completes;
    } cas[] = {
        {{"  /  /    ", "  /  /    ", "", ""}, {"15/03/1998", "15/03/1998", "0", "9999999"}},
        {{"01/01/1998", " 5/03/1998", "10", "20,5"}, {"01/01/1998", "15/03/1998", "10", "20,5"}},
        // Only a leading space marks a blank date; anything else is left for the key.
        {{"1 /  /    ", "31/12/1998", "  ", "x"}, {"1 /  /    ", "31/12/1998", "  ", "x"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.saisis.du + "|" + c.saisis.au + "|" + c.saisis.bas + "|" + c.saisis.haut);
        const TextesRecherche t = CompleteTextes(c.saisis, aujourdhui);
        EXPECT_EQ(t.du, c.completes.du);
        EXPECT_EQ(t.au, c.completes.au);
        EXPECT_EQ(t.bas, c.completes.bas);
        EXPECT_EQ(t.haut, c.completes.haut);
    }
}

TEST(CriteresRecherche, LusDesTextesCompletes)
{
    const CriteresRecherche c = LitCriteres({"05/03/1998", "15/03/1998", "0", "12,5"}, "Loyer");
    EXPECT_EQ(c.du, "19980305");
    EXPECT_EQ(c.au, "19980315");
    EXPECT_EQ(c.bas, 0);
    EXPECT_EQ(c.haut, 12.5);
    EXPECT_EQ(c.poste, "Loyer");
    // The first amount that does not read stops with its conversion message.
    try {
        // Both amounts are unreadable, and the message names "12.50", which shows that the lowest
        // amount is read first. ADD_FAILURE below catches a call that returns normally.
        LitCriteres({"05/03/1998", "15/03/1998", "12.50", "abc"}, "Loyer");
        ADD_FAILURE() << "12.50 read as an amount";
    } catch (const ErreurConversion& e) {
        EXPECT_STREQ(e.what(), "'12.50' n'est pas une valeur flottante correcte");
    }
}

namespace {

TEST(TexteSansAccents, CasseEtAccents)
{
    const struct
    {
        std::string texte, attendu;
    } cas[] = {
        {"Cin\xE9ma", "cinema"},
        {"\xC9T\xC9 \xC0 NO\xCBL", "ete a noel"},
        {"\xE7\xE0 \xF4 \xFF \xD1", "ca o y n"},
        {"d\xE9j\xE0 12,50 \xD7", "deja 12,50 \xD7"}, // the tick mark stays as it is
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(TexteSansAccents(c.texte), c.attendu);
    }
}

// The text is looked for anywhere in the description, ignoring case and accents: "COMPLEMENT"
// finds "complément" and "ar" finds "mars". An empty text filters nothing out.
TEST_F(Magasin, RechercheParDescription)
{
    const struct
    {
        const char* nom;
        std::string description;
        std::vector<std::string> dates;
    } cas[] = {
        {"vide : tout passe",
         "",
         {"02/03/1998", "05/03/1998", "06/03/1998", "07/03/1998", "10/03/1998", "03/03/1998"}},
        {"casse et accents ignor\xE9s", "COMPLEMENT", {"05/03/1998"}},
        {"au milieu du texte", "ar", {"02/03/1998"}},
        {"une description vide ne contient rien", "x", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TextesRecherche t{"02/03/1998", "10/03/1998", "0", "9999999", c.description};
        const ResultatsRecherche r = Recherche(store, LitCriteres(t, std::string(TousLesPostes)));
        std::vector<std::string> dates;
        for (std::size_t i = 0; i < r.Taille(); ++i)
            dates.emplace_back(r.Ligne(i).substr(0, 10));
        EXPECT_EQ(dates, c.dates);
    }
}

// The entries behind a report's figure add up to it: the breakdown's row of one account and
// month (case folded), the annual summary's over every account (case kept).
TEST_F(Magasin, LeDetailDUnChiffreRetrouveCeChiffre)
{
    const TotauxPostes repartition = TotauxRepartition(store, Postes, Banque, {1998, 3});
    const TotauxPostes bilan = TotauxBilan(store, Postes, 1998);
    for (std::size_t k = 0; k < Postes.size(); ++k) {
        SCOPED_TRACE(Postes[k]);
        // A spending text that does not read leaves its row out of both.
        if (Postes[k] == "Loisirs")
            continue;
        const ResultatsRecherche mois =
            Recherche(store, CriteresDuDetail({{Banque}, Postes[k], {1998, 3}, 1, true}));
        EXPECT_NEAR(mois.TotalDepenses(), repartition.DuPoste(k).depenses, 1e-9);
        EXPECT_NEAR(mois.TotalRecettes(), repartition.DuPoste(k).recettes, 1e-9);
        const ResultatsRecherche annee =
            Recherche(store, CriteresDuDetail({{}, Postes[k], {1998, 1}, 12, false}));
        EXPECT_NEAR(annee.TotalDepenses(), bilan.DuPoste(k).depenses, 1e-9);
        EXPECT_NEAR(annee.TotalRecettes(), bilan.DuPoste(k).recettes, 1e-9);
    }
    const CriteresRecherche c = CriteresDuDetail({{Banque, Livret}, "Loyer", {1998, 11}, 3, true});
    EXPECT_EQ(c.du, "19981101");
    EXPECT_EQ(c.au, "19990131");
    EXPECT_EQ(c.codes, (std::vector<std::string>{CodeCompte(Banque), CodeCompte(Livret)}));
    EXPECT_EQ(Recherche(store, CriteresDuDetail({{"Autre"}, "Loyer", {1998, 3}, 1, true})).Taille(), 0u);
}

// Follows one search into the grid's cells, sort orders and export. An order is a list of indexes
// into r, so it goes with the results it was made from.
TEST_F(Magasin, ResultatsEnColonnesTriesEtExportes)
{
    const ResultatsRecherche r =
        Recherche(store, {"19980301", "19980331", std::string(TousLesPostes), 0, 9999999});
    // Livret is named first although Banque's rows come first in the results, so an account name
    // taken by position would be wrong.
    const TableResultats table(store, {Livret, Banque});
    // Totals of what is listed: the unreadable "abc" row is left out.
    double depenses = 0, recettes = 0;
    for (std::size_t i = 0; i < r.Taille(); ++i) {
        depenses += r.Depense(i);
        recettes += r.Recette(i);
    }
    EXPECT_DOUBLE_EQ(r.TotalDepenses(), depenses);
    EXPECT_DOUBLE_EQ(r.TotalRecettes(), recettes);
    EXPECT_DOUBLE_EQ(r.TotalRecettes(), 1500 + 5 + 3 + 6);

    // The accesses to ordre[0] and parDate[1] below need two results at least.
    ASSERT_GE(r.Taille(), 2u);
    const std::vector<std::string> premiere = {"Banque", "02/03/1998", "Loyer", "mars", "     500,00", ""};
    for (int c = 0; c < TableResultats::NombreColonnes; ++c)
        EXPECT_EQ(table.Cellule(r, 0, c), premiere[static_cast<std::size_t>(c)]) << c;

    // On spending, descending, 500,00 must come before the pending 450; text order would reverse
    // them, since a digit ranks above the leading spaces of the padded amount.
    struct Cas
    {
        int colonne;
        bool croissant;
        std::string premier;
    };
    // Dates by day (03/03 of Livret before 05/03), amounts by value, accounts by name.
    const Cas cas[] = {{1, true, "02/03/1998"},
                       {1, false, "28/03/1998"},
                       {4, false, "02/03/1998"},
                       {5, false, "10/03/1998"},
                       {0, false, "03/03/1998"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.colonne);
        const auto ordre = table.Ordre(r, c.colonne, c.croissant);
        ASSERT_EQ(ordre.size(), r.Taille());
        EXPECT_EQ(table.Cellule(r, ordre[0], 1), c.premier);
        auto trie = ordre;
        std::sort(trie.begin(), trie.end());
        for (std::size_t i = 0; i < trie.size(); ++i)
            EXPECT_EQ(trie[i], i); // every result once
    }
    const auto parDate = table.Ordre(r, 1, true);
    EXPECT_EQ(table.Cellule(r, parDate[1], 0), Livret);

    // The export follows the order passed in, so its second row is Livret's 03/03. chiffres flags
    // the columns holding amounts, 4 and 5.
    const TableauExport t = table.Tableau(r, parDate);
    ASSERT_EQ(t.rangees.size(), r.Taille());
    EXPECT_EQ(t.rangees[1], (std::vector<std::string>{Livret, "03/03/1998", "Loyer", "", "      70,00", ""}));
    EXPECT_EQ(t.chiffres, (std::vector<bool>{false, false, false, false, true, true}));
}

} // namespace

// The entry a result names, found again in its month: by all its cells, nearest its own row.
TEST(EcritureTrouvee, LaRangeeQuiPorteToutesSesCellules)
{
    Ecritures store;
    const std::string code = CodeCompte(Banque);
    AjouteRangee(store, Banque, 2025, 3, "000",
                 {"16/03/2025", "Sant\xE9",
                  "M\xE9"
                  "decin",
                  "      25,00", "", ""});
    AjouteRangee(store, Banque, 2025, 3, "001",
                 {"16/03/2025", "Sant\xE9",
                  "M\xE9"
                  "decin",
                  "      50,00", "", ""});
    // Two rows alike in every cell: each result gives back its own.
    AjouteRangee(store, Banque, 2025, 3, "002", {"17/03/2025", "Loyer", "", "     500,00", "", ""});
    AjouteRangee(store, Banque, 2025, 3, "003", {"17/03/2025", "Loyer", "", "     500,00", "", ""});
    // A gap in the numbers: the rows after it stand one higher on screen.
    AjouteRangee(store, Banque, 2025, 3, "005", {"20/03/2025", "Eau", "", "      30,00", "", ""});
    // A pending posting, shown in its own amount form after the entries.
    AjouteRangee(store, Banque, 2025, 3, "999", {"25/03/2025", "Eau", "virement", "30", ""});
    Mois mois(2025, 3);
    mois.SetNomCompte(Banque);
    mois.LitMois(store);
    ASSERT_EQ(mois.NbLignes(), 6);

    CriteresRecherche tout;
    tout.du = "20250301";
    tout.au = "20250331";
    const ResultatsRecherche r = Recherche(store, tout);
    ASSERT_EQ(r.Taille(), 6u);
    const int attendues[] = {0, 1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < r.Taille(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RangeeEcriture(mois, Ecriture(store, r.Position(i))), attendues[i]);
    }
    const EcritureTrouvee medecin = Ecriture(store, r.Position(1));
    EXPECT_EQ(medecin.rangee, 1);
    EXPECT_EQ(medecin.depense, "      50,00");
    EXPECT_EQ(Ecriture(store, r.Position(5)).rangee, 999);

    // A cell that no longer matches: no row, rather than another entry.
    EcritureTrouvee changee = medecin;
    changee.depense = "      60,00";
    EXPECT_EQ(RangeeEcriture(mois, changee), -1);
    changee = medecin;
    changee.recette = "       1,00";
    EXPECT_EQ(RangeeEcriture(mois, changee), -1);
    changee = medecin;
    changee.description = "m\xE9"
                          "decin";
    EXPECT_EQ(RangeeEcriture(mois, changee), -1);
    // Its row moved (a row sorted in before it): found where it now stands.
    changee = medecin;
    changee.rangee = 4;
    EXPECT_EQ(RangeeEcriture(mois, changee), 1);
}

// Categories and descriptions sorted as French does, as the category list sorts its names:
// "alimentation" among the A's, "Épargne" among the E's, not after "Vêtements".
TEST(TriRecherche, TextesCasseEtAccentsMisAPart)
{
    Ecritures store;
    const std::string poste[] = {"Sant\xE9", "V\xEAtements", "alimentation", "\xC9pargne", "Eau", "sant\xE9"};
    const std::string description[] = {"\xE9t\xE9", "Zoo", "abricot", "Etang", "\xC9glise", "b\xE2teau"};
    for (int k = 0; k < 6; ++k)
        AjouteRangee(
            store, Banque, 2025, 3, NumeroRangee(k),
            {"0" + std::to_string(k + 1) + "/03/2025", poste[k], description[k], "      10,00", "", ""});
    const ResultatsRecherche r =
        Recherche(store, {"20250301", "20250331", std::string(TousLesPostes), 0, 9999999});
    ASSERT_EQ(r.Taille(), 6u);
    const TableResultats table(store, {Banque});
    auto colonne = [&](int c, bool croissant) {
        std::vector<std::string> v;
        for (const std::size_t i : table.Ordre(r, c, croissant))
            v.emplace_back(table.Cellule(r, i, c));
        return v;
    };
    // "Santé" and "santé" tie but for their bytes: the capital first.
    EXPECT_EQ(colonne(2, true), (std::vector<std::string>{"alimentation", "Eau", "\xC9pargne", "Sant\xE9",
                                                          "sant\xE9", "V\xEAtements"}));
    EXPECT_EQ(colonne(2, false), (std::vector<std::string>{"V\xEAtements", "sant\xE9", "Sant\xE9",
                                                           "\xC9pargne", "Eau", "alimentation"}));
    EXPECT_EQ(colonne(3, true),
              (std::vector<std::string>{"abricot", "b\xE2teau", "\xC9glise", "Etang", "\xE9t\xE9", "Zoo"}));
}

// 100,000 results of 20,000 descriptions and 40 categories sorted on each text column, and the
// time it takes.
TEST(TriRecherche, DeNombreuxResultats)
{
    Ecritures store;
    const int nombre = 100000;
    for (int k = 0; k < nombre; ++k) {
        const std::string cle = CleMois(CodeCompte(Banque), 2000 + k / 20000, 1 + (k / 128) % 12) + "000";
        store.Ajoute(cle + "015/01/2000");
        store.Ajoute(cle + "1" + (k % 3 ? "poste " : "Poste ") + std::to_string(k % 40));
        store.Ajoute(cle + "2" +
                     (k % 2 ? "\xE9"
                              "picerie du march\xE9 "
                            : "Epicerie ") +
                     std::to_string(k % 20000));
        store.Ajoute(cle + "3      10,00");
        store.Ajoute(cle + "4");
        store.Ajoute(cle + "5");
    }
    const ResultatsRecherche r =
        Recherche(store, {"20000101", "20991231", std::string(TousLesPostes), 0, 9999999});
    ASSERT_EQ(r.Taille(), static_cast<std::size_t>(nombre));
    const TableResultats table(store, {Banque});
    for (const int c : {2, 3}) {
        const auto debut = std::chrono::steady_clock::now();
        const auto ordre = table.Ordre(r, c, true);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut)
                .count();
        std::printf("Sort of %d results on column %d: %lld ms\n", nombre, c, static_cast<long long>(ms));
        ASSERT_EQ(ordre.size(), r.Taille());
        for (std::size_t k = 1; k < ordre.size(); ++k)
            ASSERT_FALSE(AvantPoste(table.Cellule(r, ordre[k], c), table.Cellule(r, ordre[k - 1], c))) << k;
    }
}

// The total line counts a total shared by names that differ in case once, not once per name.
TEST(LigneTotal, ChaqueCumulUneFois)
{
    Ecritures store;
    AjouteRangee(store, Banque, 1998, 3, "000", {"02/03/1998", "Loyer", "", "     500,00", "", ""});
    AjouteRangee(store, Banque, 1998, 3, "001", {"05/03/1998", "loyer", "", "      20,00", "", ""});
    AjouteRangee(store, Banque, 1998, 3, "002", {"10/03/1998", "Salaire", "", "", "    1500,00", ""});
    const std::vector<std::string> postes = {"Loyer", "Salaire", "loyer"};
    const TotauxPostes repartition = TotauxRepartition(store, postes, Banque, {1998, 3});
    EXPECT_EQ(repartition.Rangees(postes, 20, 18)[2][1], Droite("520,00", 20)); // shared by "loyer"
    EXPECT_EQ(repartition.LigneTotal(20, 18),
              (RangeeRapport{"Total", Droite("520,00", 20), Droite("1500,00", 18)}));
    // The annual summary keeps the letter case: each name its own total.
    EXPECT_EQ(TotauxBilan(store, postes, 1998).LigneTotal(21, 21),
              (RangeeRapport{"Total", Droite("520,00", 21), Droite("1500,00", 21)}));
    // A name twice counts once; what the list lacks ("loyer", "Salaire") is in "Autres postes"
    // and the total is the ledger's.
    EXPECT_EQ(TotauxBilan(store, {"Loyer", "Loyer"}, 1998).LigneTotal(21, 21),
              (RangeeRapport{"Total", Droite("520,00", 21), Droite("1500,00", 21)}));
    EXPECT_EQ(TotauxBilan(store, postes, 2000).LigneTotal(21, 21), (RangeeRapport{"Total", "", ""}));
}

TEST(LignePatrimoine, SommeDesSoldes)
{
    const std::string nul(1, '\0');
    EXPECT_EQ(LignePatrimoine({"Banque" + nul + "1900,00", "Livret" + nul + "-70,00"}),
              (RangeeRapport{"Patrimoine", "", Droite("1830,00", 12)}));
    EXPECT_EQ(LignePatrimoine({"Banque" + nul + "100,00", "Carte" + nul + "-170,50"}),
              (RangeeRapport{"Patrimoine", Droite("-70,50", 12), ""}));
    EXPECT_EQ(LignePatrimoine({"A" + nul + "0,10", "B" + nul + "-0,10"}),
              (RangeeRapport{"Patrimoine", "", Droite("0,00", 12)}));
}

// The breakdown and the annual summary over a set of accounts: each account's rows once, an
// account whose code stands on more than three characters, or none, counting nothing.
TEST_F(Magasin, RepartitionEtBilanSurDesComptesChoisis)
{
    const std::vector<std::string> loyers = {"Loyer", "loyer"};
    const Periode mars(1998, 3);
    const double banqueMars = TotauxRepartition(store, loyers, Banque, mars).DuPoste(0).depenses;
    const double bilanTous = TotauxBilan(store, loyers, 1998).DuPoste(0).depenses;
    ASSERT_GT(banqueMars, 0);
    struct Cas
    {
        const char* nom;
        FiltreComptes comptes;
        double loyerMars, loyerAnnee;
    };
    const Cas cas[] = {
        {"tous", FiltreComptes::Tous(), banqueMars + 70, bilanTous},
        {"Banque et Livret", FiltreComptes({Banque, Livret}), banqueMars + 70, bilanTous},
        {"Livret", FiltreComptes({Livret}), 70, 70},
        {"Banque", FiltreComptes({Banque}), banqueMars, bilanTous - 70},
        {"aucun", FiltreComptes(std::vector<std::string>{}), 0, 0},
        {"un compte sans code", FiltreComptes({"Inconnu" + std::string(300, 'x')}), 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Loyer and loyer share one total in the breakdown (a to z folded), not in the summary.
        EXPECT_DOUBLE_EQ(TotauxRepartition(store, loyers, c.comptes, mars).DuPoste(1).depenses, c.loyerMars);
        EXPECT_DOUBLE_EQ(TotauxBilan(store, loyers, 1998, c.comptes).DuPoste(0).depenses, c.loyerAnnee);
    }
    // One account through the set: the same figures as the account's own breakdown.
    EXPECT_EQ(TotauxRepartition(store, loyers, FiltreComptes({Banque}), mars).Rangees(loyers, 20, 18),
              TotauxRepartition(store, loyers, Banque, mars).Rangees(loyers, 20, 18));
}
