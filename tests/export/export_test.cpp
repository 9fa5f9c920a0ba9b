#include "export/table_export.h"

#include <gtest/gtest.h>

namespace {

const std::string Bom = "\xEF\xBB\xBF";

TableauExport Tableau(std::vector<std::vector<std::string>> rangees)
{
    TableauExport t;
    t.titre = "Bilan 1998";
    t.entetes = {"Poste", "D\xE9penses", "Recettes"};
    t.rangees = std::move(rangees);
    t.chiffres = ColonnesChiffres(t.rangees, 3);
    return t;
}

TEST(Csv, TextesEtChiffres)
{
    struct Cas
    {
        const char* nom;
        std::vector<std::string> rangee;
        std::string ligne;
    };
    const Cas cas[] = {
        {"chiffres sans leurs espaces", {"Loyer", "      500,00", "     "}, "Loyer;500,00;"},
        {"accent en UTF-8", {"\xC9pargne", "", "    1500,50"}, "\xC3\x89pargne;;1500,50"},
        {"point-virgule entre guillemets", {"Eau; gaz", "-3,10", ""}, "\"Eau; gaz\";-3,10;"},
        {"guillemet doubl\xE9", {"le \"gros\" achat", "1", ""}, "\"le \"\"gros\"\" achat\";1;"},
        {"fin de ligne dans un texte", {"a\nb", "", "2,00"}, "\"a\nb\";;2,00"},
        {"rangee courte", {"Divers"}, "Divers;;"},
        // An imported description must not run as a formula in the spreadsheet; a negative
        // figure stays a number.
        {"formule neutralis\xE9"
         "e",
         {"=HYPERLINK(\"x\")", "-3,10", ""},
         "\"'=HYPERLINK(\"\"x\"\")\";-3,10;"},
        {"texte qui commence par un signe", {"+33 1 23", "", ""}, "'+33 1 23;;"},
        {"arobase en t\xEA"
         "te",
         {"@SOMME(A1)", "", ""},
         "'@SOMME(A1);;"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto t = Tableau({c.rangee, {"Autre", "1,00", "2,00"}});
        EXPECT_EQ(Csv(t), Bom + "Poste;D\xC3\xA9penses;Recettes\r\n" + c.ligne + "\r\nAutre;1,00;2,00\r\n");
    }
}

TEST(Csv, ColonnesEtTotaux)
{
    struct Cas
    {
        const char* nom;
        std::vector<std::vector<std::string>> rangees;
        std::vector<bool> chiffres;
        std::vector<std::optional<double>> totaux;
    };
    const Cas cas[] = {
        {"deux colonnes de chiffres",
         {{"Loyer", "  500,00", ""}, {"Salaire", "", " 1500,25"}, {"Eau", "  30,50", "   0,75"}},
         {false, true, true},
         {std::nullopt, 530.5, 1501.0}},
        {"une date n'est pas un chiffre",
         {{"01/03/1998", "10", "x"}, {"02/03/1998", "-2,5", "7"}},
         {false, true, false},
         {std::nullopt, 7.5, std::nullopt}},
        {"colonne vide : du texte",
         {{"a", "", ""}},
         {false, false, false},
         {std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto t = Tableau(c.rangees);
        EXPECT_EQ(t.chiffres, c.chiffres);
        const auto totaux = Totaux(t);
        ASSERT_EQ(totaux.size(), c.totaux.size());
        for (std::size_t k = 0; k < totaux.size(); ++k) {
            ASSERT_EQ(totaux[k].has_value(), c.totaux[k].has_value()) << k;
            if (totaux[k]) {
                EXPECT_DOUBLE_EQ(*totaux[k], *c.totaux[k]) << k;
            }
        }
    }
}

TEST(Csv, ChiffreIlisibleEcritCommeTexte)
{
    auto t = Tableau({{"a", "1;2", ""}});
    t.chiffres = {false, true, false};
    EXPECT_EQ(Csv(t), Bom + "Poste;D\xC3\xA9penses;Recettes\r\na;\"1;2\";\r\n");
}

TEST(Tabule, TabulationsEtFinsDeLigne)
{
    const auto t = Tableau({{"Eau\tgaz", "   30,00", ""}, {"Loyer\r\n", "", "  2,00"}, {"=1+1", "-1", ""}});
    EXPECT_EQ(TexteTabule(t),
              "Poste\tD\xE9penses\tRecettes\nEau gaz\t30,00\t\nLoyer  \t\t2,00\n'=1+1\t-1\t\n");
}

} // namespace

TEST(Csv, EntetesSansLeursEspaces)
{
    TableauExport t;
    t.entetes = {"Compte",
                 "    D\xE9"
                 "bit",
                 "    Cr\xE9"
                 "dit"};
    t.rangees = {{"Banque", "", "      12,00"}};
    t.chiffres = ColonnesChiffres(t.rangees, 3);
    EXPECT_EQ(Csv(t), Bom + "Compte;D\xC3\xA9"
                            "bit;Cr\xC3\xA9"
                            "dit\r\nBanque;;12,00\r\n");
    EXPECT_EQ(TexteTabule(t), "Compte\tD\xE9"
                              "bit\tCr\xE9"
                              "dit\nBanque\t\t12,00\n");
}

TEST(NomFichierRapport, RapportCompteEtPeriode)
{
    EXPECT_EQ(NomFichierRapport({"R\xE9partition", "Banque", "2025-03"}), "Repartition-Banque-2025-03");
    EXPECT_EQ(NomFichierRapport({"R\xE9partition", " Compte  courant ", "2025-03"}),
              "Repartition-Compte_courant-2025-03");
    // What a file name should not hold is left out; an empty part leaves no "--".
    EXPECT_EQ(NomFichierRapport({"Bilan", "", "a/b\\c:d*?\"<>|", "\xC9t\xE9 \x8Ak\xEF"}),
              "Bilan-abcd-Ete_Ski");
    EXPECT_EQ(NomFichierRapport({"..", "/"}), "Tableau");
}
