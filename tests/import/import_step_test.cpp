// The statement import as one call of the core: the entries land in their months, one undo
// puts everything back as it was, one redo gives the same import again, and an import stopped
// half-way leaves nothing, not even a step.
#include "common/text.h"
#include "import/csv.h"
#include "import/import.h"
#include "import/memory.h"
#include "ledger/budget.h"
#include "tables/categories.h"
#include "undo/history.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

Operation Op(const char* libelle, Date date, std::int64_t centimes, const char* id)
{
    Operation op;
    op.libelle = libelle;
    op.date = date;
    op.centimes = centimes;
    op.id = id;
    op.compteBanque = "30004-111";
    op.ligne = 1;
    return op;
}

// The ledger on March 2024 of "Banque", an entry typed there and not yet written back, an
// April already holding an entry, the categories and the memory followed by the undo list.
struct Livre
{
    Livre()
    {
        for (const char* p : {"alimentation", "divers", "loyer"})
            postes.Ajoute(p);
        postes.Enregistre();
        memoire.NoteCompte("30004-999", "Livret");
        memoire.Enregistre();
        Mois avril(2024, 4);
        avril.SetNomCompte("Banque");
        avril.Valide({"02/04/2024", "Divers", "DEJA LA", "3,00", ""});
        avril.EcritMois(budget.Registre());
        postes.Suit(&pile);
        budget.Suit(&pile);
        budget.MarquePostes([this] { return &postes; });
        budget.SetCompte("Banque", true);
        budget.Valide({"01/03/2024", "divers", "TAPEE A LA MAIN", "1,00", ""});
    }
    // What the import may touch, as a file and the screen would show it.
    struct Etat
    {
        std::vector<std::string> store;
        Mois::Etat ecran;
        Postes::Etat postes;
        MemoireImport::Etat memoire;
        bool operator==(const Etat&) const = default;
    };
    Etat Cliche()
    {
        Etat e;
        e.ecran = budget.MoisAffiche().Cliche();
        budget.Registre().Pst(e.store);
        e.postes = postes.Cliche();
        e.memoire = memoire.Cliche();
        return e;
    }
    // Two lines in March (one under a category the user changed), two in April, one left
    // unticked, one to a month that holds nothing yet.
    Apercu Apercu_()
    {
        Releve r;
        r.format = "OFX";
        r.compteBanque = "30004-111";
        r.operations = {Op("CB CAFE DU PORT", {2024, 3, 12}, -450, "T1"),
                        Op("LOYER MARS", {2024, 3, 5}, -65000, "T2"),
                        Op("CB EPICERIE", {2024, 4, 8}, -1230, "T3"),
                        Op("VIREMENT SALAIRE", {2024, 4, 28}, 210000, "T4"),
                        Op("RETRAIT", {2024, 4, 29}, -2000, "T5"),
                        Op("CB LIBRAIRIE", {2024, 5, 2}, -1599, "T6")};
        Apercu a = Prepare(std::move(r), budget.Registre(), postes.Noms(), memoire, "Banque");
        // "Divers" as the table holds it: the entry typed marked it.
        const char* postes[] = {"alimentation", "loyer", "alimentation", "Divers", "", "Divers"};
        for (std::size_t i = 0; i < a.lignes.size(); ++i) {
            a.lignes[i].poste = postes[i];
            a.lignes[i].coche = *postes[i] != '\0';
        }
        a.lignes[0].propose = "divers";
        return a;
    }

    PileAnnulation pile;
    Postes postes;
    MemoireImport memoire;
    Budget budget{2024, 3};
};

std::vector<std::string> Descriptions(Budget& budget, int annee, int mois)
{
    Mois m(annee, mois);
    m.SetNomCompte("Banque");
    m.LitMois(budget.Registre());
    std::vector<std::string> r;
    for (int i = 0; i < m.NbLignes(); ++i)
        r.push_back(m.Cellule(ColDate, i) + " " + m.Cellule(ColPoste, i) + " " +
                    m.Cellule(ColDescription, i));
    return r;
}

