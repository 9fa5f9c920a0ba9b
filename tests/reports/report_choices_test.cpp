/*
 * Checks how the choices kept for each report are read from, noted in and written to Budget.rap.
 * Most tests go round the same path: Charge or Note fills a ChoixRapports, De gives back one
 * report's choices, and Sauve writes them into the temporary folder. The expectations pin the
 * exact bytes of the file, the values dropped when noted, and the line number given when a damaged
 * file is refused.
 */
#include "reports/report_choices.h"

#include "common/errors.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using Portee = ChoixRapport::Portee;

// Fields are separated by tabs and lines end in CR LF. A period is a four-digit year, a two-digit
// month and, where there is one, a number of months; without it the number reads as 0. The
// accented name is kept as the single byte C9, which has to come back unchanged.
const std::string FichierRap = "VARNEL RAPPORTS 1\r\n"
                               "BILAN\tCOMPTES\tTOUS\r\n"
                               "BILAN\tPERIODE\t1997\t01\r\n"
                               "DEPENSES PAR POSTE\tCOMPTES\tCHOISIS\tBanque\t\xC9pargne\r\n"
                               "DEPENSES PAR POSTE\tPERIODE\t1998\t03\t6\r\n"
                               "REPARTITION\tCOMPTES\tCE COMPTE\r\n"
                               "REPARTITION\tPERIODE\t1998\t11\r\n"
                               "REPARTITION\tGRAPHIQUE\tSECTEURS\tLOG\r\n";

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and no
// choices.
class Choix : public ::testing::Test
{
protected:
    DossierTemporaire dossier;
    ChoixRapports choix;
};

TEST_F(Choix, LuPuisEcritOctetPourOctet)
{
    dossier.Ecrit("Budget.rap", FichierRap);
    choix.Charge(dossier.Base());
    EXPECT_EQ(choix.De("REPARTITION"),
              (ChoixRapport{Portee::CeCompte, {}, 1998, 11, 0, {"SECTEURS", "LOG"}}));
    EXPECT_EQ(choix.De("DEPENSES PAR POSTE"),
              (ChoixRapport{Portee::Choisis, {"Banque", "\xC9pargne"}, 1998, 3, 6, {}}));
    EXPECT_EQ(choix.De("BILAN"), (ChoixRapport{Portee::Tous, {}, 1997, 1, 0, {}}));
    // A report with nothing kept goes by its own rules.
    EXPECT_EQ(choix.De("AUTRE"), ChoixRapport{});

    // The same choices noted again: the file is not written.
    std::filesystem::last_write_time(dossier / "Budget.rap", std::filesystem::file_time_type{});
    // The file's time was just set to a default value, so any write would show as a changed time.
    choix.Note("BILAN", choix.De("BILAN"));
    choix.Sauve(dossier.Base());
    choix.Enregistre();
    EXPECT_EQ(std::filesystem::last_write_time(dossier / "Budget.rap"), std::filesystem::file_time_type{});

    choix.Note("BILAN", {Portee::Choisis, {"Livret"}, 1999, 12, 0, {}});
    choix.Sauve(dossier.Base());
    choix.Enregistre();
    // Only the two BILAN lines may change; from the first DEPENSES line on, the file must match
    // the original byte for byte.
    const std::string attendu = "VARNEL RAPPORTS 1\r\n"
                                "BILAN\tCOMPTES\tCHOISIS\tLivret\r\n"
                                "BILAN\tPERIODE\t1999\t12\r\n" +
                                FichierRap.substr(FichierRap.find("DEPENSES"));
    EXPECT_EQ(dossier.Lit("Budget.rap"), attendu);
}

TEST_F(Choix, RienAGarderAucunFichier)
{
    choix.Charge(dossier.Base());
    EXPECT_FALSE(choix.ACreer());
    choix.Sauve(dossier.Base());
    EXPECT_FALSE(std::filesystem::exists(dossier / "Budget.rap"));
    // Looking at the reports never asks for a save of its own.
    choix.Note("REPARTITION", {Portee::Tous, {}, 2026, 4, 0, {}});
    // A first note leaves Modifie false and shows only through ACreer, so a caller that needs the
    // file created has to ask both.
    EXPECT_FALSE(choix.Modifie());
    EXPECT_TRUE(choix.ACreer());
    choix.Sauve(dossier.Base());
    EXPECT_EQ(dossier.Lit("Budget.rap"),
              "VARNEL RAPPORTS 1\r\nREPARTITION\tCOMPTES\tTOUS\r\nREPARTITION\tPERIODE\t2026\t04\r\n");
}

