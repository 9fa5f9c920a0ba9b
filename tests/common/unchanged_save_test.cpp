#include "app/data_folder.h"
#include "common/date.h"
#include "ledger/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string A = "25C199803000002/03/1998", B = "25C1998030001Salaire", C = "25C1998030002";

// A ledger loaded and saved with no change in between: the program's own file (CR LF, with or
// without the single-space line a new store writes) comes out byte for byte as it went in; any
// other shape comes out as the load rule reads it, short lines dropped and CR LF after each line,
// which loads to the same lines.
TEST(SauvegardeSansChangement, LeLedgerDuProgrammeRessortOctetPourOctet)
{
    const struct
    {
        std::string octets, sauve;
    } cas[] = {
        {" \r\n" + A + "\r\n" + B + "\r\n", " \r\n" + A + "\r\n" + B + "\r\n"},
        {A + "\r\n" + B + "\r\n", A + "\r\n" + B + "\r\n"},
        {" \r\n", " \r\n"},
        {"", ""},
        {A + std::string(300, 'x') + "\r\n" + B + "\r\n", A + std::string(300, 'x') + "\r\n" + B + "\r\n"},
        // Not the program's shape: the rule's rewrite.
        {A + "\n" + B + "\n", A + "\r\n" + B + "\r\n"},
        {A + "\r" + B + "\r" + C, A + "\r\n" + B + "\r\n" + C + "\r\n"},
        {" \n" + A + "\n", A + "\r\n"},
        {" \r" + A, A + "\r\n"},
        {"abc\r\n" + A + "\r\n\r\n" + B, A + "\r\n" + B + "\r\n"},
        {"  \r\n" + A + "\r\n", A + "\r\n"},
        {A + "\r\n \r\n" + B + "\r\n", A + "\r\n" + B + "\r\n"},
    };
    const DossierTemporaire dossier;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.octets);
        dossier.Ecrit("Budget.bgt", c.octets);
        Ecritures e;
        ASSERT_TRUE(e.Charge(dossier.Base()));
        const auto lignes = e.Lignes();
        e.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bgt"), c.sauve);
        e.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bgt"), c.sauve);
        Ecritures relu;
        ASSERT_TRUE(relu.Charge(dossier.Base()));
        EXPECT_EQ(relu.Lignes(), lignes);
    }
}

// A change, even one made at the load (a posting), writes the lines the store holds, CR LF after
// each, as the file of a new store is no more; a store that read no file writes its
// single-space line.
TEST(SauvegardeSansChangement, UnChangementEcritLesLignesDuStore)
{
    const DossierTemporaire dossier;
    {
        Ecritures nouveau;
        nouveau.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bgt"), " \r\n");
    }
    dossier.Ecrit("Budget.bgt", " \r\n" + A + "\n" + B);
    {
        Ecritures e;
        ASSERT_TRUE(e.Charge(dossier.Base()));
        e.Ajoute(C);
        e.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bgt"), A + "\r\n" + B + "\r\n" + C + "\r\n");
    }
    dossier.Ecrit("Budget.bgt", A + "\n" + B + "\n");
    {
        Ecritures e;
        ASSERT_TRUE(e.Charge(dossier.Base()));
        e.RetireMois("25C199803");
        e.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bgt"), "");
    }
    // Loaded again after a save with changes, then saved with none: the bytes of that save.
    dossier.Ecrit("Budget.bgt", A + "\n");
    {
        Ecritures e;
        ASSERT_TRUE(e.Charge(dossier.Base()));
        e.Ajoute(B);
        e.Sauve(dossier.Base());
        e.Marque();
        e.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bgt"), A + "\r\n" + B + "\r\n");
    }
}

class Horloge1998 : public Horloge
{
public:
    Date Aujourdhui() const override { return {1998, 3, 20}; }
    Heure HeureDuJour() const override { return {10, 20, 30}; }
};

// "Enregistrer" with nothing changed, in a folder whose ledger a first run wrote with its
// single-space line: every data file stays byte for byte as it was.
TEST(SauvegardeSansChangement, EnregistrerSansChangementLaisseChaqueFichier)
{
    const DossierTemporaire dossier;
    const struct
    {
        const char* nom;
        std::string octets;
    } fichiers[] = {
        {"Budget.cpt",
         "Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
         "1000,00\r\n"},
        {"Budget.pst", "Loyer\r\nSalaire\r\n"},
        // Due next month: nothing is posted at this start.
        {"Budget.vrt", "Banque\tLoyer\t15/04/1998\tLoyer\t500,00\t\r\n"},
        {"Budget.bgt", " \r\n" + A + "\r\n" + B + "\r\n" + C +
                           "\r\n25C1998030003\r\n25C1998030004       1200,00\r\n"
                           "25C1998030005\r\n"},
        {"Budget.bnt", "notes\r\n"},
        // Written empty by the first save: a missing one would be written again, as the list
        // left without records by its load counts as changed.
        {"Budget.ddf", ""},
    };
    for (const auto& f : fichiers)
        dossier.Ecrit(f.nom, f.octets);
    Horloge1998 horloge;
    Dossier d(horloge, dossier.Base());
    d.Charge();
    d.Sauve(CommandeEnregistrer);
    for (const auto& f : fichiers)
        EXPECT_EQ(dossier.Lit(f.nom), f.octets) << f.nom;
    for (const char* absent : {"Budget.prv", "Budget.jnl"})
        EXPECT_FALSE(std::filesystem::exists(dossier / absent)) << absent;
}

} // namespace
