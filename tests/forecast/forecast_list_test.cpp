/*
 * Checks the forecast list kept in Budget.prv, together with the functions that build and split
 * its lines. A line holds a key, made of year, two-digit month and category in capitals, then a
 * no-break space and the amount. The fixture writes a file in a temporary folder and loads it; the
 * tests then read a category's twelve months, replace them, and compare the saved bytes. A changed
 * flag decides whether saving writes anything.
 */
#include "forecast/forecast_list.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

const std::string NBSP = "\xA0";
const std::string Electricite = "\xC9lectricit\xE9"; // "Électricité"

// Ends the last line with CR LF too, which is the form a save produces.
std::string Fichier(const std::vector<std::string>& lignes)
{
    std::string r;
    for (const auto& l : lignes)
        r += l + "\r\n";
    return r;
}

// The list loaded from a file of these lines.
class ListeChargee : public ::testing::Test
{
protected:
    // Loading must leave the changed flag clear, or a later save would rewrite a file that was
    // only read. Gtest's fatal assertions need a function returning void, so this helper returns
    // nothing.
    void Charge(const std::vector<std::string>& lignes)
    {
        dossier.Ecrit("Budget.prv", Fichier(lignes));
        liste.Charge(dossier.Base());
        ASSERT_FALSE(liste.Modifie());
    }
    std::string Sauve()
    {
        liste.Sauve(dossier.Base());
        return dossier.Lit("Budget.prv");
    }

    DossierTemporaire dossier;
    Previsions liste;
};

TEST(CleePrevi, AnneeMoisSurDeuxChiffresEtPosteEnMajusculesAZ)
{
    EXPECT_EQ(CleePrevi(2024, 3, "Loyer"), "202403LOYER");
    EXPECT_EQ(CleePrevi(1998, 12, "frais de banque"), "199812FRAIS DE BANQUE");
    // Accented letters stay as they are.
    EXPECT_EQ(CleePrevi(1998, 1, "\xE9lectricit\xE9"), "199801\xE9LECTRICIT\xE9");
    // The year is written as it stands, without padding: 98 and month 1 give "9801". Only the
    // month is filled to two digits.
    EXPECT_EQ(CleePrevi(98, 1, "Eau"), "9801EAU");
    EXPECT_EQ(CleePrevi(-5, 10, "Eau"), "-510EAU");
}

