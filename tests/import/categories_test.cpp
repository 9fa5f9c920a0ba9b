// The categories proposed for bank labels as French banks write them, from a history of earlier
// imports and from one of entries typed by hand, against the figures a household expects: most
// proposals right, and none wrong and ticked.
#include "import/import.h"
#include "import/memory.h"
#include "import/normalise.h"
#include "import/proposal.h"
#include "ledger/month.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct Commercant
{
    const char* poste;
    const char* tape;    // as the user typed it in the ledger
    const char* ancien;  // as the bank wrote it in an earlier statement
    const char* nouveau; // as the bank writes it in this one
};

// 23 known merchants.
const Commercant Connus[] = {
    {"alimentation", "Carrefour", "CB CARREFOUR MARKET 05/02 CARTE 4974XXXXXXXX1234",
     "CB CARREFOUR CITY 12/03 CARTE 4974XXXXXXXX1234"},
    {"alimentation", "Leclerc", "PAIEMENT PAR CARTE X1234 E.LECLERC 02/02",
     "PAIEMENT PAR CARTE X1234 E.LECLERC 09/03"},
    {"alimentation", "Boulangerie Martin", "CB BOULANGERIE MARTIN 03/02", "CB BOULANGERIE MARTIN 14/03"},
    {"alimentation", "Picard", "FACTURE CARTE DU 170224 PICARD PARIS CARTE 4974XXXXXXXX1234",
     "FACTURE CARTE DU 230324 PICARD PARIS 15 CARTE 4974XXXXXXXX1234"},
    {"\xE9nergie", "EDF", "PRLV SEPA EDF ECH/100224 REF 12345",
     "PRLV SEPA EDF CLIENTS PARTICULIERS ECH/100324"},
    {"t\xE9l\xE9phone", "Orange", "PRLV SEPA ORANGE SA ECH/050224",
     "PRLV SEPA ORANGE SA ECH/050324 MDT/ABC123"},
    {"internet", "Free", "PRELEVEMENT EUROPEEN 4411223 DE: FREE TELECOM",
     "PRELEVEMENT EUROPEEN 4499871 DE: FREE TELECOM"},
    {"salaire", "Salaire", "VIR SEPA RECU /DE ACME SAS /MOTIF SALAIRE FEVRIER",
     "VIR SEPA RECU /DE ACME SAS /MOTIF SALAIRE MARS 2024"},
    {"sant\xE9", "Pharmacie", "CB PHARMACIE DU MARCHE 07/02", "CB PHARMACIE DU MARCHE 21/03"},
    {"sant\xE9", "Mutuelle", "PRLV SEPA HARMONIE MUTUELLE ECH/010224",
     "PRLV SEPA HARMONIE MUTUELLE ECH/010324"},
    {"loisirs", "Cin\xE9ma", "CB CINEMA PATHE 10/02", "CB CINEMA PATHE BELLECOUR 16/03"},
    {"loisirs", "Fnac", "CARTE 18/02/24 FNAC PARIS CB*1234", "CARTE 24/03/24 FNAC LYON CB*1234"},
    {"transport", "SNCF", "CB SNCF INTERNET 11/02", "CB SNCF INTERNET 18/03"},
    {"transport", "Total", "CB TOTAL ENERGIES 12/02", "CB TOTAL ENERGIES RELAIS 19/03"},
    {"transport",
     "P\xE9"
     "age",
     "CB SANEF PEAGE 19/02", "CB SANEF PEAGE 26/03"},
    {"logement", "Loyer", "VIR SEPA EMIS /A SCI DES LILAS /MOTIF LOYER FEVRIER",
     "VIR SEPA EMIS /A SCI DES LILAS /MOTIF LOYER MARS"},
    {"assurance", "MAIF", "PRLV SEPA MAIF ECH/150224", "PRLV SEPA MAIF ECH/150324"},
    {"restaurant", "Pizzeria Napoli", "CB PIZZERIA NAPOLI 14/02", "CB PIZZERIA NAPOLI 22/03"},
    {"imp\xF4ts", "Imp\xF4ts", "PRELEVEMENT EUROPEEN DGFIP IMPOTS ECH/150224",
     "PRELEVEMENT EUROPEEN DGFIP IMPOTS ECH/150324"},
    {"frais bancaires", "Frais bancaires", "FRAIS TENUE DE COMPTE", "FRAIS COTISATION CARTE VISA"},
    {"habillement", "Decathlon", "CB DECATHLON 16/02", "CB DECATHLON 25/03"},
    {"enfants", "Cantine", "PRLV SEPA MAIRIE DE LYON CANTINE ECH/050224",
     "PRLV SEPA MAIRIE DE LYON CANTINE ECH/050324"},
    {"allocations", "CAF", "VIR SEPA RECU /DE CAF DU RHONE /MOTIF ALLOCATIONS FEV",
     "VIR SEPA RECU /DE CAF DU RHONE /MOTIF ALLOCATIONS MARS"},
};

