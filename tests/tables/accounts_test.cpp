#include "app/in_use.h"
#include "tables/accounts.h"

#include "common/errors.h"
#include "ledger/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string nbsp(1, '\xA0');

TEST(LigneCompte, MetLesEspacesInsecablesEtSeRedecoupe)
{
    struct Cas
    {
        std::string nom, solde;
        std::size_t longueur, espaces;
    };
    const Cas cas[] = {
        {"Banque1", "1234,56", 27, 13},           {"", ",00", 27, 24},
        {"Caisse d'\xE9pargne ", "10,00", 27, 5}, // kept as typed, trailing space included
        {std::string(21, 'n'), "12,00", 27, 1},   // exactly 26: the rule's last filler
        {std::string(22, 'n'), "12,00", 28, 1},   // 27: one kept all the same
        {std::string(60, 'n'), "1,50", 65, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom + "|" + c.solde);
        const std::string ligne = LigneCompte(c.nom, c.solde);
        EXPECT_EQ(ligne.size(), c.longueur);
        EXPECT_EQ(ligne, c.nom + std::string(c.espaces, '\xA0') + c.solde);
        std::string nom = "x", solde = "x";
        DecoupeCompte(ligne, nom, solde);
        EXPECT_EQ(nom, c.nom);
        EXPECT_EQ(solde, c.solde);
    }
}

