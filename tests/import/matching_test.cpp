#include "import/duplicates.h"
#include "import/history.h"
#include "import/import.h"
#include "import/memory.h"
#include "import/normalise.h"
#include "import/proposal.h"
#include "ledger/month.h"
#include "tables/categories.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// One row of six cells of account "Banque" (25C).
void Rangee(Ecritures& store, const char* mois, int rangee, const char* date, const char* poste,
            const char* libelle, const char* depense, const char* recette = "")
{
    const std::string p = std::string("25C") + mois + NumeroRangee(rangee);
    for (const std::string& c :
         {p + "0" + date, p + "1" + poste, p + "2" + libelle, p + "3" + depense, p + "4" + recette, p + "5"})
        store.Ajoute(c);
}

Operation Op(const char* libelle, Date date, std::int64_t centimes, const char* id = "")
{
    Operation op;
    op.libelle = libelle;
    op.date = date;
    op.centimes = centimes;
    op.id = id;
    op.ligne = 1;
    return op;
}

} // namespace

TEST(Rapprochement, LibellesNormalises)
{
    const struct
    {
        const char* libelle;
        const char* normalise;
    } cas[] = {
        {"CB Caf\xE9 12/03 XXXX1234", "CB CAFE"},
        {"cb  CAFE 14/03", "CB CAFE"},
        {"PRLV SEPA EDF-GDF n\xB0"
         "123456",
         "PRLV SEPA EDF GDF N"},
        {"Carte ****5678 \xC9picerie", "CARTE EPICERIE"},
        {"123 456", ""},
        {"\x8A"
         "koda \xC6on",
         "SKODA AON"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.libelle);
        EXPECT_EQ(NormaliseLibelle(c.libelle), c.normalise);
    }
    EXPECT_DOUBLE_EQ(Ressemblance("VIR SALAIRE MARS", "VIR SALAIRE FEVRIER"), 0.5);
    EXPECT_DOUBLE_EQ(Ressemblance("A B", "C"), 0.0);
}

TEST(Rapprochement, PosteProposeDansLOrdre)
{
    Ecritures store;
    // The same description twice under Loisirs, once under Alimentation: the most used wins.
    Rangee(store, "202401", 0, "02/01/2024", "Loisirs", "CB CINEMA 02/01", "          10,00");
    Rangee(store, "202401", 1, "09/01/2024", "loisirs", "CB CINEMA 09/01", "          10,00");
    Rangee(store, "202401", 2, "10/01/2024", "Alimentation", "CB CINEMA", "           4,00");
    Rangee(store, "202401", 3, "11/01/2024", "Sant\xE9", "PHARMACIE DU CENTRE", "           4,00");
    Rangee(store, "202401", 4, "12/01/2024", "Ancien", "GARAGE", "           4,00");
    const std::vector<std::string> postes{"Alimentation", "divers", "Loisirs", "Sant\xE9", "transport"};
    MemoireImport memoire;
    memoire.NotePoste("BOULANGERIE", "alimentation");
    const Historique h(store, "25C");
    const Proposeur p(h, postes, memoire);
    const struct
    {
        const char* libelle;
        const char* posteFichier;
        const char* propose;
    } cas[] = {
        {"CB CINEMA 23/02", "", "Loisirs"},            // most used for the same description
        {"BOULANGERIE", "Loisirs", "Alimentation"},    // the user's earlier choice first
        {"PHARMACIE CENTRE", "", "Sant\xE9"},          // the most similar description
        {"STATION", "Transport:Essence", "transport"}, // the file's own category
        {"STATION", "Voyages", ""},                    // not in the list
        {"GARAGE", "", ""},                            // its category is no longer in the list
        {"LIBRAIRIE", "", ""},                         // nothing alike
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.libelle);
        std::string fichier = c.posteFichier;
        fichier = fichier.substr(0, fichier.find(':'));
        EXPECT_EQ(p.Propose(NormaliseLibelle(c.libelle), fichier), c.propose);
    }
}

