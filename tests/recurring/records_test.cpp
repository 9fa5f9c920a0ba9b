#include "recurring/deferred_debits.h"
#include "recurring/transfers.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using Textes = std::vector<std::string>;

TEST(LitChamps, ChaqueChampJusquAuTabLeDernierEstLeReste)
{
    struct Cas
    {
        std::string fiche;
        std::size_t nombre;
        Textes champs;
        std::string rejointe;
    };
    const Cas cas[] = {
        {"Banque\tLoyer\t05/03/1998\tLoyer mars\t500,00\t",
         6,
         {"Banque", "Loyer", "05/03/1998", "Loyer mars", "500,00", ""},
         "Banque\tLoyer\t05/03/1998\tLoyer mars\t500,00\t"},
        // Trailing empty fields are kept, and nothing is trimmed.
        {" A \t\t  /  /    \t\t\t", 6, {" A ", "", "  /  /    ", "", "", ""}, " A \t\t  /  /    \t\t\t"},
        // Fewer TABs: a field with no TAB left is empty and consumes nothing.
        {"A\tB", 6, {"A", "", "", "", "", "B"}, "A\t\t\t\t\tB"},
        {"A\tB\tC", 4, {"A", "B", "", "C"}, "A\tB\t\tC"},
        // The blank record: five empty fields, the sixth a space.
        {" ", 6, {"", "", "", "", "", " "}, "\t\t\t\t\t "},
        {"", 6, {"", "", "", "", "", ""}, "\t\t\t\t\t"},
        // More TABs than fields: the last field takes them.
        {"A\tB\tC\tD\tE\tF\tG", 6, {"A", "B", "C", "D", "E", "F\tG"}, "A\tB\tC\tD\tE\tF\tG"},
        {"Carte\tBanque\t25/02/1998\t05/03/1998",
         4,
         {"Carte", "Banque", "25/02/1998", "05/03/1998"},
         "Carte\tBanque\t25/02/1998\t05/03/1998"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fiche);
        const auto champs = LitChamps(c.fiche, c.nombre);
        EXPECT_EQ(champs, c.champs);
        EXPECT_EQ(JointChamps(champs), c.rejointe);
    }
}

class Fichiers : public ::testing::Test
{
protected:
    DossierTemporaire dossier;
};

