// Undo and redo at the scale of a real ledger: typed entries, imports into many months, undos,
// redos and saves over a generated ledger of decades, against a run that never undid.
#include "app/data_files.h"
#include "generator.h"
#include "import/import.h"
#include "import/memory.h"
#include "ledger/budget.h"
#include "support/temp_folder.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "undo/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The program's data over a folder, as the program holds them; its saves tell the undo list.
struct Programme
{
    explicit Programme(const std::string& base) : donnees(base)
    {
        donnees.Ajoute(comptes);
        donnees.Ajoute(postes);
        donnees.Ajoute(budget);
        donnees.Ajoute(memoire);
        donnees.ChargeTout();
        donnees.Suit(&pile);
        comptes.Suit(&pile);
        postes.Suit(&pile);
        budget.Suit(&pile);
        budget.MarquePostes([this] { return &postes; });
        budget.SetCompte(ComptesBench()[0], true);
        budget.MoisAffiche().SetPointage(true);
    }
    FichiersDonnees donnees;
    Comptes comptes;
    Postes postes;
    Budget budget{2000, 6};
    MemoireImport memoire;
    PileAnnulation pile;
};

enum Sorte {
    Saisie_,
    SaisieAilleurs, // an entry dated in another month, filed there
    Pointage,
    Suppression,
    Navigation,
    Import,
    Sauvegarde,
    Annule,
    Retablit,
};

struct Evenement
{
    Sorte sorte;
    int a = 0, b = 0, c = 0;
};

// The accounts and months the events play in: few, so that imports, entries and the month on
// screen keep meeting in the same months.
constexpr int NbComptes = 3, NbMois = 8;

std::string Compte(int a)
{
    return ComptesBench()[static_cast<std::size_t>(a % NbComptes)];
}

// Month k of the play, from June 2000.
std::pair<int, int> MoisDe(int k)
{
    const int m = 5 + k % NbMois;
    return {2000 + m / 12, 1 + m % 12};
}

std::string Date(int jour, int annee, int mois)
{
    char t[16];
    std::snprintf(t, sizeof t, "%02d/%02d/%04d", 1 + jour % 28, mois, annee);
    return t;
}

// The account of an import: its months are those from month a % NbMois.
std::string CompteImporte(const Evenement& e)
{
    return Compte(e.a / NbMois);
}

// `c` lines of the statement over `b % 5 + 2` months from month a, each with its bank id.
Apercu Releve(const Programme& p, const Evenement& e, int numero)
{
    Apercu r;
    r.format = "OFX";
    r.compteBanque = "FR76-" + CompteImporte(e);
    const auto& noms = p.postes.Noms();
    const int mois = 2 + e.b % 5;
    for (int i = 0; i < e.c; ++i) {
        LigneApercu& l = r.lignes.emplace_back();
        const auto [annee, m] = MoisDe(e.a + i % mois);
        l.op.date = {annee, m, 1 + (i * 7 + e.b) % 28};
        l.op.centimes = (i + e.b) % 4 == 0 ? 10000 + i : -(100 + (i * 37 + e.b) % 9000);
        l.op.id = std::to_string(numero) + "-" + std::to_string(i);
        l.libelle = "CB " + std::to_string(numero) + " " + std::to_string(i);
        l.normalise = l.libelle;
        l.poste = l.propose = noms[static_cast<std::size_t>(i + e.b) % noms.size()];
        l.coche = true;
    }
    return r;
}