// Six merchants never seen: no category of theirs is in the history, so none may be ticked.
const char* const Inconnus[] = {"CB LIBRAIRIE DECITRE 12/03",
                                "PRLV SEPA CANAL ECH/050324",
                                "CB IKEA 15/03",
                                "VIR SEPA RECU /DE M DUPONT JEAN",
                                "PRLV SEPA BOUYGUES TELECOM ECH/080324",
                                "CB GARAGE DU CENTRE 20/03"};

std::vector<std::string> Postes()
{
    std::vector<std::string> p;
    for (const auto& c : Connus)
        if (std::find(p.begin(), p.end(), c.poste) == p.end())
            p.push_back(c.poste);
    for (const char* autre : {"t\xE9l\xE9phone mobile", "livres", "auto", "ameublement", "divers"})
        p.push_back(autre);
    return p;
}

// 200 entries of account "Banque" (25C), from June 2023 to February 2024: each merchant's label
// several times over the months, plus a few entries of other kinds.
Ecritures Historique200(bool tapes)
{
    Ecritures store;
    int n = 0;
    int rangees[9] = {};
    auto ajoute = [&](const char* poste, const char* libelle) {
        const int m = n % 9;
        const int annee = m < 7 ? 2023 : 2024, mois = m < 7 ? 6 + m : m - 6;
        char cle[16], date[16];
        std::snprintf(cle, sizeof cle, "25C%04d%02d%03d", annee, mois, rangees[m]++);
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", 1 + n % 28, mois, annee);
        const std::string p = cle;
        for (const std::string& c : {p + "0" + date, p + "1" + poste, p + "2" + libelle,
                                     p + "3" + "          12,00", p + "4", p + "5"})
            store.Ajoute(c);
        ++n;
    };
    for (int fois = 0; fois < 8; ++fois)
        for (const auto& c : Connus)
            ajoute(c.poste, tapes ? c.tape : c.ancien);
    const char* autres[][2] = {{"divers", "Retrait esp\xE8"
                                          "ces"},
                               {"divers", "Cadeau anniversaire"},
                               {"auto", "R\xE9vision voiture"},
                               {"ameublement", "Canap\xE9"}};
    while (n < 200)
        ajoute(autres[n % 4][0], autres[n % 4][1]);
    return store;
}

struct Chiffres
{
    int justes = 0, sans = 0, fausses = 0, faussesCochees = 0, cochees = 0;
};

Chiffres Mesure(bool tapes)
{
    const Ecritures store = Historique200(tapes);
    Releve r;
    r.format = "CSV";
    int ligne = 0;
    for (const auto& c : Connus) {
        Operation op;
        op.libelle = c.nouveau;
        op.date = {2024, 3, 1 + ligne % 28};
        op.centimes = -100 - ligne;
        op.ligne = ++ligne;
        r.operations.push_back(op);
    }
    for (const char* libelle : Inconnus) {
        Operation op;
        op.libelle = libelle;
        op.date = {2024, 3, 1 + ligne % 28};
        op.centimes = -100 - ligne;
        op.ligne = ++ligne;
        r.operations.push_back(op);
    }
    const Apercu a = Prepare(r, store, Postes(), MemoireImport(), "Banque");
    Chiffres ch;
    for (std::size_t i = 0; i < a.lignes.size(); ++i) {
        const auto& l = a.lignes[i];
        const std::string attendu = i < std::size(Connus) ? Connus[i].poste : "";
        ch.cochees += l.coche;
        if (i < std::size(Connus)) {
            if (l.poste == attendu)
                ++ch.justes;
            else if (l.poste.empty())
                ++ch.sans;
            else
                ++ch.fausses;
        }
        if (!l.poste.empty() && l.poste != attendu && l.coche) {
            ++ch.faussesCochees;
            ADD_FAILURE() << l.libelle << " ticked under " << l.poste;
        }
        EXPECT_EQ(l.aVerifier, !l.poste.empty() && !l.coche) << l.libelle;
    }
    std::printf("%s: %d of %zu right, %d without a proposal, %d wrong, %d ticked, %d wrong and ticked\n",
                tapes ? "typed by hand" : "earlier imports", ch.justes, std::size(Connus), ch.sans,
                ch.fausses, ch.cochees, ch.faussesCochees);
    return ch;
}

} // namespace

TEST(Postes, DepuisLesImportsPasses)
{
    const Chiffres c = Mesure(false);
    EXPECT_GE(c.justes * 100, 95 * static_cast<int>(std::size(Connus)));
    EXPECT_EQ(c.faussesCochees, 0);
}

TEST(Postes, DepuisLesEcrituresTapees)
{
    const Chiffres c = Mesure(true);
    EXPECT_GE(c.justes * 100, 70 * static_cast<int>(std::size(Connus)));
    EXPECT_EQ(c.faussesCochees, 0);
}