TEST(DecoupeCompte, LignesEcritesALaMain)
{
    struct Cas
    {
        std::string ligne, nom, solde;
    };
    const Cas cas[] = {
        {"Banque" + nbsp + "12,00" + nbsp + "x", "Banque", "12,00" + nbsp + "x"},
        {"Banque" + nbsp + nbsp, "Banque", ""},
        {"Banque", "Banque", ""},
        {nbsp + "5,00", "", "5,00"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        std::string nom, solde;
        DecoupeCompte(c.ligne, nom, solde);
        EXPECT_EQ(nom, c.nom);
        EXPECT_EQ(solde, c.solde);
    }
}

TEST(CompleteSolde, DeuxDecimalesQuandIlEnManque)
{
    const std::pair<std::string, std::string> cas[] = {
        {"12", "12,00"}, {"12,5", "12,50"},  {"", ",00"},        {",5", ",50"},
        {"12,", "12,"},  {"1,234", "1,234"}, {"12,34", "12,34"}, {"1,2,3", "1,2,3"},
    };
    for (const auto& [saisi, complete] : cas) {
        SCOPED_TRACE(saisi);
        EXPECT_EQ(CompleteSolde(saisi), complete);
    }
}

TEST(SoldeTot, SommeDesSoldesInitiaux)
{
    struct Cas
    {
        std::vector<std::pair<std::string, std::string>> comptes;
        std::string total;
    };
    const Cas cas[] = {
        {{}, "           0,00"},
        {{{"Banque", "1234,56"}, {"livret", "100,4"}, {"Banque", ",04"}}, "        1335,00"},
        {{{"a", "-12,5"}, {"b", "2,"}}, "         -10,50"},
        {{{"a", "123456789012,5"}, {"b", "1000000000000"}}, "1123456789012,50"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.total);
        Comptes comptes;
        for (const auto& [nom, solde] : c.comptes)
            comptes.Ajoute(nom, solde);
        EXPECT_EQ(comptes.SoldeTot(), c.total);
    }
}

TEST(SoldeTot, UnSoldeQuiNEstPasUnNombreArreteLeTotal)
{
    for (const std::string solde : {"1,2,3", ""}) {
        SCOPED_TRACE(solde);
        Comptes comptes;
        comptes.Ajoute("Banque", "10,00");
        comptes.Ajoute("Livret", solde);
        try {
            (void)comptes.SoldeTot();
            ADD_FAILURE() << "no error";
        } catch (const ErreurConversion& e) {
            EXPECT_EQ(std::string(e.what()), "'" + solde + "' n'est pas une valeur flottante correcte");
        }
    }
}

TEST(RefusCompte, NomsQuiNePeuventPasEtreAjoutes)
{
    const std::vector<std::string> existants = {LigneCompte("Banque", "12,00"), LigneCompte("ba", ",00")};
    struct Cas
    {
        std::string nom, solde;
        std::optional<std::string> refus;
    };
    const Cas cas[] = {
        {"Livret A", "12,00", std::nullopt},
        {"banque", "12,00", std::nullopt}, // another code: case counts
        {"", ",00", std::nullopt},         // the user gave up: the caller adds nothing
        {"Ban" + nbsp + "que", ",00",
         "L'intitul\xE9 ne peut pas contenir d'espace ins\xE9"
         "cable"},
        {std::string(50, 'z'), ",00",
         "L'intitul\xE9 est trop long : son code de compte (17D4) ne tient pas sur trois chiffres"},
        {"Banque", "5,00", "Le compte Banque existe d\xE9j\xE0"},
        {"ab", ",00",
         "Cet intitul\xE9 a le m\xEAme code de compte (0C3) que le compte ba : leurs \xE9"
         "critures seraient confondues"},
        {"Livret", std::string(250, '1') + ",00",
         "L'intitul\xE9 et le solde ne tiennent pas sur 255 caract\xE8res"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(RefusCompte(c.nom, c.solde, existants), c.refus);
    }
    EXPECT_EQ(RefusCompte(std::string(33, 'z'), ",00", {}), std::nullopt);
    EXPECT_EQ(RefusCompte("Livret", std::string(245, '1') + ",00", existants), std::nullopt);
}

TEST(Suppression, UnCompteEnUsageSeJugeSurLesFaits)
{
    // Banque's code is 25C; "Bnaque" has the same letters, so the same code.
    struct Cas
    {
        const char* nom;
        std::vector<std::string> store, virements, debits;
        bool employe;
    };
    const std::string tab(1, '\t');
    const Cas cas[] = {
        {"Banque", {}, {}, {}, false}, // a capital alone says nothing
        {"Banque",
         {"25C1998030000"
          "05/03/1998"},
         {},
         {},
         true},
        {"Banque",
         {"25C1998039990"
          "05/03/1998"},
         {},
         {},
         true}, // a pending posting
        {"Bnaque",
         {"25C1998030000"
          "05/03/1998"},
         {},
         {},
         true}, // the same lines on screen
        {"Banque",
         {"5841998030000"
          "05/03/1998",
          " "},
         {},
         {},
         false},
        {"Banque",
         {},
         {"Banque" + tab + "Loyer" + tab + "05/03/1998" + tab + "loyer" + tab + "500" + tab},
         {},
         true},
        // Named elsewhere than in its account field, a transfer does not use it.
        {"Banque",
         {},
         {"Caisse" + tab + "Banque" + tab + "05/03/1998" + tab + "Banque" + tab + tab},
         {},
         false},
        {"Banque", {}, {}, {"Carte" + tab + "Banque" + tab + "05/03/1998" + tab + "10/03/1998"}, true},
        {"Carte", {}, {}, {"Carte" + tab + "Banque" + tab + "05/03/1998" + tab + "10/03/1998"}, true},
        {"Banq", {}, {}, {"Carte" + tab + "Banque" + tab + "05/03/1998" + tab + "10/03/1998"}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom + (c.store.empty() ? std::string() : " " + c.store[0]));
        DossierTemporaire dossier;
        std::string fichier;
        for (const auto& l : c.store)
            fichier += l + "\r\n";
        dossier.Ecrit("Budget.bgt", fichier);
        Ecritures store;
        store.Charge(dossier.Base());
        EXPECT_EQ(CompteEmploye(c.nom, store, c.virements, c.debits), c.employe);

        Comptes comptes;
        comptes.Ajoute("caisse", "1,00");
        comptes.Ajoute(c.nom, "1,00");
        const Comptes::Emploi employe = [&](const std::string& nom) {
            return CompteEmploye(nom, store, c.virements, c.debits);
        };
        EXPECT_EQ(comptes.RefusSuppression(1, employe),
                  c.employe ? std::optional<std::string>("Ce compte est d\xE9j\xE0 utilis\xE9")
                            : std::nullopt);
        comptes.Supprime(1, true, employe);
        EXPECT_EQ(comptes.Noms().size(), c.employe ? 2u : 1u);
        EXPECT_EQ(comptes.Noms()[0], "caisse");
    }
}

TEST(Modification, LeSoldeChangeLeNomReste)
{
    Comptes comptes;
    comptes.Ajoute("Banque", "1000,00");
    comptes.Ajoute("caisse", "5,50");
    comptes.ModifieSolde(0, "12,34");
    EXPECT_EQ(comptes.Lignes()[0], "Banque" + std::string(16, '\xA0') + "12,34");
    EXPECT_EQ(comptes.Lignes()[1], LigneCompte("caisse", "5,50"));
    EXPECT_EQ(comptes.SoldeTot(), "          17,84");
    EXPECT_TRUE(comptes.Modifie());
    comptes.ModifieSolde(5, "1,00"); // no such line: nothing happens
    EXPECT_EQ(comptes.Lignes().size(), 2u);

    const std::pair<std::string, std::optional<std::string>> soldes[] = {
        {"12,34", std::nullopt},
        {",00", std::nullopt},
        {"1,234", std::nullopt},
        {"1,2,3", "'1,2,3' n'est pas une valeur flottante correcte"},
        {std::string(250, '1') + ",00", "L'intitul\xE9 et le solde ne tiennent pas sur 255 caract\xE8res"},
    };
    for (const auto& [solde, refus] : soldes) {
        SCOPED_TRACE(solde);
        EXPECT_EQ(RefusSolde("Banque", solde), refus);
    }
}

TEST(Suppression, LaQuestionCiteLaLigneEtLaReponseMarqueLaTable)
{
    DossierTemporaire dossier;
    const std::vector<std::string> lignes = {LigneCompte("banque", "12,00"), LigneCompte("livret", "3,50"),
                                             LigneCompte("banque", "1,00")};
    for (const bool oui : {false, true}) {
        SCOPED_TRACE(oui);
        dossier.Ecrit("Budget.cpt", lignes[0] + "\r\n" + lignes[1] + "\r\n" + lignes[2] + "\r\n");
        Comptes comptes;
        comptes.Charge(dossier.Base());
        ASSERT_FALSE(comptes.Modifie());
        EXPECT_EQ(comptes.QuestionSuppression(1),
                  "Supprimer le compte livret" + std::string(17, '\xA0') + "3,50 ?");
        comptes.Supprime(1, oui, {});
        EXPECT_TRUE(comptes.Modifie());
        EXPECT_EQ(comptes.Lignes(), oui ? std::vector<std::string>({lignes[0], lignes[2]}) : lignes);
        EXPECT_EQ(comptes.Noms(), oui ? std::vector<std::string>({"banque", "banque"})
                                      : std::vector<std::string>({"banque", "livret", "banque"}));
    }
}

TEST(FichierComptes, ChargeEtSauveOctetPourOctet)
{
    DossierTemporaire dossier;
    const std::string banque = "Banque" + std::string(16, '\xA0') + "12,00";
    const std::string epargne = "\xC9pargne" + std::string(16, '\xA0') + "100,00";
    const std::string longue(300, 'L');
    // LF and a last line without an end are read too.
    dossier.Ecrit("Budget.cpt", banque + "\r\n" + epargne + "\n" + longue);

    Comptes comptes;
    comptes.Charge(dossier.Base());
    EXPECT_EQ(comptes.Lignes(), (std::vector<std::string>{banque, epargne, std::string(255, 'L')}));
    EXPECT_FALSE(comptes.Modifie());

    // Nothing changed: the file is not touched.
    std::filesystem::remove(dossier / "Budget.cpt");
    comptes.Sauve(dossier.Base());
    EXPECT_FALSE(std::filesystem::exists(dossier / "Budget.cpt"));

    comptes.Ajoute("caisse", "5,50");
    comptes.Sauve(dossier.Base());
    EXPECT_TRUE(comptes.Modifie());
    EXPECT_EQ(dossier.Lit("Budget.cpt"), banque + "\r\n" + epargne + "\r\n" + std::string(255, 'L') +
                                             "\r\ncaisse" + std::string(17, '\xA0') + "5,50\r\n");

    // A missing file leaves the table empty.
    Comptes vide;
    vide.Charge((dossier / "Autre.bgt").string());
    EXPECT_TRUE(vide.Lignes().empty());
    EXPECT_FALSE(vide.Modifie());
}

TEST(FichierComptes, LesErreursDeFichierSontSignalees)
{
    DossierTemporaire dossier;
    // A folder in the file's place exists but cannot be read as a file.
    std::filesystem::create_directory(dossier / "Budget.cpt");
    Comptes comptes;
    comptes.Ajoute("caisse", "5,50");
    try {
        comptes.Charge(dossier.Base());
        ADD_FAILURE() << "no error";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(std::string(e.what()), "Ne peut ouvrir le fichier " + (dossier / "Budget.cpt").string());
    }
    EXPECT_EQ(comptes.Lignes().size(), 1u);

    const std::string ailleurs = (dossier / "absent" / "Budget.bgt").string();
    try {
        comptes.Sauve(ailleurs);
        ADD_FAILURE() << "no error";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(std::string(e.what()), "Ne peut cr\xE9"
                                         "er le fichier " +
                                             (dossier / "absent" / "Budget.cpt").string() +
                                             " : fichier ou dossier introuvable");
    }
}

} // namespace