TEST_F(Fichiers, VerifRetireLesFichesSansCompteOuTropCourtesEtMarque)
{
    struct Cas
    {
        const char* nom;
        std::string fichier;
        Textes restent;
        bool marque;
    };
    const std::string bonne = "Carte\tBanque\t25/02/1998\t05/03/1998";
    const Cas cas[] = {
        {"deux retraits de suite",
         "\tBanque\t25/02/1998\t05/03/1998\r\nCarte\r\n" + bonne + "\r\n",
         {bonne},
         true},
        {"fiche vide", " \r\n", {}, true},
        {"14 et 15 caracteres", "ABCDEFGHIJKLMN\r\nABCDEFGHIJKLMNO\r\n", {"ABCDEFGHIJKLMNO"}, true},
        {"derniere retiree", bonne + "\r\nX\r\n", {bonne}, true},
        {"rien a retirer", bonne + "\r\n" + bonne + "\r\n", {bonne, bonne}, false},
        {"fichier vide", "", {}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        dossier.Ecrit("Budget.ddf", c.fichier);
        DebitsDifferes liste;
        liste.Charge(dossier.Base());
        EXPECT_EQ(liste.Fiches(), c.restent);
        EXPECT_EQ(liste.ASauver(), c.marque);
        EXPECT_FALSE(liste.Modifie()); // the next start drops them again: no question at close
    }
}

TEST_F(Fichiers, SansFichierVirementsGardentLaFicheVideEtDebitsFinissentVides)
{
    Virements virements;
    virements.Charge(dossier.Base());
    EXPECT_EQ(virements.Fiches(), Textes{" "});
    EXPECT_FALSE(virements.ASauver());
    virements.Sauve(dossier.Base());
    EXPECT_FALSE(std::filesystem::exists(dossier / "Budget.vrt"));

    DebitsDifferes debits;
    debits.Charge(dossier.Base());
    EXPECT_TRUE(debits.Fiches().empty());
    EXPECT_TRUE(debits.ASauver());
    debits.Sauve(dossier.Base());
    EXPECT_EQ(dossier.Lit("Budget.ddf"), "");
    EXPECT_TRUE(debits.ASauver()) << "saved only once the save batch went through";
    debits.Enregistre();
    EXPECT_FALSE(debits.ASauver());
}

TEST_F(Fichiers, ChargeEtSauveALIdentiqueSeulementQuandMarque)
{
    const std::string fichier = "Banque\tLoyer\t05/03/1998\tLoyer\t500,00\t\r\n"
                                "A\tB\r\n"
                                " \r\n";
    dossier.Ecrit("Budget.vrt", fichier);
    Virements virements;
    virements.Charge(dossier.Base());
    EXPECT_EQ(virements.Fiches(), (Textes{"Banque\tLoyer\t05/03/1998\tLoyer\t500,00\t", "A\tB", " "}));
    std::filesystem::remove(dossier / "Budget.vrt");
    virements.Sauve(dossier.Base());
    EXPECT_FALSE(std::filesystem::exists(dossier / "Budget.vrt"));

    // The postings hand the records back: saved at quit, but no reason to ask at close.
    Textes copie;
    virements.GetVir(copie);
    virements.SetVir(copie);
    EXPECT_TRUE(virements.ASauver());
    EXPECT_FALSE(virements.Modifie());
    virements.Sauve(dossier.Base());
    EXPECT_EQ(dossier.Lit("Budget.vrt"), fichier);
}

// Date, account (cut or padded to 25), amount (right-aligned in 10, spending first), then which
// way and the label.
TEST(LigneListe, Virement)
{
    const std::string compte = "Banque" + std::string(19, ' ');
    const std::pair<std::string, std::string> cas[] = {
        {" ", std::string(36, ' ')},
        {"Banque\tLoyer\t05/03/1998\tLoyer\t100\t25",
         "05/03/1998 " + compte + "       100  D\xE9pense  Loyer"},
        {"Banque\tSalaire\t05/03/1998\tPaie\t\t25", "05/03/1998 " + compte + "        25  Recette  Paie"},
        {"Un nom de compte bien trop long\tP\t05/03/1998\t\t1234567,50\t",
         "05/03/1998 Un nom de compte bien tro1234567,50  D\xE9pense"},
        {"Banque\tP\t05/03/1998\tL\t\t", "05/03/1998 " + compte + std::string(10, ' ') + "  L"},
    };
    Virements v;
    for (const auto& [fiche, ligne] : cas) {
        SCOPED_TRACE(fiche);
        EXPECT_EQ(v.LigneListe(fiche), ligne);
    }
}

TEST(LigneListe, DebitDiffere)
{
    DebitsDifferes d;
    EXPECT_EQ(d.LigneListe("Carte\tBanque\t25/02/1998\t05/03/1998"), "25/02/1998 Carte <-- Banque");
    EXPECT_EQ(d.LigneListe(" "), "  <-- ");
}

// The card of the transfers window: written back, moved, added to, deleted from.
class Carte : public ::testing::Test
{
protected:
    void SetUp() override
    {
        liste.SetVir({"Banque\tLoyer\t05/03/1998\tLoyer\t500,00\t", "A\tB"});
        liste.Sauve(dossier.Base());
        liste.Enregistre(); // the save went through: the flags are cleared
        liste.Ouvre();
    }
    Textes Lue() const { return liste.Champs(); }

    DossierTemporaire dossier;
    Virements liste;
};

TEST_F(Carte, EcritFicheGardeLesChampsNonTouchesTelsQuels)
{
    liste.Suivant();
    auto lue = Lue();
    ASSERT_EQ(lue, (Textes{"A", "", "", "", "", "B"}));
    // The date field shows its empty form; untouched, the record stays byte for byte.
    auto carte = lue;
    carte[VirDate] = "  /  /    ";
    lue[VirDate] = "  /  /    ";
    EXPECT_FALSE(liste.EcritFiche(carte, lue));
    EXPECT_EQ(liste.Fiches()[1], "A\tB");

    carte[VirLibelle] = "Epargne";
    carte[VirDepense] = " 12.50 ";
    EXPECT_FALSE(liste.EcritFiche(carte, lue));
    EXPECT_EQ(liste.Fiches()[1], "A\t\t\tEpargne\t 12,50 \tB");
}

TEST_F(Carte, EcritFicheRefuseDateOuMontantIllisibleSansRienChanger)
{
    struct Cas
    {
        std::size_t champ;
        std::string texte;
        std::optional<std::string> refus; // the message, or the stored text when accepted
        std::string garde;
    };
    const Cas cas[] = {
        {VirDate, "31/02/1998",
         "Date incorrecte : tapez une date du calendrier sous la forme jj/mm/aaaa, "
         "ou laissez le champ vide.",
         ""},
        {VirDate, "05/03/98  ",
         "Date incorrecte : tapez une date du calendrier sous la forme jj/mm/aaaa, "
         "ou laissez le champ vide.",
         ""},
        {VirDate, "  /  /    ", std::nullopt, "  /  /    "},
        {VirDate, "29/02/2000", std::nullopt, "29/02/2000"},
        {VirDepense, "12,5x", "'12,5x' n'est pas une valeur flottante correcte", ""},
        {VirDepense, "1.2.3", "'1.2.3' n'est pas une valeur flottante correcte", ""},
        {VirDepense, "1.234,5", "'1.234,5' n'est pas une valeur flottante correcte", ""},
        {VirRecette, "   ", std::nullopt, "   "},
        {VirRecette, "", std::nullopt, ""},
        {VirRecette, "-7.25", std::nullopt, "-7,25"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const std::string avant = liste.Fiches()[0];
        const auto lue = Lue();
        auto carte = lue;
        carte[c.champ] = c.texte;
        const auto refus = liste.EcritFiche(carte, lue);
        if (c.refus) {
            ASSERT_TRUE(refus);
            EXPECT_EQ(refus->champ, c.champ);
            EXPECT_EQ(refus->message, *c.refus);
            EXPECT_EQ(liste.Fiches()[0], avant);
        } else {
            EXPECT_FALSE(refus);
            EXPECT_EQ(LitChamps(liste.Fiches()[0], NbChampsVirement)[c.champ], c.garde);
            liste.SetVir({avant, "A\tB"});
        }
    }
}

TEST_F(Carte, FicheDePlusDe255CaracteresRefusee)
{
    const auto lue = Lue();
    auto carte = lue;
    const std::size_t reste = 255 - JointChamps(lue).size() + lue[VirLibelle].size();
    carte[VirLibelle] = std::string(reste, 'x');
    EXPECT_FALSE(liste.EcritFiche(carte, lue));
    EXPECT_EQ(liste.Fiches()[0].size(), 255u);
    const auto lue2 = Lue();
    carte = lue2;
    carte[VirLibelle] += "y";
    const auto refus = liste.EcritFiche(carte, lue2);
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->champ, std::size_t{VirLibelle});
    EXPECT_EQ(liste.Fiches()[0].size(), 255u);
}

TEST_F(Carte, DeplacementsAjoutEtSuppression)
{
    liste.Precedent();
    EXPECT_EQ(liste.Position(), 0u);
    liste.Suivant();
    liste.Suivant();
    EXPECT_EQ(liste.Position(), 1u);
    EXPECT_FALSE(liste.ASauver());

    liste.Ajoute();
    EXPECT_EQ(liste.Position(), 2u);
    EXPECT_EQ(liste.Fiches().back(), " ");
    EXPECT_TRUE(liste.ASauver());
    EXPECT_TRUE(liste.Modifie());

    liste.Sauve(dossier.Base());
    liste.Enregistre();
    liste.Supprime(false); // Annuler: kept, yet marked
    EXPECT_EQ(liste.Fiches().size(), 3u);
    EXPECT_TRUE(liste.ASauver());
    liste.Supprime(true); // the last one: the position follows
    EXPECT_EQ(liste.Fiches().size(), 2u);
    EXPECT_EQ(liste.Position(), 1u);
    liste.Precedent();
    liste.Supprime(true);
    EXPECT_EQ(liste.Fiches(), Textes{"A\tB"});
    EXPECT_EQ(liste.Position(), 0u);
}

TEST_F(Carte, ListeVideMontreUneFicheVideQuiNeMarqueRien)
{
    liste.SetVir({});
    liste.Sauve(dossier.Base());
    liste.Enregistre();
    liste.Ouvre();
    EXPECT_EQ(liste.Fiches(), Textes{" "});
    EXPECT_FALSE(liste.ASauver());
    liste.Ferme();
    EXPECT_TRUE(liste.Fiches().empty());

    // Deleting the only record leaves a blank card; closing leaves the list empty.
    liste.SetVir({"A\tB"});
    liste.Sauve(dossier.Base());
    liste.Enregistre();
    liste.Ouvre();
    liste.Supprime(true);
    EXPECT_EQ(liste.Fiches(), Textes{" "});
    liste.Ferme();
    EXPECT_TRUE(liste.Fiches().empty());
    EXPECT_TRUE(liste.ASauver());

    // A blank card the user typed on stays.
    liste.Ouvre();
    auto lue = Lue();
    auto carte = lue;
    carte[VirCompte] = "Banque";
    liste.MarqueModifie();
    EXPECT_FALSE(liste.EcritFiche(carte, lue));
    liste.Ferme();
    EXPECT_EQ(liste.Fiches(), Textes{"Banque\t\t\t\t\t "});
}

} // namespace
