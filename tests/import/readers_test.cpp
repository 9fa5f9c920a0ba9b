#include "import/csv.h"
#include "import/import.h"
#include "import/ofx.h"
#include "import/qif.h"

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
    const char* id;
    int ligne;
    const char* posteFichier = "";
    bool approche = false;
};

struct Cas
{
    const char* fichier;
    const char* format;
    const char* compteBanque;
    std::vector<Attendue> operations;
    std::vector<int> refusees; // their lines
    ColonnesCsv colonnes{};    // picked by the user when the header says nothing
};

const Cas Echantillons[] = {
    {"releve_102.ofx",
     "OFX",
     "30004 00123 00012345678",
     {{"05/03/2024", "CB SUPERMARCHE DU PORT", -4230, "2024030500001", 40},
      {"10/03/2024", "VIR SALAIRE MARS", 185000, "2024031000002", 48},
      {"31/03/2024", "FRAIS TENUE DE COMPTE", -750, "2024033100003", 55}},
     {}},
    {"releve_2.ofx",
     "OFX",
     "4973000011112222",
     {{"02/04/2024",
       "Librairie L\xF3"
       "dz",
       -1590, "CC-0402-1", 21, "", true},
      {"29/04/2024", "Station Essence", -6000, "CC-0429-2", 28, ""},
      {"30/04/2024", "Remboursement caf\xE9", 1200, "CC-0430-3", 36, ""}},
     {}},
    {"banque.qif",
     "QIF",
     "",
     {{"05/03/2024", "Supermarch\xE9 du port", -4230, "", 2, "Alimentation"},
      {"10/03/2024", "Virement salaire", 185000, "", 8},
      {"25/03/2024", "Pharmacie", -12000, "", 13}},
     {}},
    {"carte.qif",
     "QIF",
     "",
     {{"14/03/2024", "CINEMA LE REX", -2350, "", 2},
      {"02/03/2024", "AIR TRAVEL", -123456, "", 7},
      {"30/03/2024", "REFUND", 1000, "", 12}},
     {}},
    // Quicken's account header before the records; thousands spaced with U+202F and U+00A0.
    {"compte.qif",
     "QIF",
     "Compte ch\xE8ques",
     {{"15/03/2024", "Loyer mars", -123456, "", 6}, {"16/03/2024", "Virement salaire", 215000, "", 10}},
     {}},
    {"signe.csv",
     "CSV",
     "",
     {{"02/05/2024", "CB BOULANGERIE 02/05", -320, "", 2},
      {"03/05/2024", "PRLV EDF; facture", -8500, "", 3},
      {"06/05/2024", "VIR REMBOURSEMENT", 120000, "", 4}},
     {}},
    {"debit_credit.csv",
     "CSV",
     "",
     {{"01/06/2024", "CHEQUE 1234567", -4500, "", 2},
      {"03/06/2024", "VIR DE M. DUPONT", 15050, "", 3},
      {"04/06/2024", "CB \"LE ZINC\"", -1280, "", 4}},
     {}},
    {"entete_avant.csv",
     "CSV",
     "",
     {{"01/07/2024", "LOYER JUILLET", -65000, "", 5}, {"15/07/2024", "CAF ALLOCATIONS", 21000, "", 6}},
     {}}, // the balance line at the end is left out
    {"sans_entete.csv",
     "CSV",
     "",
     {{"08/08/2024", "Cr\xEAperie Ty Breizh", -1840, "", 1},
      {"09/08/2024",
       "P\xE9"
       "age A11",
       -970, "", 2}},
     {},
     {0, 1, 2, -1, -1}},
};

} // namespace

TEST(Lecteurs, ChaqueEchantillonDonneSesOperations)
{
    const MemoireImport memoire;
    for (const auto& c : Echantillons) {
        SCOPED_TRACE(c.fichier);
        const std::string octets = Echantillon(c.fichier);
        ASSERT_FALSE(octets.empty());
        const Releve r = LitReleve(octets, memoire, nullptr, c.colonnes.Complet() ? &c.colonnes : nullptr);
        EXPECT_EQ(r.format, c.format);
        EXPECT_EQ(r.compteBanque, c.compteBanque);
        ASSERT_EQ(r.operations.size(), c.operations.size());
        for (std::size_t i = 0; i < c.operations.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& op = r.operations[i];
            const auto& a = c.operations[i];
            EXPECT_EQ(TexteDate(op.date), a.date);
            EXPECT_EQ(op.libelle, a.libelle);
            EXPECT_EQ(op.centimes, a.centimes);
            EXPECT_EQ(op.id, a.id);
            EXPECT_EQ(op.ligne, a.ligne);
            EXPECT_EQ(op.posteFichier, a.posteFichier);
            EXPECT_EQ(op.approche, a.approche);
        }
        std::vector<int> refusees;
        for (const auto& l : r.refusees)
            refusees.push_back(l.ligne);
        EXPECT_EQ(refusees, c.refusees);
    }
}

