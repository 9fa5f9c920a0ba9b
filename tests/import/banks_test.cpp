// The exports of French banks, one small file per layout: each names its bank and what it checks.
#include "import/csv.h"
#include "import/import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string Echantillon(const std::string& nom)
{
    // The source's path may be relative to the build folder (a compiler cache rewrites it), and
    // ctest runs the tests one folder below.
    const std::string ici = __FILE__;
    const std::string chemin = ici.substr(0, ici.rfind('/')) + "/samples/" + nom;
    std::ifstream f(chemin, std::ios::binary);
    if (!f && chemin.front() != '/')
        f.open("../" + chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Attendue
{
    const char* date;
    const char* libelle; // Windows-1252
    std::int64_t centimes;
    int ligne;
};

struct Banque
{
    const char* fichier;
    const char* banque;
    const char* verifie;
    char separateur;
    ColonnesCsv colonnes; // from the header, or those offered for a table without one
    bool connues;
    std::vector<Attendue> operations;
};

const Banque Banques[] = {
    {"bnp_paribas.csv",
     "BNP Paribas",
     "no header, decimal commas: ';' kept, the columns read from the rows at once",
     ';',
     {0, 2, 3, -1, -1},
     true,
     {{"14/03/2024", "CB CARREFOUR MARKET 12/03", -4520, 2},
      {"13/03/2024", "PRLV SEPA EDF", -6210, 3},
      {"12/03/2024", "VIR SEPA SALAIRE ACME", 215000, 4}}},
    {"banque_postale.csv",
     "La Banque Postale",
     "six preamble lines of two fields, more than the rows of a short month; francs left out",
     ';',
     {0, 1, 2, -1, -1},
     true,
     {{"14/03/2024", "CB LECLERC 13/03", -4520, 9}, {"12/03/2024", "VIREMENT DE CAF", 21000, 10}}},
    {"societe_generale.csv",
     "Soci\xE9t\xE9 G\xE9n\xE9rale",
     "an account line holding a date before the header",
     ';',
     {0, 1, 3, -1, -1},
     true,
     {{"14/03/2024", "CARTE X1234 13/03 MONOPRIX", -2345, 3}, {"11/03/2024", "PRLV SEPA ORANGE", -3999, 4}}},
    {"boursorama.csv",
     "Boursorama",
     "camelCase titles, UTF-8 with BOM, ISO dates",
     ';',
     {0, 2, 6, -1, -1},
     true,
     {{"14/03/2024", "CARTE 13/03/24 FNAC PARIS CB*1234", -8999, 2},
      {"12/03/2024", "VIR SEPA ACME SALAIRE", 215000, 3}}},
    {"credit_agricole.csv",
     "Cr\xE9"
     "dit Agricole",
     "three preamble lines, descriptions over two lines, debit and credit in euros",
     ';',
     {0, 1, -1, 2, 3},
     true,
     {{"14/03/2024", "PAIEMENT PAR CARTE X1234 AUCHAN 13/03", -4520, 6},
      {"12/03/2024", "VIREMENT EN VOTRE FAVEUR ACME SALAIRE", 215000, 8}}},
    {"lcl.csv",
     "LCL",
     "no header, amount before the description, the balance line left out",
     ';',
     {0, 4, 1, -1, -1},
     true,
     {{"14/03/2024", "CB CARREFOUR 13/03", -4520, 1}, {"11/03/2024", "VIR ACME SALAIRE", 215000, 2}}},
    {"caisse_epargne.csv",
     "Caisse d'\xC9pargne",
     "the full description before the short one, value dates left out, U+00A0 between thousands",
     ';',
     {0, 2, -1, 8, 9},
     true,
     {{"14/03/2024", "CB CARREFOUR FACT 130324", -4520, 2},
      {"12/03/2024", "VIR SEPA ACME SALAIRE", 215000, 3}}},
    {"credit_mutuel.csv",
     "Cr\xE9"
     "dit Mutuel / CIC",
     "value date first among dates, the balance column left out",
     ';',
     {0, 4, -1, 2, 3},
     true,
     {{"14/03/2024", "CB AUCHAN 13/03", -4520, 2}, {"12/03/2024", "VIR ACME SALAIRE", 215000, 3}}},
    {"fortuneo.csv",
     "Fortuneo",
     "a small 'libell\xE9', U+202F between thousands in UTF-8",
     ';',
     {0, 2, -1, 3, 4},
     true,
     {{"14/03/2024", "CARTE 13/03 AMAZON", -123456, 2}, {"12/03/2024", "VIR SALAIRE ACME", 215000, 3}}},
    {"hello_bank.csv",
     "Hello bank! / BNP Paribas with header",
     "'Libelle court' passed over for 'Libelle operation'",
     ';',
     {0, 3, 4, -1, -1},
     true,
     {{"14/03/2024", "FACTURE CARTE DU 130324 PICARD PARIS CARTE 4974XXXXXXXX1234", -1830, 2},
      {"12/03/2024", "VIR SEPA RECU /DE ACME /MOTIF SALAIRE", 215000, 3}}},
    {"revolut.csv",
     "Revolut",
     "English titles, ',' with decimal points, dates with a time",
     ',',
     {2, 4, 5, -1, -1},
     true,
     {{"13/03/2024", "Monoprix", -2345, 2}, {"12/03/2024", "Top-Up by *1234", 100000, 3}}},
    {"n26.csv",
     "N26",
     "French titles in quotes, the payee as description, the foreign amount left out",
     ',',
     {0, 1, 5, -1, -1},
     true,
     {{"14/03/2024", "Monoprix", -2345, 2}, {"12/03/2024", "ACME SAS", 215000, 3}}},
};

} // namespace

TEST(Banques, ChaqueExportLuCommeLaBanqueLEcrit)
{
    const MemoireImport memoire;
    for (const auto& b : Banques) {
        SCOPED_TRACE(std::string(b.banque) + " (" + b.fichier + "): " + b.verifie);
        const std::string octets = Echantillon(b.fichier);
        ASSERT_FALSE(octets.empty());
        const LectureCsv l = LitCsv(octets, memoire);
        EXPECT_EQ(l.separateur, b.separateur);
        EXPECT_EQ(l.connues, b.connues);
        EXPECT_EQ(b.connues ? l.colonnes : l.devinees, b.colonnes);
        // A table without a header is read once the user accepts the columns offered.
        const Releve r = LitReleve(octets, memoire, nullptr, b.connues ? nullptr : &b.colonnes);
        EXPECT_TRUE(r.refusees.empty()) << AvecLigne(r.refusees.front().ligne, r.refusees.front().message);
        ASSERT_EQ(r.operations.size(), b.operations.size());
        for (std::size_t i = 0; i < b.operations.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(TexteDate(r.operations[i].date), b.operations[i].date);
            EXPECT_EQ(r.operations[i].libelle, b.operations[i].libelle);
            EXPECT_EQ(r.operations[i].centimes, b.operations[i].centimes);
            EXPECT_EQ(r.operations[i].ligne, b.operations[i].ligne);
        }
    }
}

// A table without a header is read at once only when its rows leave no doubt; otherwise its
// columns are offered and the user confirms them.
TEST(Banques, SansEnTeteLuDEmbleeQuandLesColonnesSontSures)
{
    const struct
    {
        const char* quoi;
        const char* octets;
        bool sures;
        ColonnesCsv devinees;
    } cas[] = {
        {"a date and an amount in every row",
         "14/03/2024;CB CARREFOUR;-45,20\n13/03/2024;PRLV EDF;-62,10\n",
         true,
         {0, 1, 2, -1, -1}},
        {"a balance beside the amount: two columns of amounts",
         "14/03/2024;CB CARREFOUR;-45,20;1234,56\n13/03/2024;PRLV EDF;-62,10;1279,76\n",
         false,
         {0, 1, 2, -1, -1}},
        {"one row of ten without its amount",
         "01/03/2024;A;-1,00\n02/03/2024;B;-1,00\n03/03/2024;C;-1,00\n04/03/2024;D;-1,00\n"
         "05/03/2024;E;-1,00\n06/03/2024;F;-1,00\n07/03/2024;G;-1,00\n08/03/2024;H;-1,00\n"
         "09/03/2024;I;-1,00\n10/03/2024;J;\n",
         false,
         {0, 1, 2, -1, -1}},
        {"a row without its date",
         "14/03/2024;CB CARREFOUR;-45,20\nhier;PRLV EDF;-62,10\n15/03/2024;VIR;10,00\n",
         false,
         {0, 1, 2, -1, -1}},
        {"one row only", "14/03/2024;CB CARREFOUR;-45,20\n", false, {0, 1, 2, -1, -1}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        const LectureCsv l = LitCsv(c.octets, MemoireImport());
        EXPECT_EQ(l.devinees, c.devinees);
        EXPECT_EQ(l.devineesSures, c.sures);
        EXPECT_EQ(l.connues, c.sures);
        EXPECT_EQ(l.releve.operations.empty(), !c.sures);
    }
}

// The bank's own categories (Boursorama's category and its parent, Caisse d'Epargne's category
// and sub-category) are proposed when they name one of the user's: sure only when exactly.
TEST(Banques, LesPostesDeLaBanqueProposes)
{
    const MemoireImport memoire;
    const Releve bourso = LitReleve(Echantillon("boursorama.csv"), memoire);
    const Releve ce = LitReleve(Echantillon("caisse_epargne.csv"), memoire);
    ASSERT_EQ(bourso.operations.size(), 2u);
    ASSERT_EQ(ce.operations.size(), 2u);
    EXPECT_EQ(bourso.operations[0].posteFichier, "Multim\xE9"
                                                 "dia\tLoisirs");
    EXPECT_EQ(ce.operations[0].posteFichier, "Supermarch\xE9\tAlimentation");
    EXPECT_EQ(ce.operations[1].posteFichier, "Salaire\tRevenus");
    const struct
    {
        const char* quoi;
        const Releve& releve;
        std::vector<std::string> postes;
        const char* premier;
        bool sur;
    } cas[] = {
        {"the parent named exactly", bourso, {"loisirs", "Salaire"}, "loisirs", true},
        {"the narrowest first",
         bourso,
         {"Loisirs", "multim\xE9"
                     "dia"},
         "multim\xE9"
         "dia",
         true},
        {"capitals and accents aside: to check", bourso, {"MULTIMEDIA"}, "MULTIMEDIA", false},
        {"the category after its sub-category", ce, {"alimentation"}, "alimentation", true},
        {"none named", ce, {"Courses"}, "", false},
    };
    const Ecritures store;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        const Apercu a = Prepare(c.releve, store, c.postes, memoire, "Banque");
        ASSERT_EQ(a.lignes.size(), 2u);
        EXPECT_EQ(a.lignes[0].propose, c.premier);
        EXPECT_EQ(a.lignes[0].aVerifier, !c.sur && *c.premier);
        EXPECT_EQ(a.lignes[0].coche, c.sur);
    }
    // A rule comes first.
    MemoireImport regle;
    regle.FixeRegles({{"fnac", "cadeaux"}});
    const Apercu a = Prepare(bourso, store, {"cadeaux", "loisirs"}, regle, "Banque");
    EXPECT_EQ(a.lignes[0].propose, "cadeaux");
}

// Prose, and a table of names without a date or an amount, do not open the column chooser.
TEST(Banques, UnTexteQuiNestPasUnTableauEstDeFormatInconnu)
{
    for (const std::string& octets :
         {Echantillon("prose.txt"),
          std::string("Nom;Pr\xE9nom;Ville\nDupont;Jean;Lyon\nMartin;Marie;Brest\n")}) {
        SCOPED_TRACE(octets.substr(0, 20));
        ASSERT_FALSE(octets.empty());
        try {
            LitReleve(octets, MemoireImport());
            ADD_FAILURE() << "accepted";
        } catch (const ErreurReleve& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Ce fichier est d'un format inconnu : ni un relev\xE9 OFX ou QIF, ni "
                      "un tableau de dates et de montants.");
        }
    }
}