std::vector<std::string> DescriptionsAEcran(const Budget& budget)
{
    std::vector<std::string> r;
    for (int i = 0; i < budget.MoisAffiche().NbLignes(); ++i)
        r.push_back(budget.MoisAffiche().Cellule(ColDescription, i));
    return r;
}

} // namespace

TEST(ImportStep, TheEntriesLandInTheirMonthsAsOneStep)
{
    Livre f;
    const std::size_t avant = f.pile.NbFaites();
    const Apercu a = f.Apercu_();
    OptionsImport options;
    options.pointe = true;
    const BilanImport bilan = ImporteReleve(f.budget, f.postes, f.memoire, a, "Banque", options);
    EXPECT_EQ(bilan.importees, 5);
    EXPECT_EQ(bilan.sansPoste, 1);

    // The month on screen shows its new entries beside the one typed.
    EXPECT_EQ(DescriptionsAEcran(f.budget),
              (std::vector<std::string>{"TAPEE A LA MAIN", "LOYER MARS", "CB CAFE DU PORT"}));
    EXPECT_EQ(f.budget.MoisAffiche().Cellule(ColPointage, 1), std::string(1, MarquePointage));
    EXPECT_EQ(Descriptions(f.budget, 2024, 4),
              (std::vector<std::string>{"02/04/2024 Divers DEJA LA", "08/04/2024 Alimentation CB EPICERIE",
                                        "28/04/2024 Divers VIREMENT SALAIRE"}));
    EXPECT_EQ(Descriptions(f.budget, 2024, 5), (std::vector<std::string>{"02/05/2024 Divers CB LIBRAIRIE"}));
    EXPECT_EQ(f.postes.Noms(), (std::vector<std::string>{"Alimentation", "Divers", "Loyer"}));
    EXPECT_TRUE(f.memoire.DejaImporte("30004-111", "T4"));
    EXPECT_FALSE(f.memoire.DejaImporte("30004-111", "T5"));
    EXPECT_EQ(f.memoire.Compte("30004-111"), "Banque");
    EXPECT_EQ(f.memoire.Poste(a.lignes[0].normalise), "alimentation");

    EXPECT_EQ(f.pile.NbFaites(), avant + 1);
    EXPECT_EQ(f.pile.NomAnnulation(), "l'import du relev\xE9");
    EXPECT_FALSE(f.pile.Ouverte());
}

// One undo: every month, the month on screen (its typed entry still unwritten), the marks and
// the memory as a twin ledger that imported nothing holds them; one redo: as a twin that imported.
TEST(ImportStep, UndoPutsEverythingBackAndRedoGivesTheSameAgain)
{
    Livre f, intact, importe;
    const Apercu a = f.Apercu_();
    OptionsImport options;
    ImporteReleve(f.budget, f.postes, f.memoire, a, "Banque", options);
    ImporteReleve(importe.budget, importe.postes, importe.memoire, importe.Apercu_(), "Banque", options);

    ASSERT_TRUE(f.pile.Annule());
    EXPECT_EQ(f.pile.NomAnnulation(), "la saisie");
    EXPECT_EQ(DescriptionsAEcran(f.budget), (std::vector<std::string>{"TAPEE A LA MAIN"}));
    EXPECT_TRUE(f.Cliche() == intact.Cliche());
    EXPECT_EQ(Descriptions(f.budget, 2024, 4), Descriptions(intact.budget, 2024, 4));
    EXPECT_EQ(Descriptions(f.budget, 2024, 5), std::vector<std::string>());
    EXPECT_EQ(f.postes.Noms(), intact.postes.Noms());
    EXPECT_EQ(f.memoire.Lignes(), intact.memoire.Lignes());
    EXPECT_FALSE(f.memoire.Modifie());

    ASSERT_TRUE(f.pile.Retablit());
    EXPECT_EQ(f.pile.NomAnnulation(), "l'import du relev\xE9");
    EXPECT_TRUE(f.Cliche() == importe.Cliche());
    EXPECT_EQ(Descriptions(f.budget, 2024, 4), Descriptions(importe.budget, 2024, 4));
    EXPECT_EQ(DescriptionsAEcran(f.budget), DescriptionsAEcran(importe.budget));
    // And back once more: undo and redo are the same move, again and again.
    ASSERT_TRUE(f.pile.Annule());
    EXPECT_TRUE(f.Cliche() == intact.Cliche());
}