// Applies a change; false when it was refused (a full month) and so changed nothing.
bool Applique(Programme& p, const Evenement& e, int numero)
{
    Mois& m = p.budget.MoisAffiche();
    const auto& noms = p.postes.Noms();
    const std::string poste = noms[static_cast<std::size_t>(e.b) % noms.size()];
    try {
        switch (e.sorte) {
        case Saisie_:
            p.budget.Valide({Date(e.a, m.Annee(), m.NumeroMois()), poste, "saisie " + std::to_string(numero),
                             std::to_string(e.b % 90) + ",5", ""});
            break;
        case SaisieAilleurs: {
            const auto [annee, mois] = MoisDe(e.a);
            p.budget.ClasseDansSonMois(
                {Date(e.b, annee, mois), poste, "ailleurs " + std::to_string(numero), "", "12"});
            break;
        }
        case Pointage:
            p.budget.Marque(ColPointage, e.a % (m.NbLignes() + 1));
            break;
        case Suppression:
            p.budget.Supprime(e.a % (m.NbLignes() + 1));
            break;
        case Navigation:
            if (e.c == 1) {
                p.budget.SetCompte(Compte(e.a), true);
            } else {
                const auto [annee, mois] = MoisDe(e.a);
                p.budget.AllerA(annee, mois);
            }
            break;
        case Import: {
            // As the import window files a statement: one step holding the month on screen,
            // what the import remembers and every month filed into.
            const Apercu apercu = Releve(p, e, numero);
            const std::string compte = CompteImporte(e);
            Pas pas(p.budget.Pile(), "l'import du relev\xE9");
            GardeMois(pas, p.budget);
            GardeTable(pas, p.memoire);
            for (const auto& l : apercu.lignes)
                GardeStockage(pas, p.budget, CleMois(CodeCompte(compte), l.op.date.annee, l.op.date.mois));
            p.budget.EcritMois();
            ::Importe(apercu, p.budget.Registre(), p.postes, p.memoire, compte, e.b % 2 == 0);
            p.budget.LitMois();
            pas.Termine();
            break;
        }
        case Sauvegarde:
            p.donnees.SauveTout();
            break;
        case Annule:
        case Retablit:
            break;
        }
    } catch (const std::runtime_error&) {
        return false; // a full month: refused, nothing changed
    }
    return true;
}

// Where the ledger stands: the run that never undid goes there too, as the user saw it.
struct Ecran
{
    std::string compte;
    int annee, mois;
    bool operator==(const Ecran&) const = default;
};
Ecran EcranDe(const Programme& p)
{
    const Mois& m = p.budget.MoisAffiche();
    return {m.NomCompte(), m.Annee(), m.NumeroMois()};
}

} // namespace