// What a line cannot hold or a reader would refuse is left out when noted, so that the file
// always reads back.
TEST_F(Choix, CeQuUneLigneNeTientPasNEstPasGarde)
{
    // Year 12345 and month 13 can't be held, and the 7 months go with them. Banque goes because
    // this scope keeps no list, and "A\tB" because the tab separates fields.
    choix.Note("REPARTITION", {Portee::CeCompte, {"Banque"}, 12345, 13, 7, {"", "LOG", "A\tB"}});
    EXPECT_EQ(choix.De("REPARTITION"), (ChoixRapport{Portee::CeCompte, {}, 0, 0, 0, {"LOG"}}));
    // Here the year and month are good, so only the 601 months fall back to 0; the empty name and
    // the one with a tab leave the list.
    choix.Note("BILAN", {Portee::Choisis, {"Banque", "", "Li\tvret"}, 1998, 2, 601, {}});
    EXPECT_EQ(choix.De("BILAN"), (ChoixRapport{Portee::Choisis, {"Banque"}, 1998, 2, 0, {}}));
    // Written as it stands, this name would read back as report A followed by an unknown keyword
    // B, and the whole file would be refused.
    choix.Note("A\tB", {Portee::Tous, {}, 0, 0, 0, {}});
    choix.Sauve(dossier.Base());
    ChoixRapports relu;
    relu.Charge(dossier.Base());
    EXPECT_EQ(relu.Lignes(), choix.Lignes());
    EXPECT_EQ(relu.De("BILAN"), choix.De("BILAN"));
}

TEST_F(Choix, UnFichierAbimeEstRefuseEtRienNEstLu)
{
    struct Cas
    {
        std::string octets;
        int ligne;
    };
    const Cas cas[] = {
        {"VARNEL RAPPORTS 2\r\n", 1},
        {"VARNEL RAPPORTS 1\r\nBILAN\tCOMPTES\tQUELQUES\r\n", 2},
        {"VARNEL RAPPORTS 1\r\nBILAN\tCOMPTES\tTOUS\tBanque\r\n", 2},
        {"VARNEL RAPPORTS 1\r\nBILAN\tCOMPTES\tCHOISIS\t\r\n", 2},
        {"VARNEL RAPPORTS 1\r\nBILAN\tPERIODE\t1998\r\n", 2},
        {"VARNEL RAPPORTS 1\r\nBILAN\tPERIODE\t1998\t13\r\n", 2},
        {"VARNEL RAPPORTS 1\r\nBILAN\tPERIODE\t998\t01\r\n", 2},
        {"VARNEL RAPPORTS 1\r\nBILAN\tPERIODE\t1998\t01\t0\r\n", 2},
        {"VARNEL RAPPORTS 1\r\nBILAN\tPERIODE\t1998\t+1\r\n", 2},
        {"VARNEL RAPPORTS 1\r\n\r\nBILAN\tCOULEUR\tBLEU\r\n", 3},
        {"VARNEL RAPPORTS 1\r\n\tCOMPTES\tTOUS\r\n", 2},
        {"VARNEL RAPPORTS 1\r\nBILAN\tGRAPHIQUE\r\n", 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.octets);
        dossier.Ecrit("Budget.rap", c.octets);
        ChoixRapports lu;
        // Noted before the load, so the last check shows that a refused file also leaves no
        // earlier choice behind.
        lu.Note("BILAN", {Portee::Tous, {}, 1998, 1, 0, {}});
        try {
            lu.Charge(dossier.Base());
            ADD_FAILURE() << "read";
        } catch (const ErreurFichier& e) {
            EXPECT_NE(std::string(e.what()).find("(ligne " + std::to_string(c.ligne) + ")"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(lu.De("BILAN"), ChoixRapport{});
    }
}

TEST_F(Choix, UnFichierVideOuDeLignesVidesNeGardeRien)
{
    // A file of zero bytes is accepted even without the header line; a header alone or followed by
    // blank lines also keeps nothing.
    for (const std::string octets : {"", "VARNEL RAPPORTS 1\r\n", "VARNEL RAPPORTS 1\r\n\r\n\r\n"}) {
        dossier.Ecrit("Budget.rap", octets);
        ChoixRapports lu;
        lu.Charge(dossier.Base());
        EXPECT_EQ(lu.De("BILAN"), ChoixRapport{});
    }
}

} // namespace
