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
     "no header, decimal commas: ';' kept, the columns offered from the rows",
     ';',
     {0, 2, 3, -1, -1},
     false,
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
     false,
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