TEST(Lecteurs, ColonnesCsvReconnuesOuAChoisir)
{
    const MemoireImport vide;
    struct
    {
        const char* fichier;
        bool connues;
        ColonnesCsv colonnes;
        char separateur;
        const char* entete;
    } const cas[] = {
        {"signe.csv", true, {0, 1, 2, -1, -1}, ';', "DATE;LIBELLE;MONTANT"},
        {"debit_credit.csv", true, {0, 2, -1, 3, 4}, ',', "DATE OPERATION;DATE VALEUR;LIBELLE;DEBIT;CREDIT"},
        {"entete_avant.csv",
         true,
         {0, 1, -1, 2, 3},
         ';',
         "DATE;NATURE DE L OPERATION;DEBIT EUROS;CREDIT EUROS;"},
        // Without a header, read at once: a date and an amount in every row.
        {"sans_entete.csv", true, {0, 1, 2, -1, -1}, ';', "sans en-t\xEAte, 4 colonnes"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        const LectureCsv l = LitCsv(Echantillon(c.fichier), vide);
        EXPECT_EQ(l.connues, c.connues);
        EXPECT_EQ(l.colonnes, c.colonnes);
        EXPECT_EQ(l.separateur, c.separateur);
        EXPECT_EQ(l.entete, c.entete);
        if (!c.connues) {
            EXPECT_TRUE(l.releve.operations.empty());
        }
    }
    // The columns picked once are found again for a file of the same header, before those its
    // rows point to.
    MemoireImport memoire;
    memoire.NoteColonnes("sans en-t\xEAte, 4 colonnes", {0, 3, 2, -1, -1});
    const LectureCsv l = LitCsv(Echantillon("sans_entete.csv"), memoire);
    EXPECT_TRUE(l.connues);
    ASSERT_EQ(l.releve.operations.size(), 2u);
    EXPECT_EQ(l.releve.operations[0].libelle, "EUR");
}

TEST(Lecteurs, MontantsEtDates)
{
    struct
    {
        const char* texte;
        std::optional<std::int64_t> centimes;
    } const montants[] = {
        {"12,50", 1250},
        {"-12,5", -1250},
        {"1 234,56", 123456},
        {"1.234,56", 123456},
        {"1,234.56", 123456},
        {"+3", 300},
        {"42.30-", -4230},
        {"\xA0"
         "7,00 EUR",
         700},
        {"12,3,4", std::nullopt},
        {"1,2345", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {"--3", std::nullopt},
        {"3-4", std::nullopt},
        {"1.23.4", std::nullopt},
        {"99999999999999", std::nullopt},
    };
    for (const auto& m : montants) {
        SCOPED_TRACE(m.texte);
        EXPECT_EQ(LitCentimes(m.texte), m.centimes);
    }
    struct
    {
        const char* texte;
        const char* date; // empty: refused
        const char* message;
    } const dates[] = {
        {"05/03/2024", "05/03/2024", ""},
        {"2024-03-05", "05/03/2024", ""},
        {"5.3.24", "05/03/2024", ""},
        {"05/03/2024 10:12", "05/03/2024", ""},
        {"31/02/2024", "", "date impossible \xAB 31/02/2024 \xBB"},
        {"29/02/2023", "", "date impossible \xAB 29/02/2023 \xBB"},
        {"2024/13/01", "", "date impossible \xAB 2024/13/01 \xBB"},
        {"hier", "", "date illisible \xAB hier \xBB"},
        {"05/03", "", "date illisible \xAB 05/03 \xBB"},
    };
    for (const auto& d : dates) {
        SCOPED_TRACE(d.texte);
        Date date;
        std::string message;
        const bool lue = LitDateReleve(d.texte, date, message);
        EXPECT_EQ(lue, *d.date != 0);
        if (lue) {
            EXPECT_EQ(TexteDate(date), d.date);
        } else {
            EXPECT_EQ(message, d.message);
        }
    }
}

TEST(Lecteurs, FichiersIllisiblesNommentLaLigne)
{
    const MemoireImport memoire;
    std::string millionDeLignes;
    for (int i = 0; i < 1000000; ++i)
        millionDeLignes += "01/01/2024;X;1\n";
    const std::string ofx = Echantillon("releve_102.ofx");
    struct
    {
        const char* nom;
        std::string octets;
        std::string message;
    } const cas[] = {
        {"vide", "  \r\n\r\n", "Le fichier est vide."},
        {"binaire", std::string("PK\x03\x04\0\0abc", 9),
         "Ligne 1 : ce fichier n'est pas un texte (fichier binaire ?)."},
        {"un million de lignes", millionDeLignes,
         "Ce fichier a trop de lignes (1000001) pour un relev\xE9 bancaire."},
        {"date du 31/02", "Date;Libell\xE9;Montant\n31/02/2024;X;-1,00\n",
         "Ligne 2 : date impossible \xAB 31/02/2024 \xBB"},
        {"montant 12,3,4", "Date;Libell\xE9;Montant\n01/02/2024;X;\"12,3,4\"\n",
         "Ligne 2 : montant illisible \xAB 12,3,4 \xBB"},
        {"guillemet ouvert", "Date;Libell\xE9;Montant\n01/02/2024;\"X;-1\n",
         "Ligne 2 : un guillemet n'est jamais ferm\xE9 : le fichier est peut-\xEAtre tronqu\xE9."},
        {"OFX tronqu\xE9", ofx.substr(0, ofx.find("<STMTTRN>") + 60),
         "Ligne 43 : le relev\xE9 s'arr\xEAte avant sa fin (\xAB </OFX> \xBB manque) : le fichier est "
         "peut-\xEAtre tronqu\xE9."},
        {"QIF tronqu\xE9", "!Type:Bank\nD05/03/2024\nT-1,00\n",
         "Ligne 3 : la derni\xE8re op\xE9ration n'est pas termin\xE9"
         "e par \xAB ^ \xBB : le fichier est peut-\xEAtre tronqu\xE9."},
        {"QIF d'investissements", "!Type:Invst\nD05/03/2024\n^\n",
         "Ligne 1 : ce relev\xE9 QIF n'est pas celui d'un compte bancaire ou d'une carte (\xAB !Type:Invst "
         "\xBB)."},
        {"QIF en UTF-8, montant illisible",
         "!Type:Bank\nD05/03/2024\nT-12,3,4\xE2\x82\xAC\nPCAF\xC3\x89\n^\n",
         "Ligne 2 : montant illisible \xAB -12,3,4\x80 \xBB"},
        {"texte sans colonnes", "bonjour\nau revoir\n",
         "Ce fichier est d'un format inconnu : ni un relev\xE9 OFX ou QIF, ni un tableau de dates et de "
         "montants."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            LitReleve(c.octets, memoire);
            ADD_FAILURE() << "accepted";
        } catch (const ErreurReleve& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Lecteurs, UnFichierTropGrandEstRefuseSansEtreLu)
{
    const std::string nom = testing::TempDir() + "/grand.csv";
    {
        std::ofstream f(nom, std::ios::binary);
        f.seekp(static_cast<std::streamoff>(1) << 30);
        f.put('\n'); // one gigabyte, sparse: only its size is looked at
    }
    try {
        LitFichierReleve(nom);
        ADD_FAILURE() << "accepted";
    } catch (const ErreurReleve& e) {
        EXPECT_EQ(std::string(e.what()), "Ce fichier est trop grand pour un relev\xE9 bancaire (1024 Mo).");
    }
    std::remove(nom.c_str());
}

// A long statement goes through libofx in parts read side by side; whichever way the parts are
// read, every transaction comes back in the file's order, and a bad date is still refused.
TEST(Lecteurs, LongReleveOfxLuParParties)
{
    std::string ofx =
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
        "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
        "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
        "</STATUS>\r\n<STMTRS>\r\n<CURDEF>EUR\r\n<BANKACCTFROM>\r\n<BANKID>30004\r\n"
        "<ACCTID>0042\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
    constexpr int N = 1500;
    for (int i = 0; i < N; ++i) {
        const std::string date =
            i == 777 ? "20240231"
                     : "202403" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(1 + i % 28);
        ofx += "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>" + date + "\r\n<TRNAMT>-" + std::to_string(1 + i) +
               ".25\r\n<FITID>T" + std::to_string(i) + "\r\n<NAME>ACHAT " + std::to_string(i) +
               "\r\n</STMTTRN>\r\n";
    }
    ofx += "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    for (const bool panne : {false, true}) {
        SCOPED_TRACE(panne ? "parties lues ici" : "parties lues c\xF4te \xE0 c\xF4te");
        OfxEnfantsEnPanne(panne);
        const Releve r = LitOfx(ofx);
        OfxEnfantsEnPanne(false);
        EXPECT_EQ(r.compteBanque, "30004  0042"); // libofx joins the bank and the account
        ASSERT_EQ(r.operations.size(), std::size_t(N - 1));
        ASSERT_EQ(r.refusees.size(), 1u);
        EXPECT_EQ(r.refusees[0].ligne, 27 + 777 * 7); // 26 lines before the first transaction
        for (std::size_t k = 0; k < r.operations.size(); ++k) {
            const int i = static_cast<int>(k < 777 ? k : k + 1);
            const Operation& op = r.operations[k];
            ASSERT_EQ(op.id, "T" + std::to_string(i)) << k;
            EXPECT_EQ(op.libelle, "ACHAT " + std::to_string(i));
            EXPECT_EQ(op.centimes, -(100 * (1 + i) + 25));
        }
    }
}

TEST(Lecteurs, FichierEnPartieLisible)
{
    const std::string texte =
        "Date;Libell\xE9;Montant\n01/02/2024;A;-1,00\n31/02/2024;B;-2,00\n03/02/2024;C;x\n"
        "04/02/2024;D\n05/02/2024;E;3,00\n";
    const Releve r = LitReleve(texte, MemoireImport());
    ASSERT_EQ(r.operations.size(), 2u);
    EXPECT_EQ(r.operations[0].libelle, "A");
    EXPECT_EQ(r.operations[1].libelle, "E");
    ASSERT_EQ(r.refusees.size(), 3u);
    EXPECT_EQ(r.refusees[0].ligne, 3);
    EXPECT_EQ(r.refusees[1].ligne, 4);
    EXPECT_EQ(r.refusees[1].message, "montant illisible \xAB x \xBB");
    EXPECT_EQ(r.refusees[2].ligne, 5);
    EXPECT_EQ(r.refusees[2].message, "2 champs au lieu de 3");
}

// OFX files as banks and brokers write them, against what the header or libofx would make of
// them.
TEST(Lecteurs, OfxAuDelaDeSonEntete)
{
    struct Op
    {
        const char* libelle;
        std::int64_t centimes;
        const char* compte;
        bool approche;
    };
    struct
    {
        const char* fichier;
        const char* verifie;
        std::vector<Op> operations;
        std::vector<LigneRefusee> refusees;
        std::vector<std::string> comptes;
    } const cas[] = {
        {"decimales.ofx",
         "four decimals read when they are whole cents, the line named when they are not",
         {{"CB PHARMACIE", -4520, "30004 00123 00012345678", false},
          {"VIR SALAIRE", 100000, "30004 00123 00012345678", false}},
         {{54, "montant plus fin que le centime \xAB -3.14159 \xBB"}},
         {"30004 00123 00012345678"}},
        {"entete_utf8_octets_1252.ofx",
         "ENCODING:UTF-8 over Windows-1252 bytes: the whole text, marked adapted",
         {{"CB CAF\xC9 DE LA GARE 12/03", -450, "30004 00123 00012345678", true},
          {"CB TABAC", -1200, "30004 00123 00012345678", false}},
         {},
         {"30004 00123 00012345678"}},
        {"entete_1252_octets_utf8.ofx",
         "CHARSET:1252 over UTF-8 bytes: no mojibake, entities read",
         {{"CB CAF\xC9 DE LA GARE 12/03", -450, "30004 00123 00012345678", true},
          {"CB TABAC & PRESSE", -1200, "30004 00123 00012345678", false}},
         {},
         {"30004 00123 00012345678"}},
        {"sans_nom.ofx",
         "without NAME: the memo, then the cheque number",
         {{"RETRAIT DAB 12/03", -3000, "30004 00123 00012345678", false},
          {"CH\xC8QUE 1234567", -15000, "30004 00123 00012345678", false},
          {"CB LIBRAIRIE", -1000, "30004 00123 00012345678", false}},
         {},
         {"30004 00123 00012345678"}},
        {"deux_comptes.ofx",
         "two statements: each transaction keeps its own account",
         {{"CB BOULANGERIE", -3000, "30004 00123 00011111111", false},
          {"CB PRESSE", -2000, "30004 00123 00011111111", false},
          {"VIR DEPUIS COMPTE COURANT", 50000, "30004 00123 00022222222", false}},
         {},
         {"30004 00123 00011111111", "30004 00123 00022222222"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.fichier) + ": " + c.verifie);
        const Releve r = LitReleve(Echantillon(c.fichier), MemoireImport());
        ASSERT_EQ(r.operations.size(), c.operations.size());
        for (std::size_t i = 0; i < c.operations.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r.operations[i].libelle, c.operations[i].libelle);
            EXPECT_EQ(r.operations[i].centimes, c.operations[i].centimes);
            EXPECT_EQ(r.operations[i].compteBanque, c.operations[i].compte);
            EXPECT_EQ(r.operations[i].approche, c.operations[i].approche);
        }
        ASSERT_EQ(r.refusees.size(), c.refusees.size());
        for (std::size_t i = 0; i < c.refusees.size(); ++i) {
            EXPECT_EQ(r.refusees[i].ligne, c.refusees[i].ligne);
            EXPECT_EQ(r.refusees[i].message, c.refusees[i].message);
        }
        EXPECT_EQ(r.comptes, c.comptes);
        EXPECT_EQ(r.compteBanque, c.comptes.front());
    }
    try {
        LitReleve(Echantillon("titres.ofx"), MemoireImport());
        ADD_FAILURE() << "accepted";
    } catch (const ErreurReleve& e) {
        EXPECT_EQ(std::string(e.what()), "Ce fichier OFX est un relev\xE9 de titres : non pris en charge.");
    }
}

// Quicken's export of several accounts: the list between AutoSwitch marks is passed over, and
// each record keeps the account it comes under, as an OFX of several statements does.
TEST(Lecteurs, QifDeDeuxComptes)
{
    const std::string qif =
        "!Option:AutoSwitch\r\n!Account\r\nNCompte courant\r\nTBank\r\n^\r\nNLivret A\r\n"
        "TBank\r\n^\r\n!Clear:AutoSwitch\r\n!Account\r\nNCompte courant\r\nTBank\r\n^\r\n"
        "!Type:Bank\r\nD12/03/2024\r\nT-30,00\r\nPBoulangerie\r\n^\r\nD13/03/2024\r\nT-20,00\r\n"
        "PPresse\r\n^\r\n!Account\r\nNLivret A\r\nTBank\r\n^\r\n!Type:Bank\r\nD12/03/2024\r\n"
        "T500,00\r\nPVirement\r\n^\r\n";
    const Releve r = LitReleve(qif, MemoireImport());
    EXPECT_EQ(r.comptes, (std::vector<std::string>{"Compte courant", "Livret A"}));
    EXPECT_EQ(r.compteBanque, "Compte courant");
    ASSERT_EQ(r.operations.size(), 3u);
    EXPECT_EQ(r.operations[0].compteBanque, "Compte courant");
    EXPECT_EQ(r.operations[1].compteBanque, "Compte courant");
    EXPECT_EQ(r.operations[2].compteBanque, "Livret A");
    EXPECT_EQ(r.operations[2].ligne, 28);
    const Releve livret = DuCompte(r, "Livret A");
    ASSERT_EQ(livret.operations.size(), 1u);
    EXPECT_EQ(livret.operations[0].libelle, "Virement");
}

// The separator is chosen on the first megabyte: a longer file is still read whole, a quoted
// description across that mark included, and a quote never closed far below is still found.
TEST(Lecteurs, UnLongCsvEstLuEnEntier)
{
    std::string csv = "Date;Libell\xE9;Montant\r\n";
    int lignes = 1, n = 0;
    while (csv.size() < (1u << 20) + 4096) {
        // Around the mark, descriptions written over two lines.
        const bool deux = csv.size() > (1u << 20) - 2048 && csv.size() < (1u << 20) + 2048;
        csv += "05/03/2024;\"ACHAT " + std::to_string(n) + (deux ? "\r\nSUITE\";-1,00\r\n" : "\";-1,00\r\n");
        lignes += deux ? 2 : 1;
        ++n;
    }
    const Releve r = LitReleve(csv, MemoireImport());
    ASSERT_EQ(r.operations.size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(r.refusees.empty());
    EXPECT_EQ(r.operations.back().ligne, lignes);
    EXPECT_EQ(r.operations.back().libelle, "ACHAT " + std::to_string(n - 1));
    // Without a header, behind an account line: read from its first row with a date to its end.
    const std::string sans = "Compte courant;****1234;\r\n" + csv.substr(csv.find('\n') + 1);
    const Releve s = LitReleve(sans, MemoireImport());
    ASSERT_EQ(s.operations.size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(s.refusees.empty());
    EXPECT_EQ(s.operations.front().ligne, 2);
    EXPECT_EQ(s.operations.back().ligne, lignes);
    try {
        LitReleve(csv + "06/03/2024;\"NON FERM\xC9;-2,00\r\n", MemoireImport());
        ADD_FAILURE() << "accepted";
    } catch (const ErreurReleve& e) {
        EXPECT_EQ(std::string(e.what()),
                  AvecLigne(lignes + 1, "un guillemet n'est jamais ferm\xE9 : le fichier est "
                                        "peut-\xEAtre tronqu\xE9."));
    }
}