TEST(Rapprochement, DoublonsUtilisesUneFois)
{
    Ecritures store;
    Rangee(store, "202403", 0, "05/03/2024", "Loisirs", "CB CAFE DE LA GARE", "           2,50");
    Rangee(store, "202403", 1, "05/03/2024", "Loisirs", "CB CAFE DE LA GARE", "           2,50");
    Rangee(store, "202403", 2, "06/03/2024", "Salaire", "VIREMENT", "", "        1000,00");
    // Another account's entry never makes a duplicate.
    store.Ajoute("1112024030000"
                 "07/03/2024");
    store.Ajoute("1112024030002"
                 "AUTRE");
    store.Ajoute("1112024030003"
                 "1,00");
    MemoireImport memoire;
    memoire.NoteImporte("FR76", "ID-1");
    const Historique h(store, "25C");
    Doublons d(h, memoire, "FR76");
    const struct
    {
        Operation op;
        const char* raison;
    } cas[] = {
        {Op("CB CAFE GARE 05/03", {2024, 3, 5}, -250), "d\xE9j\xE0 dans le compte le 05/03/2024"},
        {Op("CB CAFE DE LA GARE", {2024, 3, 5}, -250), "d\xE9j\xE0 dans le compte le 05/03/2024"},
        {Op("CB CAFE DE LA GARE", {2024, 3, 5}, -250), ""}, // a third one is new
        {Op("VIREMENT", {2024, 3, 6}, -100000), ""},        // the other way round
        {Op("LOYER", {2024, 3, 6}, 100000), ""},            // another description
        {Op("AUTRE", {2024, 3, 7}, -100), ""},
        {Op("X", {2024, 4, 1}, -100, "ID-1"), "d\xE9j\xE0 import\xE9"
                                              "e (identifiant ID-1)"},
        {Op("X", {2024, 4, 1}, -100, "ID-2"), ""},
        {Op("X", {2024, 4, 1}, -100, "ID-2"), "deux fois dans le fichier (identifiant ID-2)"},
    };
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Raison(cas[i].op, NormaliseLibelle(cas[i].op.libelle)), cas[i].raison);
    }
}

TEST(Rapprochement, ImportDansLesMois)
{
    Ecritures store;
    Rangee(store, "202403", 0, "20/03/2024", "Loisirs", "CINEMA", "          10,00");
    Postes postes;
    postes.Ajoute("loisirs");
    postes.Ajoute("alimentation");
    MemoireImport memoire;
    Releve r;
    r.format = "OFX";
    r.compteBanque = "FR76";
    r.operations = {Op("EPICERIE", {2024, 3, 2}, -1234, "A"), Op("CINEMA", {2024, 3, 20}, -1000, "B"),
                    Op(std::string(300, 'z').c_str(), {2024, 4, 1}, 5000, "C")};
    Apercu a = Prepare(r, store, postes.Noms(), memoire, "Banque");
    ASSERT_EQ(a.lignes.size(), 3u);
    EXPECT_EQ(a.lignes[0].poste, "");
    EXPECT_FALSE(a.lignes[0].coche);
    EXPECT_EQ(a.lignes[1].doublon, "d\xE9j\xE0 dans le compte le 20/03/2024");
    EXPECT_TRUE(a.lignes[2].coupe);
    EXPECT_EQ(a.lignes[2].libelle.size(), LongueurLibelle);

    // A ticked line without a category stops everything.
    a.lignes[2].poste = "loisirs";
    a.lignes[2].coche = true;
    a.lignes[0].coche = true;
    const auto avant = store.Lignes();
    EXPECT_THROW(Importe(a, store, postes, memoire, "Banque", true), std::runtime_error);
    EXPECT_EQ(store.Lignes(), avant);
    EXPECT_FALSE(memoire.Modifie());

    a.lignes[0].poste = "alimentation";
    const BilanImport b = Importe(a, store, postes, memoire, "Banque", true);
    EXPECT_EQ(b.importees, 2);
    EXPECT_EQ(b.doublons, 1);
    Mois mars(2024, 3);
    mars.SetNomCompte("Banque");
    mars.LitMois(store);
    ASSERT_EQ(mars.NbLignes(), 2);
    // Sorted into place among the typed rows, with the mark and the category raised.
    EXPECT_EQ(mars.Cellule(ColDate, 0), "02/03/2024");
    EXPECT_EQ(mars.Cellule(ColPoste, 0), "Alimentation");
    EXPECT_EQ(mars.Cellule(ColDepenses, 0), "          12,34");
    EXPECT_EQ(mars.Cellule(ColPointage, 0), "\xD7");
    EXPECT_EQ(mars.Cellule(ColPointage, 1), "");
    EXPECT_EQ(postes.Noms(), (std::vector<std::string>{"Alimentation", "Loisirs"}));
    EXPECT_TRUE(memoire.DejaImporte("FR76", "A"));
    EXPECT_FALSE(memoire.DejaImporte("FR76", "B"));
    EXPECT_EQ(memoire.Compte("FR76"), "Banque");
    EXPECT_EQ(memoire.Poste("EPICERIE"), "alimentation");
}