// Stopped anywhere, the import leaves the ledger, the marks and the memory as they were and no
// step: a bad account name before anything, a line without a category or a full month while
// checking, or a failure once the entries are filed.
TEST(ImportStep, AnImportStoppedHalfWayLeavesNothing)
{
    struct Cas
    {
        const char* nom;
        std::string compte;
        std::function<void(Apercu&)> gate;
        bool panneApresClassement;
    };
    const Cas cas[] = {
        // Its codes add up beyond three hexadecimal digits.
        {"nom de compte impossible", std::string(40, 'z'), {}, false},
        {"poste inconnu", "Banque", [](Apercu& a) { a.lignes[3].poste = "vacances"; }, false},
        {"mois plein", "Banque",
         [](Apercu& a) {
             for (int i = 0; i < NbRangees; ++i)
                 a.lignes.push_back(a.lignes[5]);
         },
         false},
        {"panne apr\xE8s le classement", "Banque", {}, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Livre f, intact;
        const std::size_t avant = f.pile.NbFaites();
        Apercu a = f.Apercu_();
        if (c.gate)
            c.gate(a);
        LectureCsv csv;
        csv.entete = "Date;Libelle;Montant";
        csv.colonnes = {0, 1, 2, -1, -1};
        OptionsImport options;
        options.csv = &csv;
        bool classe = false;
        if (c.panneApresClassement)
            options.apresClassement = [&] {
                // Everything is filed by now: the failure has something to take back.
                classe =
                    Descriptions(f.budget, 2024, 5).size() == 1 && f.postes.Noms().front() == "Alimentation";
                throw std::runtime_error("panne");
            };
        EXPECT_ANY_THROW(ImporteReleve(f.budget, f.postes, f.memoire, a, c.compte, options));
        EXPECT_EQ(classe, c.panneApresClassement);
        EXPECT_FALSE(f.pile.Ouverte());
        EXPECT_EQ(f.pile.NbFaites(), avant);
        EXPECT_EQ(f.pile.NomAnnulation(), "la saisie");
        EXPECT_FALSE(f.pile.PeutRetablir());
        EXPECT_TRUE(f.Cliche() == intact.Cliche());
        EXPECT_EQ(DescriptionsAEcran(f.budget), (std::vector<std::string>{"TAPEE A LA MAIN"}));
        EXPECT_EQ(Descriptions(f.budget, 2024, 5), std::vector<std::string>());
        EXPECT_EQ(f.memoire.Colonnes(csv.entete), nullptr);
        // The ledger goes on as before: the entry typed is still the last step.
        ASSERT_TRUE(f.pile.Annule());
        EXPECT_EQ(f.budget.MoisAffiche().NbLignes(), 0);
    }
}

// A CSV statement's columns are remembered for its header with the import, and forgotten with
// its undo.
TEST(ImportStep, TheColumnsOfACsvStatementGoWithTheStep)
{
    Livre f;
    LectureCsv csv;
    csv.entete = "Date;Libelle;Montant";
    csv.colonnes = {0, 1, 2, -1, -1};
    OptionsImport options;
    options.csv = &csv;
    ImporteReleve(f.budget, f.postes, f.memoire, f.Apercu_(), "Banque", options);
    ASSERT_NE(f.memoire.Colonnes(csv.entete), nullptr);
    EXPECT_EQ(*f.memoire.Colonnes(csv.entete), csv.colonnes);
    ASSERT_TRUE(f.pile.Annule());
    EXPECT_EQ(f.memoire.Colonnes(csv.entete), nullptr);
}