// Random sequences over a ledger of decades: the files saved are byte for byte those of a run
// that made only the changes still in effect, in the same order, and never undid; and every
// undo and redo moves exactly one step.
TEST(PileAnnulation, AtScaleFilesAreThoseOfARunThatNeverUndid)
{
    const int graines = std::getenv("VARNEL_UNDO_SEEDS") ? std::atoi(std::getenv("VARNEL_UNDO_SEEDS")) : 4;
    const auto lignes = GenereLedger(20'000);
    for (int graine = 0; graine < graines; ++graine) {
        SCOPED_TRACE("seed " + std::to_string(graine));
        std::mt19937 hasard(static_cast<unsigned>(1000 + graine));
        const DossierTemporaire sujet, temoin;
        EcritDonnees(sujet.Base(), lignes);
        EcritDonnees(temoin.Base(), lignes);
        Programme p(sujet.Base());

        struct Entree
        {
            Evenement e;
            int numero;
            bool actif = true;
        };
        std::vector<Entree> journal;
        std::vector<std::size_t> faites, defaites;
        for (int i = 0; i < 40; ++i) {
            static const Sorte Tirages[] = {Saisie_,    Saisie_,    SaisieAilleurs, Pointage, Suppression,
                                            Navigation, Navigation, Import,         Import,   Import,
                                            Sauvegarde, Annule,     Annule,         Annule,   Retablit,
                                            Retablit,   Retablit};
            const Evenement e{Tirages[hasard() % std::size(Tirages)], static_cast<int>(hasard() % 1000),
                              static_cast<int>(hasard() % 1000),
                              static_cast<int>(hasard() % 2 == 0 ? hasard() % 2 : 20 + hasard() % 400)};
            if (e.sorte == Annule || e.sorte == Retablit) {
                auto& de = e.sorte == Annule ? faites : defaites;
                auto& vers = e.sorte == Annule ? defaites : faites;
                const std::size_t nbFaites = p.pile.NbFaites();
                ASSERT_EQ(e.sorte == Annule ? p.pile.Annule() : p.pile.Retablit(), !de.empty());
                // One step at a time, never two, never none.
                ASSERT_EQ(p.pile.NbFaites(), de.empty()          ? nbFaites
                                             : e.sorte == Annule ? nbFaites - 1
                                                                 : nbFaites + 1);
                if (de.empty())
                    continue;
                journal[de.back()].actif = e.sorte == Retablit;
                vers.push_back(de.back());
                de.pop_back();
                // Going back shows the step's month: to the run without it, a move there.
                const Ecran ecran = EcranDe(p);
                journal.push_back({{Navigation, 0, 0, 1}, 0});
                journal.push_back({{Navigation, 0, 0, 0}, 0});
                journal[journal.size() - 2].e.a = [&] {
                    for (int k = 0; k < NbComptes; ++k)
                        if (Compte(k) == ecran.compte)
                            return k;
                    return 0;
                }();
                journal.back().e.a = [&] {
                    for (int k = 0; k < NbMois; ++k)
                        if (MoisDe(k) == std::pair{ecran.annee, ecran.mois})
                            return k;
                    return 0;
                }();
                continue;
            }
            const std::size_t avant = p.pile.NbFaites();
            const bool retablissable = p.pile.PeutRetablir();
            const int numero = static_cast<int>(journal.size());
            if (!Applique(p, e, numero))
                continue;
            journal.push_back({e, numero});
            if (p.pile.NbFaites() > avant) {
                for (auto d : defaites)
                    journal[d].actif = false;
                defaites.clear();
                faites.push_back(journal.size() - 1);
            } else {
                // Nothing kept: what could be redone still can.
                EXPECT_EQ(p.pile.PeutRetablir(), retablissable) << e.sorte;
            }
        }
        p.donnees.SauveTout();

        Programme t(temoin.Base());
        for (const auto& j : journal) {
            if (j.actif) {
                ASSERT_TRUE(Applique(t, j.e, j.numero)) << j.e.sorte;
            }
        }
        t.donnees.SauveTout();

        for (const char* f : {"Budget.bgt", "Budget.pst", "Budget.imp", "Budget.cpt"}) {
            SCOPED_TRACE(f);
            const std::string a = sujet.Lit(f), b = temoin.Lit(f);
            EXPECT_EQ(a.size(), b.size());
            EXPECT_TRUE(a == b);
        }
    }
}

namespace {

std::size_t NbLignes(const std::string& fichier)
{
    return static_cast<std::size_t>(std::count(fichier.begin(), fichier.end(), '\n'));
}

} // namespace

// One entry, undone and redone, then an import into many months, undone and redone, then a
// save: each undo and redo moves one step, the files are those of the entry and the import made
// once, and the import's lines are six per entry and one per pending posting of its months,
// which became a row when its month was written back. With the month on screen among the
// import's months and without it.
TEST(PileAnnulation, EntryThenImportUndoneAndRedoneAreEachMadeOnce)
{
    const auto lignes = GenereLedger(20'000);
    for (const bool surEcran : {true, false}) {
        SCOPED_TRACE(surEcran ? "the month on screen among the import's" : "the month on screen apart");
        const DossierTemporaire sujet, temoin;
        EcritDonnees(sujet.Base(), lignes);
        EcritDonnees(temoin.Base(), lignes);
        const std::size_t avant = NbLignes(sujet.Lit("Budget.bgt"));
        // 400 lines over six months of the first account, June 2000 (on screen) among them or
        // not, and January 2001 (a pending posting) among them.
        const Evenement saisie{Saisie_, 3, 4, 0}, import{Import, surEcran ? 7 : 2, 4, 400};
        Programme p(sujet.Base());
        ASSERT_TRUE(Applique(p, saisie, 1));
        ASSERT_TRUE(p.pile.Annule());
        ASSERT_TRUE(p.pile.Retablit());
        EXPECT_FALSE(p.pile.Retablit());
        ASSERT_TRUE(Applique(p, import, 2));
        EXPECT_EQ(p.pile.NbFaites(), 2u);
        const std::size_t importe = p.budget.Registre().Taille();
        ASSERT_TRUE(p.pile.Annule());
        EXPECT_EQ(p.pile.NomAnnulation(), "la saisie");
        ASSERT_TRUE(p.pile.Retablit());
        EXPECT_FALSE(p.pile.Retablit());
        EXPECT_EQ(p.pile.NbFaites(), 2u);
        EXPECT_EQ(p.budget.Registre().Taille(), importe);
        p.donnees.SauveTout();

        Programme t(temoin.Base());
        ASSERT_TRUE(Applique(t, saisie, 1));
        ASSERT_TRUE(Applique(t, import, 2));
        t.donnees.SauveTout();
        const std::string a = sujet.Lit("Budget.bgt"), b = temoin.Lit("Budget.bgt");
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
        EXPECT_EQ(sujet.Lit("Budget.imp"), temoin.Lit("Budget.imp"));

        // Pending postings of the months written back: one line more each.
        std::size_t postings = 0;
        std::vector<std::string> cles;
        for (int k = 0; k < 6; ++k) {
            const auto [annee, mois] = MoisDe(import.a + k);
            cles.push_back(CleMois(CodeCompte(Compte(0)), annee, mois));
        }
        if (!surEcran)
            cles.push_back(CleMois(CodeCompte(Compte(0)), 2000, 6)); // the entry's month
        for (const auto& l : lignes)
            if (l.substr(9, 4) == "9990" && std::find(cles.begin(), cles.end(), l.substr(0, 9)) != cles.end())
                ++postings;
        EXPECT_GT(postings, 0u);
        EXPECT_EQ(NbLignes(a), avant + 6 * 401 + postings);
    }
}

// The list keeps at most so many steps and so many bytes: past either, the oldest steps that
// can be undone go, the last one always stays and what can be redone is never dropped.
TEST(PileAnnulation, TheOldestStepsGoPastTheBounds)
{
    {
        SCOPED_TRACE("a hundred steps by default");
        PileAnnulation pile;
        Comptes comptes;
        comptes.Suit(&pile);
        for (int i = 0; i < 105; ++i)
            comptes.Ajoute("Compte " + std::to_string(i), "1,00");
        EXPECT_EQ(pile.NbFaites(), 100u);
        while (pile.Annule()) {
        }
        // The first five additions can no longer go back.
        ASSERT_EQ(comptes.Lignes().size(), 5u);
        EXPECT_EQ(comptes.Lignes().back(), LigneCompte("Compte 4", "1,00"));
    }
    const auto lignes = GenereLedger(2'000);
    const DossierTemporaire d;
    EcritDonnees(d.Base(), lignes);
    Programme p(d.Base());
    const Evenement petit{Import, 0, 4, 20}, grand{Import, 0, 4, 600};
    ASSERT_TRUE(Applique(p, petit, 1));
    const std::size_t unPetit = p.pile.Octets();
    ASSERT_TRUE(Applique(p, grand, 2));
    ASSERT_TRUE(p.pile.Annule());
    // Undone, the import's step holds its lines, nine bytes each at least.
    EXPECT_GE(p.pile.Octets(), unPetit + 600 * 6 * 9);
    const std::size_t tout = p.pile.Octets();
    ASSERT_TRUE(p.pile.Retablit());
    EXPECT_LT(p.pile.Octets(), tout);
    {
        SCOPED_TRACE("the bytes");
        p.pile.Borne(100, 1);
        // The last step stays, larger than the bound as it is.
        EXPECT_EQ(p.pile.NbFaites(), 1u);
        EXPECT_EQ(p.pile.NomAnnulation(), "l'import du relev\xE9");
        ASSERT_TRUE(p.pile.Annule());
        EXPECT_EQ(p.pile.NbFaites(), 0u);
        EXPECT_TRUE(p.pile.PeutRetablir());
        ASSERT_TRUE(Applique(p, petit, 3));
        EXPECT_FALSE(p.pile.PeutRetablir());
        EXPECT_EQ(p.pile.NbFaites(), 1u);
        EXPECT_LT(p.pile.Octets(), tout);
    }
    {
        SCOPED_TRACE("the steps, what can be redone kept");
        p.pile.Borne(2, PileAnnulation::OctetsMax);
        ASSERT_TRUE(Applique(p, petit, 4));
        ASSERT_TRUE(Applique(p, petit, 5));
        EXPECT_EQ(p.pile.NbFaites(), 2u);
        ASSERT_TRUE(p.pile.Annule());
        ASSERT_TRUE(p.pile.Annule());
        EXPECT_FALSE(p.pile.Annule());
        EXPECT_TRUE(p.pile.Retablit());
        EXPECT_TRUE(p.pile.Retablit());
        EXPECT_FALSE(p.pile.Retablit());
    }
}