TEST(Rapprochement, MoisCompletRefuseSansRienChanger)
{
    Ecritures store;
    for (int i = 0; i < NbRangees - 1; ++i)
        Rangee(store, "202403", i, "01/03/2024", "Loisirs", "X", "           1,00");
    Postes postes;
    postes.Ajoute("loisirs");
    MemoireImport memoire;
    Releve r;
    r.operations = {Op("A", {2024, 3, 2}, -100), Op("B", {2024, 3, 3}, -100)};
    Apercu a = Prepare(r, store, postes.Noms(), memoire, "Banque");
    for (auto& l : a.lignes) {
        l.poste = "loisirs";
        l.coche = true;
    }
    const auto avant = store.Lignes();
    try {
        Importe(a, store, postes, memoire, "Banque", false);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Le mois de Mars 2024 ne peut recevoir que 1 \xE9"
                                         "critures de plus : 2 sont \xE0 importer.");
    }
    EXPECT_EQ(store.Lignes(), avant);
    EXPECT_EQ(postes.Noms(), std::vector<std::string>{"loisirs"});
}

TEST(Rapprochement, MemoireRelueCommeEcrite)
{
    MemoireImport m;
    m.Lit({"VARNEL IMPORT 1", "ID\tFR76\tA1", "COMPTE\tFR76\tBanque", "POSTE\tCB CAFE\tloisirs",
           "COLONNES\tDATE;LIBELLE;MONTANT\t0\t1\t2\t-1\t-1", "FUTUR\tgard\xE9 tel quel", "COLONNES\tX\tz"});
    EXPECT_TRUE(m.DejaImporte("FR76", "A1"));
    EXPECT_EQ(m.Compte("FR76"), "Banque");
    EXPECT_EQ(m.Poste("CB CAFE"), "loisirs");
    ASSERT_NE(m.Colonnes("DATE;LIBELLE;MONTANT"), nullptr);
    EXPECT_EQ(*m.Colonnes("DATE;LIBELLE;MONTANT"), (ColonnesCsv{0, 1, 2, -1, -1}));
    EXPECT_EQ(m.Lignes(), (std::vector<std::string>{"VARNEL IMPORT 1", "COMPTE\tFR76\tBanque",
                                                    "COLONNES\tDATE;LIBELLE;MONTANT\t0\t1\t2\t-1\t-1",
                                                    "POSTE\tCB CAFE\tloisirs", "ID\tFR76\tA1",
                                                    "FUTUR\tgard\xE9 tel quel", "COLONNES\tX\tz"}));
    EXPECT_FALSE(m.Modifie());
    m.NoteImporte("FR76", "A1");
    m.NoteCompte("FR76", "Banque");
    EXPECT_FALSE(m.Modifie()); // nothing new
    m.NoteImporte("FR76", "A\t2");
    EXPECT_TRUE(m.Modifie());
    EXPECT_TRUE(m.DejaImporte("FR76", "A 2"));
}