TEST(LignePrevi, CoupeeASonDernierEspaceInsecable)
{
    struct Cas
    {
        std::string ligne, cle, montant;
    };
    // The last no-break space is the one that counts because a category may contain one itself.
    // With none in the line, even "LOYER450" is all key and the amount is empty.
    const Cas cas[] = {
        {"202403LOYER" + NBSP + "450", "202403LOYER", "450"},
        {"202403AUTO" + NBSP + "MOTO" + NBSP + "90", "202403AUTO" + NBSP + "MOTO", "90"},
        {"202403LOYER" + NBSP, "202403LOYER", ""},
        {"202403LOYER450", "202403LOYER450", ""},
        {" ", " ", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        EXPECT_EQ(ClePartie(c.ligne), c.cle);
        EXPECT_EQ(MontantPartie(c.ligne), c.montant);
    }
    // Letter case is ignored, but the whole key must match: neither a longer nor a shorter
    // category will do.
    EXPECT_TRUE(LigneDeCle("202403loyer" + NBSP + "1", "202403LOYER"));
    EXPECT_FALSE(LigneDeCle("202403LOYERS" + NBSP + "1", "202403LOYER"));
    EXPECT_FALSE(LigneDeCle("202403LOY" + NBSP + "1", "202403LOYER"));
}

TEST_F(ListeChargee, LitLesDouzeMoisDUnPosteEtDUneAnnee)
{
    Charge({" ", "199801AUTO" + NBSP + "100", "199801AUTOMOBILE" + NBSP + "200",
            "199803auto" + NBSP + "300", // a key typed in small letters still matches
            "199803AUTO" + NBSP + "310", // the last matching line wins
            "199702AUTO" + NBSP + "999",
            "9802AUTO" + NBSP + "98", // a two-digit year is another year
            "199804AUTO",             // no no-break space: all key, no amount
            "199805AUTO450", "199806" + Electricite + NBSP + "60",
            "199812AUTO" + NBSP + "MOTO" + NBSP + "70"});
    // Index 0 is January. March holds 310 because it replaces the earlier 300. April has no
    // amount, May's digits belong to its key, and December belongs to the category with a no-break
    // space in its name.
    const MontantsAnnee autoAttendu = {"100", "", "310", "", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(liste.Lit(1998, "Auto"), autoAttendu);
    EXPECT_EQ(liste.Lit(1998, "auto"), autoAttendu);
    EXPECT_EQ(liste.Lit(1998, "Automobile")[0], "200");
    EXPECT_EQ(liste.Lit(1998, "Automobile")[2], "");
    EXPECT_EQ(liste.Lit(98, "Auto")[1], "98");
    EXPECT_EQ(liste.Lit(1997, "Auto")[1], "999");
    EXPECT_EQ(liste.Lit(1998, Electricite)[5], "60");
    // Accents are not folded: the small é is another category.
    EXPECT_EQ(liste.Lit(1998, "\xE9lectricit\xE9")[5], "");
    EXPECT_EQ(liste.Lit(1998, "Auto" + NBSP + "moto")[11], "70");
    EXPECT_EQ(liste.Lit(1998, "Auto")[11], "");
    EXPECT_EQ(liste.Lit(1999, "Auto"), MontantsAnnee{});
}

TEST_F(ListeChargee, EcritRemplaceLesLignesDuPosteEtLaisseLesAutres)
{
    Charge({" ", "199801AUTO" + NBSP + "100", "199801AUTOMOBILE" + NBSP + "200", "199803auto" + NBSP + "300",
            "199803AUTO" + NBSP + "310", "199804AUTO", "199702AUTO" + NBSP + "999",
            "199812AUTO" + NBSP + "MOTO" + NBSP + "70"});
    MontantsAnnee montants = liste.Lit(1998, "Auto");
    // An empty amount removes the month: January's old line goes and none replaces it.
    montants[0] = "";
    montants[1] = "120";
    montants[11] = "5";
    liste.Ecrit(1998, "Auto", montants);
    // Writing the same fields again leaves one line per month.
    liste.Ecrit(1998, "auto", montants);
    EXPECT_TRUE(liste.Modifie());
    // Every 1998 line of Auto is dropped, including the small-letter duplicate and the April line
    // without an amount. The filled months are then appended at the end in month order, while the
    // other lines keep their places.
    const std::vector<std::string> attendu = {" ",
                                              "199801AUTOMOBILE" + NBSP + "200",
                                              "199702AUTO" + NBSP + "999",
                                              "199812AUTO" + NBSP + "MOTO" + NBSP + "70",
                                              "199802AUTO" + NBSP + "120",
                                              "199803AUTO" + NBSP + "310",
                                              "199812AUTO" + NBSP + "5"};
    EXPECT_EQ(liste.Lignes(), attendu);
    EXPECT_EQ(Sauve(), Fichier(attendu));
}

TEST_F(ListeChargee, UnFichierChargeSansChangementNEstPasReecrit)
{
    // Mixes CR LF, a bare LF and a last line with no ending, so that any rewriting would change
    // the bytes.
    const std::string octets = " \r\n199801LOYER" + NBSP + "450\nligne sans fin";
    dossier.Ecrit("Budget.prv", octets);
    liste.Charge(dossier.Base());
    EXPECT_EQ(Sauve(), octets);
    liste.Marque();
    // Marked, it is written whole in the program's form: CR LF after every line.
    EXPECT_EQ(Sauve(), Fichier({" ", "199801LOYER" + NBSP + "450", "ligne sans fin"}));
}

TEST(Previsions, UnFichierAbsentLaisseLaListeNeuveQuiCommenceParUnEspace)
{
    DossierTemporaire dossier;
    Previsions liste;
    liste.Charge(dossier.Base());
    EXPECT_EQ(liste.Lignes(), std::vector<std::string>{" "});
    // Nothing has changed yet, so saving must not create the file.
    liste.Sauve(dossier.Base());
    EXPECT_FALSE(std::filesystem::exists(dossier / "Budget.prv"));

    MontantsAnnee montants;
    montants[2] = "450";
    liste.Ecrit(2024, "Loyer", montants);
    liste.Sauve(dossier.Base());
    EXPECT_EQ(dossier.Lit("Budget.prv"), " \r\n202403LOYER" + NBSP + "450\r\n");
    // A missing file at the next load keeps what the list holds, and its flag.
    std::filesystem::remove(dossier / "Budget.prv");
    liste.Charge(dossier.Base());
    // The flag is still set although the list was saved above: neither the save nor the load
    // without a file clears it.
    EXPECT_TRUE(liste.Modifie());
    EXPECT_EQ(liste.Lignes().size(), 2u);
}

} // namespace
