#include "common/errors.h"
#include "ledger/budget.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "undo/history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lignes(const Ecritures& e)
{
    std::vector<std::string> r;
    for (std::size_t i = 0; i < e.Taille(); ++i)
        r.emplace_back(e.Ligne(i));
    return r;
}

bool Contient(const Ecritures& e, const std::string& texte)
{
    for (const auto& l : Lignes(e))
        if (l.find(texte) != std::string::npos)
            return true;
    return false;
}

// The categories in their order, one of them already marked.
const std::vector<std::string> Depart{"alimentation", "\xE9pargne", "loyer", "Salaire"};
const std::vector<std::string> LoyerMarque{"alimentation", "\xE9pargne", "Loyer", "Salaire"};

// The ledger on a month of an account, its categories followed by the undo list.
struct Livre
{
    Livre()
    {
        for (const char* p : {"alimentation", "loyer", "salaire", "\xE9pargne"})
            postes.Ajoute(p);
        postes.EcritPostes(Depart); // "Salaire" already used
        postes.Enregistre();
        postes.Suit(&pile);
        budget.Suit(&pile);
        budget.MarquePostes([this]() { return suivis ? &postes : nullptr; });
        budget.SetCompte("Banque", true);
    }
    PileAnnulation pile;
    Postes postes;
    Budget budget{2024, 3};
    bool suivis = true;
};

} // namespace

// The entry marks its category in the table, in the entry's own step, and is filed under the
// marked name; the selector has nothing to hand back.
TEST(Budget, AnEntryMarksItsCategoryInTheTable)
{
    struct Cas
    {
        const char* tape;
        bool suivis;
        const char* classee; // the category cell of the row
        std::vector<std::string> table;
        bool modifiee;
    };
    const Cas cas[] = {
        {"loyer", true, "Loyer", LoyerMarque, true},
        {"Loyer", true, "Loyer", LoyerMarque, true},
        // Already marked: nothing to change in the table.
        {"salaire", true, "Salaire", Depart, false},
        // An accented first letter never carries the mark.
        {"\xE9pargne", true, "\xE9pargne", Depart, false},
        // Not in the table: filed as typed.
        {"divers", true, "divers", Depart, false},
        // A table that is only shown is never marked.
        {"loyer", false, "loyer", Depart, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        Livre f;
        f.suivis = c.suivis;
        ASSERT_TRUE(f.budget.Valide({"05/03/2024", c.tape, "mars", "500", ""}));
        EXPECT_EQ(f.budget.MoisAffiche().Cellule(ColPoste, 0), c.classee);
        EXPECT_EQ(f.postes.Noms(), c.table);
        EXPECT_EQ(f.postes.Modifie(), c.modifiee);
        EXPECT_EQ(f.pile.NbFaites(), 1u);
        EXPECT_EQ(f.pile.NomAnnulation(), "la saisie");
        // One undo takes back the entry and its mark together.
        ASSERT_TRUE(f.pile.Annule());
        EXPECT_EQ(f.budget.MoisAffiche().NbLignes(), 0);
        EXPECT_EQ(f.postes.Noms(), Depart);
        EXPECT_FALSE(f.postes.Modifie());
    }
}

// An entry that is not filed marks nothing and leaves no step.
TEST(Budget, AnEntryNotFiledMarksNothing)
{
    Livre f;
    EXPECT_FALSE(f.budget.Valide({"05/03/2024", "loyer", "rien", "", ""}));
    EXPECT_THROW(f.budget.Valide({"05/03/2024", "loyer", "mauvais", "12x", ""}), ErreurConversion);
    EXPECT_EQ(f.postes.Noms(), Depart);
    EXPECT_FALSE(f.postes.Modifie());
    EXPECT_EQ(f.budget.MoisAffiche().NbLignes(), 0);
    EXPECT_EQ(f.pile.NbFaites(), 0u);
    EXPECT_FALSE(f.pile.Ouverte());
}

// Whoever reads the store, through the ledger or through a reference taken long before, finds
// the month on screen in it; an unchanged month is not written again.
TEST(Budget, EveryReaderOfTheStoreSeesTheMonthOnScreen)
{
    struct Lecteur
    {
        const char* nom;
        std::function<bool(const Ecritures&, Budget&)> voit;
    };
    const Lecteur lecteurs[] = {
        {"by position", [](const Ecritures& e, Budget&) { return Contient(e, "mars"); }},
        {"a pass over every line",
         [](const Ecritures& e, Budget&) {
             bool vu = false;
             e.PourTout([&](std::string_view l) { vu = vu || l.ends_with("mars"); });
             return vu;
         }},
        {"a month read",
         [](const Ecritures& e, Budget& b) {
             bool vu = false;
             e.PourMois(b.MoisAffiche().Cle(), [&](std::string_view l) { vu = vu || l.ends_with("mars"); });
             return vu;
         }},
        {"the balances",
         [](const Ecritures&, Budget& b) {
             std::vector<std::string> comptes{LigneCompte("Banque", "100,00")};
             b.Soldes(comptes);
             return comptes[0].find("-400,00") != std::string::npos;
         }},
        {"the recovery's changes", [](const Ecritures& e, Budget&) { return !e.Ajouts().empty(); }},
    };
    for (const auto& l : lecteurs) {
        SCOPED_TRACE(l.nom);
        Budget budget{2024, 3};
        budget.SetCompte("Banque", true);
        const Ecritures& tenu = budget.Registre(); // as a report window holds it
        budget.Valide({"05/03/2024", "loyer", "mars", "500", ""});
        EXPECT_FALSE(budget.StoreModifie());
        EXPECT_TRUE(l.voit(tenu, budget));
        EXPECT_TRUE(budget.StoreModifie());

        // Read again with no change: the month is not written back a second time.
        const auto generation = tenu.Generation();
        EXPECT_TRUE(Contient(tenu, "mars"));
        EXPECT_EQ(tenu.Generation(), generation);
        // A deletion reaches the store the same way.
        budget.Supprime(0);
        EXPECT_FALSE(Contient(tenu, "mars"));
    }
}