// The preview says which lines a month cannot take, before "Importer": those are unticked with
// their reason, and the others import.
TEST(Rapprochement, MoisPleinMarqueDansLApercu)
{
    Ecritures store;
    for (int i = 0; i < NbRangees - 1; ++i)
        Rangee(store, "202403", i, "01/03/2024", "Loisirs", "CINEMA", "           1,00");
    Postes postes;
    postes.Ajoute("loisirs");
    MemoireImport memoire;
    Releve r;
    r.operations = {Op("CINEMA", {2024, 3, 2}, -200), Op("CINEMA", {2024, 3, 3}, -300),
                    Op("CINEMA", {2024, 4, 3}, -400), Op("CINEMA", {2024, 3, 4}, -500)};
    Apercu a = Prepare(r, store, postes.Noms(), memoire, "Banque");
    ASSERT_EQ(a.lignes.size(), 4u);
    const std::string plein = "le mois de Mars 2024 est plein (128 \xE9"
                              "critures)";
    const std::string raisons[] = {"", plein, "", plein};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.lignes[i].poste, "loisirs");
        EXPECT_EQ(a.lignes[i].horsMois, raisons[i]);
        EXPECT_EQ(a.lignes[i].coche, raisons[i].empty());
    }
    const BilanImport b = Importe(a, store, postes, memoire, "Banque", false);
    EXPECT_EQ(b.importees, 2);
    EXPECT_EQ(b.horsMois, 2);
    EXPECT_EQ(TexteBilan(b), "2 \xE9"
                             "critures import\xE9"
                             "es, 0 doublon laiss\xE9 de c\xF4t\xE9, 0 op\xE9ration "
                             "sans poste non import\xE9"
                             "e, 2 op\xE9rations laiss\xE9"
                             "es faute de place dans "
                             "leur mois.");
}

// A file of two bank accounts: each is imported on its own into its own account, and its ids
// are remembered under it, so that the same FITID in the other account is no duplicate.
TEST(Rapprochement, DeuxComptesDansLeFichierImportesChacunDansLeSien)
{
    Ecritures store;
    Postes postes;
    postes.Ajoute("divers");
    MemoireImport memoire;
    Releve r;
    r.format = "OFX";
    r.compteBanque = "COURANT";
    r.comptes = {"COURANT", "LIVRET"};
    r.operations = {Op("BOULANGERIE", {2024, 3, 12}, -300, "A1"), Op("VIREMENT", {2024, 3, 12}, 50000, "A1"),
                    Op("PRESSE", {2024, 3, 13}, -200, "A2")};
    r.operations[0].compteBanque = r.operations[2].compteBanque = "COURANT";
    r.operations[1].compteBanque = "LIVRET";
    for (const auto& [banque, compte, libelles] :
         {std::tuple<std::string, std::string, std::vector<std::string>>{
              "COURANT", "Banque", {"BOULANGERIE", "PRESSE"}},
          {"LIVRET", "Livret", {"VIREMENT"}}}) {
        SCOPED_TRACE(banque);
        const Releve seul = DuCompte(r, banque);
        EXPECT_EQ(seul.compteBanque, banque);
        Apercu a = Prepare(seul, store, postes.Noms(), memoire, compte);
        std::vector<std::string> vus;
        for (auto& l : a.lignes) {
            vus.push_back(l.libelle);
            EXPECT_EQ(l.doublon, "");
            l.poste = postes.Noms().front(); // raised once used
            l.coche = true;
        }
        EXPECT_EQ(vus, libelles);
        EXPECT_EQ(Importe(a, store, postes, memoire, compte, false).importees,
                  static_cast<int>(libelles.size()));
    }
    EXPECT_EQ(memoire.Compte("COURANT"), "Banque");
    EXPECT_EQ(memoire.Compte("LIVRET"), "Livret");
    EXPECT_TRUE(memoire.DejaImporte("COURANT", "A2"));
    EXPECT_FALSE(memoire.DejaImporte("LIVRET", "A2"));
    EXPECT_TRUE(memoire.DejaImporte("LIVRET", "A1"));
    // Read again, each account finds its own lines already there.
    for (const std::string banque : {"COURANT", "LIVRET"}) {
        const Apercu a = Prepare(DuCompte(r, banque), store, postes.Noms(), memoire, memoire.Compte(banque));
        for (const auto& l : a.lignes)
            EXPECT_EQ(l.doublon, "d\xE9j\xE0 import\xE9"
                                 "e (identifiant " +
                                     l.op.id + ")");
    }
}