// A bank's prefixes say nothing of the merchant: after "PRLV SEPA EDF" under energy, "PRLV SEPA
// ORANGE" gets no proposal; a word seen under many categories weighs little beside the one seen
// under one.
TEST(Postes, LesMotsDeBanqueEtLesMotsCommunsPesentPeu)
{
    Ecritures store;
    auto ajoute = [&](int rangee, const char* poste, const char* libelle) {
        const std::string p = "25C202402" + NumeroRangee(rangee);
        for (const std::string& c : {p + "005/02/2024", p + "1" + poste, p + "2" + libelle,
                                     p + "3          10,00", p + "4", p + "5"})
            store.Ajoute(c);
    };
    ajoute(0, "\xE9nergie", "PRLV SEPA EDF");
    ajoute(1, "loisirs", "CB CINEMA LYON");
    ajoute(2, "alimentation", "CB MONOPRIX LYON");
    ajoute(3, "sant\xE9", "CB PHARMACIE LYON");
    const std::vector<std::string> postes{"alimentation", "\xE9nergie", "loisirs", "sant\xE9"};
    MemoireImport memoire;
    const Historique h(store, "25C");
    const Proposeur p(h, postes, memoire);
    const struct
    {
        const char* libelle;
        const char* poste;
        bool sure;
    } cas[] = {
        {"PRLV SEPA ORANGE", "", false},
        {"PRLV SEPA EDF ECH/100324", "\xE9nergie", true},
        {"CB MONOPRIX LYON 12/03", "alimentation", true},
        {"CB MONOPRIX CONFLUENCE", "alimentation", false}, // a word unknown: to check
        {"CB LYON PART DIEU", "", false},                  // LYON under three categories, the rest unknown
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.libelle);
        const Proposition r = p.Evalue(NormaliseLibelle(c.libelle), "");
        EXPECT_EQ(r.poste, c.poste);
        EXPECT_EQ(r.sure, c.sure);
    }
}

// The user's rules come first, in their order, and are kept in the import's memory.
TEST(Postes, LesReglesPassentAvantLApprentissage)
{
    Ecritures store;
    const std::string p = "25C202402000";
    for (const std::string& c :
         {p + "005/02/2024", p + "1Alimentation", p + "2CB AMAZON", p + "3          10,00", p + "4", p + "5"})
        store.Ajoute(c);
    const std::vector<std::string> postes{"alimentation", "livres", "loisirs"};
    MemoireImport memoire;
    memoire.NotePoste("CB AMAZON PRIME", "alimentation");
    memoire.Enregistre();
    memoire.FixeRegles({{"amazon prime", "loisirs"}, {"Amazon", "livres"}, {"  ", "loisirs"}, {"x", ""}});
    EXPECT_TRUE(memoire.Modifie());
    ASSERT_EQ(memoire.Regles().size(), 2u); // a rule without a text or a category is not kept
    const Historique h(store, "25C");
    const Proposeur pr(h, postes, memoire);
    EXPECT_EQ(pr.Evalue("CB AMAZON PRIME", "").poste, "loisirs");
    EXPECT_TRUE(pr.Evalue("CB AMAZON PRIME", "").sure);
    EXPECT_EQ(pr.Evalue("CB AMAZON", "").poste, "livres");
    EXPECT_EQ(pr.Evalue("CB AMAZONIE VOYAGES", "").poste, ""); // whole words only
    // Written in their order after the other records, and read back the same.
    const auto lignes = memoire.Lignes();
    const std::vector<std::string> attendues{"VARNEL IMPORT 1", "POSTE\tCB AMAZON PRIME\talimentation",
                                             "REGLE\tamazon prime\tloisirs", "REGLE\tAmazon\tlivres"};
    EXPECT_EQ(lignes, attendues);
    MemoireImport relue;
    relue.Lit(lignes);
    EXPECT_EQ(relue.Regles(), memoire.Regles());
    // A file written before rules existed reads as it did.
    MemoireImport ancienne;
    ancienne.Lit({"VARNEL IMPORT 1", "POSTE\tX\tloisirs", "AUTRE\tchose"});
    EXPECT_TRUE(ancienne.Regles().empty());
    EXPECT_EQ(ancienne.Lignes(),
              (std::vector<std::string>{"VARNEL IMPORT 1", "POSTE\tX\tloisirs", "AUTRE\tchose"}));
}

// The bank's words are found wherever they stand in their list; a merchant's name is not one.
TEST(Postes, MotsDeBanque)
{
    for (const char* mot : {"A", "CB", "CARTE", "ECH", "FACTURE", "MARS", "PRLV", "SEPA", "VIR", "Y"})
        EXPECT_TRUE(MotDeBanque(mot)) << mot;
    for (const char* mot : {"CARREFOUR", "EDF", "ORANGE", "SALAIRE", "AA", "ZZ", ""})
        EXPECT_FALSE(MotDeBanque(mot)) << mot;
    EXPECT_EQ(TexteDeRegle("CB CARREFOUR CITY 12/03 CARTE 4974XXXXXXXX1234"), "CARREFOUR CITY");
    EXPECT_EQ(TexteDeRegle("PRLV SEPA ORANGE SA ECH/050324"), "ORANGE");
    EXPECT_EQ(TexteDeRegle("VIR SEPA RECU /DE ACME /MOTIF SALAIRE"), "ACME MOTIF SALAIRE");
    EXPECT_EQ(TexteDeRegle("CB 12/03"), "CB"); // nothing but the bank's words: kept whole
}
