#include "app/data_files.h"
#include "common/text.h"
#include "desk/notepad.h"
#include "forecast/forecast_list.h"
#include "ledger/budget.h"
#include "recurring/transfers.h"
#include "support/temp_folder.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "undo/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Copies the lines out, so a snapshot stays as it was when the store changes afterwards.
std::vector<std::string> Lues(const Ecritures& e)
{
    std::vector<std::string> r;
    for (std::size_t i = 0; i < e.Taille(); ++i)
        r.emplace_back(e.Ligne(i));
    return r;
}

// Each month key's lines as the index serves them, beside the same taken from the lines.
void VerifieIndex(const Ecritures& e)
{
    // The expected lists come from a plain scan in store order. Lines shorter than a key belong to
    // no month and are left out.
    const auto lignes = Lues(e);
    std::map<std::string, std::vector<std::string>> attendu;
    for (const auto& l : lignes)
        if (l.size() >= LongueurCle)
            attendu[l.substr(0, LongueurCle)].push_back(l);
    for (const auto& [cle, du] : attendu) {
        std::vector<std::string> servi;
        e.PourMois(cle, [&](std::string_view l) { servi.emplace_back(l); });
        EXPECT_EQ(servi, du) << cle;
        // The first three characters of a key are the account's code, for example 25C in
        // 25C202401.
        EXPECT_TRUE(e.ACode(cle.substr(0, 3)));
    }
}

// Builds one ledger row as NbColonnes lines, one per column: key, row number, column digit, then
// the text in column 2 only. The digit is a single character, so this works for at most ten
// columns.
std::string Rangee(const std::string& cle, int r, const std::string& texte)
{
    std::string s;
    for (int c = 0; c < NbColonnes; ++c)
        s += cle + NumeroRangee(r) + static_cast<char>('0' + c) + (c == 2 ? texte : "") + "\r\n";
    return s;
}

} // namespace

// A month's lines taken out and put back at their places, whatever was done to the store in
// between, leave every line where it was and the index serving each month its own lines.
TEST(LignesDuMois, PutBackAtTheirPlaces)
{
    // a and b are two months of one account, and c is another account in the same month as a, so
    // the keys differ in either part.
    const std::string a = "25C202401", b = "25C202402", c = "30A202401";
    const struct
    {
        const char* nom;
        std::string fichier;
    } cas[] = {
        {"months apart", Rangee(a, 0, "a0") + Rangee(a, 1, "a1") + Rangee(b, 0, "b0") + Rangee(c, 0, "c0")},
        {"months interleaved", Rangee(a, 0, "a0") + Rangee(b, 0, "b0") + Rangee(a, 1, "a1") +
                                   Rangee(c, 0, "c0") + Rangee(b, 1, "b1")},
        {"month last", Rangee(b, 0, "b0") + Rangee(c, 0, "c0") + Rangee(a, 0, "a0")},
        {"month alone", Rangee(a, 0, "a0")},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        const DossierTemporaire dossier;
        dossier.Ecrit("Budget.bgt", k.fichier);
        Ecritures e;
        ASSERT_TRUE(e.Charge(dossier.Base()));
        const auto avant = Lues(e);
        // Each pass ends with the store as it began, so the three keys start from the same lines.
        // In some cases a key has no line at all, and putting that back must remove what was added
        // since.
        for (const std::string& cle : {a, b, c}) {
            SCOPED_TRACE(cle);
            const LignesMois gardees = e.Releve(cle);
            // A write-back: the month out, new rows at the end, another month written after.
            e.RetireMois(cle);
            e.Ajoute(cle + "0000x");
            // Taken before the other month changes, because the places recorded are those of this
            // moment. The redo below therefore puts this one back before the other.
            const LignesMois ecrites = e.Releve(cle);
            // Picks a key different from cle: b when cle is c, otherwise c.
            const std::string autreCle = c == cle ? b : c;
            const LignesMois autreAvant = e.Releve(autreCle);
            e.RetireMois(autreCle);
            e.Ajoute(autreCle + "0000y");
            const auto apres = Lues(e);
            const LignesMois autre = e.Releve(autreCle);
            // Back, the last change first, as the undo list goes.
            e.Remet(autreAvant);
            e.Remet(gardees);
            EXPECT_EQ(Lues(e), avant);
            VerifieIndex(e);
            // And forth again, as a redo does.
            e.Remet(ecrites);
            e.Remet(autre);
            EXPECT_EQ(Lues(e), apres);
            VerifieIndex(e);
            // Undone a second time, from a state that a redo produced rather than a direct change.
            e.Remet(autreAvant);
            e.Remet(gardees);
            EXPECT_EQ(Lues(e), avant);
        }
        // What the recovery of unsaved work replays on the file gives the same lines.
        {
            // A second store reads the untouched file, then replays the removals before the
            // additions. In the other order, removing a month would also take out the lines just
            // added for it.
            Ecritures f;
            f.Charge(dossier.Base());
            for (const auto& k : e.Retraits())
                f.RetireMois(k);
            for (const auto l : e.Ajouts())
                f.Ajoute(l);
            // The replay adds its lines at the end while the undo put them back in place, so only
            // the contents are compared, not the order.
            auto x = Lues(e), y = Lues(f);
            std::sort(x.begin(), x.end());
            std::sort(y.begin(), y.end());
            EXPECT_EQ(x, y);
        }
        // The store saved after all that is the file it read.
        e.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bgt"), k.fichier);
    }
}

// The months of one step go back at their places in one piece, whether the step kept them all
// before changing any or kept each in its turn after changing the ones before; and forth again.
TEST(TraceStockage, MonthsOfAStepGoBackAtTheirPlaces)
{
    const std::string a = "25C202401", b = "25C202402", c = "30A202401";
    const std::string fichier = Rangee(a, 0, "a0") + Rangee(b, 0, "b0") + Rangee(a, 1, "a1") +
                                Rangee(c, 0, "c0") + Rangee(b, 1, "b1") + Rangee(c, 1, "c1");
    const struct
    {
        const char* nom;
        std::vector<std::string> ordre;
        bool changeAuFur; // each month changed before the next is kept
    } cas[] = {
        {"all kept first", {a, b, c}, false},
        {"each kept after the ones before changed", {a, b, c}, true},
        {"the last month first, each in its turn", {c, b, a}, true},
        {"a month kept twice", {b, a, b, c}, true},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        const DossierTemporaire dossier;
        dossier.Ecrit("Budget.bgt", fichier);
        Budget budget{2024, 1};
        budget.Charge(dossier.Base());
        PileAnnulation pile;
        budget.Suit(&pile);
        const auto avant = Lues(budget.Registre());
        // A write-back: the month out, its rows again at the end with one more.
        const auto change = [&](const std::string& cle) {
            Ecritures& e = budget.Registre();
            std::vector<std::string> lignes;
            e.PourMois(cle, [&](std::string_view l) { lignes.emplace_back(l); });
            e.RetireMois(cle);
            for (const auto& l : lignes)
                e.Ajoute(l);
            e.Ajoute(cle + "0090x");
        };
        {
            Pas pas(&pile, "l'import du relev\xE9");
            GardeMois(pas, budget);
            std::vector<std::string> faits;
            for (const auto& cle : k.ordre) {
                GardeStockage(pas, budget, cle);
                if (k.changeAuFur && std::find(faits.begin(), faits.end(), cle) == faits.end()) {
                    change(cle);
                    faits.push_back(cle);
                }
            }
            if (!k.changeAuFur)
                for (const auto& cle : k.ordre)
                    change(cle);
            pas.Termine();
        }
        const auto apres = Lues(budget.Registre());
        ASSERT_NE(apres, avant);
        for (int tour = 0; tour < 2; ++tour) {
            ASSERT_TRUE(pile.Annule());
            EXPECT_EQ(Lues(budget.Registre()), avant);
            VerifieIndex(budget.Registre());
            ASSERT_TRUE(pile.Retablit());
            EXPECT_EQ(Lues(budget.Registre()), apres);
            VerifieIndex(budget.Registre());
        }
        ASSERT_TRUE(pile.Annule());
        budget.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bgt"), fichier);
    }
}

TEST(PileAnnulation, NamesOrderAndSteps)
{
    Comptes comptes;
    PileAnnulation pile;
    int changements = 0;
    pile.SurChangement([&] { ++changements; });
    comptes.Suit(&pile);
    EXPECT_FALSE(pile.PeutAnnuler());
    EXPECT_FALSE(pile.Annule());
    comptes.Ajoute("Banque", "10,00");
    comptes.Ajoute("Livret", "5,00");
    comptes.ModifieSolde(0, "12,00");
    comptes.ModifieSolde(5, "1,00");     // no such line: no step
    comptes.Supprime(1, false, nullptr); // given up: no step
    EXPECT_EQ(pile.NbFaites(), 3u);
    EXPECT_EQ(pile.NomAnnulation(), "la modification du solde");
    EXPECT_EQ(changements, 3);

    const auto trois = comptes.Cliche();
    ASSERT_TRUE(pile.Annule());
    EXPECT_EQ(pile.NomAnnulation(), "l'ajout du compte");
    EXPECT_EQ(pile.NomRetablissement(), "la modification du solde");
    EXPECT_EQ(comptes.Lignes(),
              (std::vector<std::string>{LigneCompte("Banque", "10,00"), LigneCompte("Livret", "5,00")}));
    ASSERT_TRUE(pile.Annule());
    ASSERT_TRUE(pile.Annule());
    EXPECT_TRUE(comptes.Lignes().empty());
    EXPECT_FALSE(comptes.Modifie()); // the flag goes back too: the file would not be written
    EXPECT_FALSE(pile.Annule());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pile.Retablit());
    EXPECT_FALSE(pile.Retablit());
    EXPECT_EQ(comptes.Cliche(), trois);

    // Once the files are written, a state put back differs from them: it is written again.
    pile.Enregistre();
    pile.Annule();
    EXPECT_TRUE(comptes.Modifie());
    pile.Retablit();

    // A new change ends what could be redone.
    pile.Annule();
    comptes.Ajoute("Caisse", "0,00");
    EXPECT_FALSE(pile.PeutRetablir());
    EXPECT_EQ(pile.NomAnnulation(), "l'ajout du compte");

    // A step opened inside another joins it; nothing can be undone while one is open.
    {
        Pas dehors(&pile, "l'import du relev\xE9");
        comptes.Ajoute("Autre", "0,00");
        EXPECT_FALSE(pile.Annule());
        dehors.Termine();
    }
    EXPECT_EQ(pile.NomAnnulation(), "l'import du relev\xE9");

    // An operation that stopped half-way puts back what it had changed, and leaves no step.
    const auto avant = comptes.Cliche();
    const std::size_t n = pile.NbFaites();
    {
        Pas pas(&pile, "l'import du relev\xE9");
        comptes.Ajoute("Partiel", "0,00");
        pas.Abandonne();
    }
    EXPECT_EQ(comptes.Cliche(), avant);
    EXPECT_EQ(pile.NbFaites(), n);
    EXPECT_FALSE(pile.Ouverte());
}

// Each small table goes back to its exact state, flags included, and forth again.
TEST(PileAnnulation, EverySmallTableGoesBackAndForth)
{
    struct Notes : TexteNotes
    {
        std::vector<std::string> lignes;
        bool modifie = false;
        std::vector<std::string> Lignes() const override { return lignes; }
        void Remplace(const std::vector<std::string>& l) override
        {
            lignes = l;
            modifie = false;
        }
        bool Modifie() const override { return modifie; }
        void MarqueEnregistre() override { modifie = false; }
        void MarqueModifie() override { modifie = true; }
        void PermetSaisie(bool) override {}
    } notes;
    const DossierTemporaire dossier;
    BlocNotes bloc(notes);
    bloc.Charge(dossier.Base());
    Postes postes;
    Virements virements;
    Previsions previsions;

    PileAnnulation pile;
    postes.Suit(&pile);
    auto enEtape = [&](auto& table, const std::function<void()>& faire) {
        const auto avant = table.Cliche();
        {
            Pas pas(&pile, "une modification");
            GardeTable(pas, table);
            faire();
            pas.Termine();
        }
        const auto apres = table.Cliche();
        ASSERT_NE(avant, apres);
        ASSERT_TRUE(pile.Annule());
        EXPECT_EQ(table.Cliche(), avant);
        ASSERT_TRUE(pile.Retablit());
        EXPECT_EQ(table.Cliche(), apres);
        ASSERT_TRUE(pile.Annule());
        EXPECT_EQ(table.Cliche(), avant);
    };
    {
        SCOPED_TRACE("notepad");
        enEtape(bloc, [&] {
            notes.lignes = {"une note"};
            notes.modifie = true;
        });
        EXPECT_FALSE(bloc.Modifie());
    }
    {
        SCOPED_TRACE("categories");
        enEtape(postes, [&] { postes.Ajoute("loisirs"); });
        postes.Ajoute("loisirs");
        enEtape(postes, [&] { postes.EcritPostes({"Loisirs"}); });
    }
    {
        SCOPED_TRACE("transfers, with the card's own blank record");
        virements.Ouvre();
        enEtape(virements, [&] {
            virements.EcritFiche({"Banque", "Loyer", "05/01/2024", "Loyer", "500,00", ""},
                                 virements.Champs());
            virements.MarqueModifie();
            virements.Ferme();
        });
        EXPECT_FALSE(virements.Modifie());
        EXPECT_FALSE(virements.ASauver());
    }
    {
        SCOPED_TRACE("forecasts");
        enEtape(previsions, [&] {
            MontantsAnnee m;
            m[0] = "100";
            previsions.Ecrit(2024, "Loisirs", m);
        });
    }
    {
        SCOPED_TRACE("a change that changed nothing leaves no step");
        const std::size_t n = pile.NbFaites();
        {
            Pas pas(&pile, "rien");
            GardeTable(pas, previsions);
            pas.Termine();
        }
        postes.Renomme(0, "   ");
        EXPECT_EQ(pile.NbFaites(), n);
    }
}

namespace {

// The data of one run, as the program holds them, over the files of a folder.
struct Programme
{
    explicit Programme(const std::string& base) : donnees(base)
    {
        donnees.Ajoute(comptes);
        donnees.Ajoute(postes);
        donnees.Ajoute(budget);
        donnees.ChargeTout();
        comptes.Suit(&pile);
        postes.Suit(&pile);
        budget.Suit(&pile);
        budget.MarquePostes([this] { return &postes; });
        budget.SetCompte("Banque", true);
        budget.MoisAffiche().SetPointage(true);
    }
    FichiersDonnees donnees;
    Comptes comptes;
    Postes postes;
    Budget budget{2024, 1};
    PileAnnulation pile;
};

const char* const Noms[] = {"Banque", "Livret"};

// One random action. The numbers a and b are raw draws, reduced by modulo against the data present
// when the event is applied, so a replay gives the same result only from the same state.
struct Evenement
{
    int sorte;
    int a, b;
};

// Kinds below NbSortes are carried out by Applique. Annule and Retablit start at that value and
// are handled by the test loop, which passes them to the pile.
enum {
    Saisie_,
    Correction,
    Suppression,
    Pointage,
    Navigation,
    Import,
    AjoutCompte,
    Solde,
    SuppressionCompte,
    AjoutPoste,
    RenommePoste,
    SuppressionPoste,
    MarquePoste,
    NbSortes,
    Annule = NbSortes,
    Retablit,
};

std::string Texte(int n)
{
    return "t" + std::to_string(n);
}

void Applique(Programme& p, const Evenement& e)
{
    Mois& m = p.budget.MoisAffiche();
    const auto& noms = p.postes.Noms();
    const std::string poste =
        noms.empty() ? std::string() : noms[static_cast<std::size_t>(e.b) % noms.size()];
    const std::string jour = (e.a % 28 < 9 ? "0" : "") + std::to_string(e.a % 28 + 1);
    auto date = [&](const Mois& mois) {
        return jour + "/" + (mois.NumeroMois() < 10 ? "0" : "") + std::to_string(mois.NumeroMois()) + "/2024";
    };
    switch (e.sorte) {
    case Saisie_:
        p.budget.Valide({date(m), poste, Texte(e.a), std::to_string(e.b % 50) + ",5", ""});
        break;
    case Correction:
        if (m.NbLignes() > 0 && m.Corrige(e.a % m.NbLignes()))
            p.budget.Valide({date(m), poste, Texte(e.b), "", "7"});
        break;
    case Suppression:
        p.budget.Supprime(e.a % (m.NbLignes() + 1));
        break;
    case Pointage:
        p.budget.Marque(ColPointage, e.a % (m.NbLignes() + 1));
        break;
    case Navigation:
        if (e.b % 3 == 0)
            p.budget.SetCompte(Noms[e.a % 2], true);
        else
            p.budget.AllerA(2024, 1 + e.a % 3);
        break;
    case Import: {
        // As an import files entries: the month on screen first goes back to the store, the
        // months are filled apart and written, and the month on screen is read again, all in
        // one step.
        Pas pas(&p.pile, "l'import du relev\xE9");
        GardeMois(pas, p.budget);
        p.budget.EcritMois();
        Mois autre(2024, 1 + e.a % 3);
        autre.SetNomCompte(Noms[e.b % 2]);
        GardeStockage(pas, p.budget, autre.Cle());
        autre.LitMois(p.budget.Registre());
        autre.Valide({date(autre), poste, "import " + Texte(e.a), "", "3,25"});
        autre.EcritMois(p.budget.Registre());
        p.budget.LitMois();
        pas.Termine();
        break;
    }
    case AjoutCompte:
        p.comptes.Ajoute("Compte " + Texte(e.a), "10,00");
        break;
    case Solde:
        if (!p.comptes.Lignes().empty())
            p.comptes.ModifieSolde(static_cast<std::size_t>(e.a) % p.comptes.Lignes().size(),
                                   std::to_string(e.b) + ",00");
        break;
    case SuppressionCompte:
        if (!p.comptes.Lignes().empty())
            p.comptes.Supprime(
                static_cast<std::size_t>(e.a) % p.comptes.Lignes().size(), true,
                [&p](const std::string& nom) { return p.budget.Registre().ACode(CodeCompte(nom)); });
        break;
    case AjoutPoste:
        p.postes.Ajoute("poste " + Texte(e.a));
        break;
    case RenommePoste:
        if (!noms.empty())
            p.postes.Renomme(static_cast<std::size_t>(e.a) % noms.size(), "renomm\xE9 " + Texte(e.b));
        break;
    case SuppressionPoste:
        if (!noms.empty())
            p.postes.Supprime(static_cast<std::size_t>(e.a) % noms.size(), true);
        break;
    case MarquePoste:
        if (!noms.empty()) {
            auto marques = noms;
            auto& n = marques[static_cast<std::size_t>(e.a) % marques.size()];
            n = MajusculeInitiale(n);
            p.postes.EcritPostes(marques);
        }
        break;
    }
}

// A date one year back, which no file written during the test can bear: a file still showing it
// was not written.
const fs::file_time_type Ancien = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);

void Prepare(const DossierTemporaire& d)
{
    const std::string a = CodeCompte("Banque"), b = CodeCompte("Livret");
    d.Ecrit("Budget.cpt", LigneCompte("Banque", "100,00") + "\r\n" + LigneCompte("Livret", "5,00") + "\r\n");
    // The string is cut after \xE9 because a hex escape takes in all the hex digits that follow,
    // and the b of "bit" is one.
    d.Ecrit("Budget.pst", "Alimentation\r\nD\xE9"
                          "bit diff\xE9r\xE9\r\nloisirs\r\ntransport\r\n");
    std::string bgt;
    // Adds a full row. The month comes from characters 7 and 8 of the key, and the day is the row
    // number plus one after a fixed 0, so r must stay below 9: row 1 of 202401 gives 02/01/2024.
    auto rangee = [&](const std::string& cle, int r, const std::string& desc, const std::string& depense) {
        const std::string cellules[] = {"0" + std::to_string(r + 1) + "/" + cle.substr(7, 2) + "/2024",
                                        "Alimentation",
                                        desc,
                                        "          " + depense,
                                        "",
                                        ""};
        for (int c = 0; c < NbColonnes; ++c)
            bgt += cle + NumeroRangee(r) + static_cast<char>('0' + c) + cellules[c] + "\r\n";
    };
    rangee(a + "202401", 0, "pain", "1,20");
    // Placed between the two January rows of Banque, so that month's lines do not follow one
    // another in the file.
    rangee(b + "202402", 0, "vir", "50,00");
    rangee(a + "202401", 1, "lait", "0,90");
    rangee(a + "202402", 0, "essence", "60,00");
    // A pending posting, shown after the rows and turned into a row at the first write-back.
    for (int c = 0; c < 5; ++c)
        bgt += a + "202402999" + static_cast<char>('0' + c) +
               (c == 0   ? "05/02/2024"
                : c == 1 ? "loisirs"
                : c == 2 ? "abonnement"
                : c == 3 ? "9,99"
                         : "") +
               "\r\n";
    rangee(a + "202403", 0, "loyer", "500,00");
    d.Ecrit("Budget.bgt", bgt);
    // Done last, since writing a file would renew its date.
    for (const char* f : {"Budget.cpt", "Budget.pst", "Budget.bgt"})
        fs::last_write_time(d / f, Ancien);
}

} // namespace

// Random changes, undos and redos; then the files saved are byte for byte those of a run that
// made only the changes still in effect (the navigations kept), and a file that run would
// not write is not written.
TEST(PileAnnulation, FilesAreThoseOfARunWithoutTheUndoneChanges)
{
    const int graines = std::getenv("VARNEL_UNDO_SEEDS") ? std::atoi(std::getenv("VARNEL_UNDO_SEEDS")) : 200;
    for (int graine = 0; graine < graines; ++graine) {
        SCOPED_TRACE("seed " + std::to_string(graine));
        std::mt19937 hasard(static_cast<unsigned>(graine));
        const DossierTemporaire sujet, temoin;
        Prepare(sujet);
        Prepare(temoin);
        Programme p(sujet.Base());

        // The run's events, and for each step kept which event made it.
        std::vector<Evenement> journal;
        std::vector<bool> actif;
        std::vector<std::size_t> faites, defaites;
        const int longueur = 5 + static_cast<int>(hasard() % 30);
        for (int i = 0; i < longueur; ++i) {
            // Mostly the ledger, whose write-backs move months in the store.
            static const int Tirages[] = {
                Saisie_,     Saisie_,      Saisie_,          Correction,  Suppression,
                Suppression, Pointage,     Navigation,       Navigation,  Navigation,
                Import,      Import,       AjoutCompte,      Solde,       SuppressionCompte,
                AjoutPoste,  RenommePoste, SuppressionPoste, MarquePoste, Annule,
                Annule,      Annule,       Annule,           Retablit,    Retablit};
            const Evenement e{Tirages[hasard() % std::size(Tirages)], static_cast<int>(hasard() % 1000),
                              static_cast<int>(hasard() % 1000)};
            if (e.sorte == Annule || e.sorte == Retablit) {
                auto& de = e.sorte == Annule ? faites : defaites;
                auto& vers = e.sorte == Annule ? defaites : faites;
                const std::string compte = p.budget.MoisAffiche().NomCompte();
                const int mois = p.budget.MoisAffiche().NumeroMois();
                ASSERT_EQ(e.sorte == Annule ? p.pile.Annule() : p.pile.Retablit(), !de.empty());
                if (de.empty())
                    continue;
                actif[de.back()] = e.sorte == Retablit;
                vers.push_back(de.back());
                de.pop_back();
                // Going back shows the step's month: to the run without it, a move to that month.
                if (p.budget.MoisAffiche().NomCompte() != compte) {
                    journal.push_back({Navigation, p.budget.MoisAffiche().NomCompte() == Noms[0] ? 0 : 1, 0});
                    actif.push_back(true);
                }
                if (p.budget.MoisAffiche().NumeroMois() != mois) {
                    journal.push_back({Navigation, p.budget.MoisAffiche().NumeroMois() - 1, 1});
                    actif.push_back(true);
                }
                continue;
            }
            const std::size_t avant = p.pile.NbFaites();
            Applique(p, e);
            journal.push_back(e);
            actif.push_back(true);
            if (p.pile.NbFaites() > avant) {
                for (auto d : defaites)
                    actif[d] = false;
                defaites.clear();
                faites.push_back(journal.size() - 1);
            } else if (e.sorte != Navigation && e.sorte != Import) {
                journal.pop_back(); // changed nothing
                actif.pop_back();
            }
        }
        p.donnees.SauveTout();

        Programme t(temoin.Base());
        for (std::size_t i = 0; i < journal.size(); ++i)
            if (actif[i])
                Applique(t, journal[i]);
        t.donnees.SauveTout();

        for (const char* f : {"Budget.cpt", "Budget.pst", "Budget.bgt"}) {
            SCOPED_TRACE(f);
            EXPECT_EQ(sujet.Lit(f), temoin.Lit(f));
            EXPECT_EQ(fs::last_write_time(sujet / f) == Ancien, fs::last_write_time(temoin / f) == Ancien);
        }
    }
}

// An import's months go back to their lines at their places, the month on screen with them.
TEST(PileAnnulation, LedgerStepShowsItsMonthAgain)
{
    const DossierTemporaire d;
    Prepare(d);
    const std::string fichier = d.Lit("Budget.bgt");
    Programme p(d.Base());
    p.budget.Supprime(0); // Banque, January: "pain" goes
    EXPECT_EQ(p.pile.NomAnnulation(), "la suppression");
    p.budget.AllerA(2024, 3);
    p.budget.SetCompte("Livret", true);
    ASSERT_TRUE(p.pile.Annule());
    const Mois& m = p.budget.MoisAffiche();
    EXPECT_EQ(m.NomCompte(), "Banque");
    EXPECT_EQ(m.NumeroMois(), 1);
    EXPECT_EQ(m.Cellule(ColDescription, 0), "pain");
    EXPECT_FALSE(m.MoisModifie());
    EXPECT_FALSE(p.budget.StoreModifie());
    p.budget.Sauve(d.Base());
    EXPECT_EQ(d.Lit("Budget.bgt"), fichier);

    ASSERT_TRUE(p.pile.Retablit());
    EXPECT_EQ(m.Cellule(ColDescription, 0), "lait");
    EXPECT_EQ(m.NbLignes(), 1);
}

// A step is kept only when it is committed: a step left by an exception or an early return puts
// back everything it changed, the ledger's month and store included, and leaves no step.
TEST(Pas, LeftWithoutCommitChangesNothing)
{
    const DossierTemporaire dossier;
    struct Cas
    {
        const char* nom;
        // Changes the data inside the open step; returns normally when it returns early.
        std::function<void(Pas&, Comptes&, Budget&)> fait;
    };
    const auto saisie = [](Budget& b) { b.Valide({"05/01/2024", "loyer", "janvier", "500", ""}); };
    const Cas cas[] = {
        {"an exception after the changes",
         [&](Pas&, Comptes& c, Budget& b) {
             c.Ajoute("Livret", "5,00");
             saisie(b);
             throw std::runtime_error("stop");
         }},
        {"an early return",
         [&](Pas&, Comptes& c, Budget& b) {
             c.ModifieSolde(0, "99,00");
             saisie(b);
         }},
        {"an exception after an inner step was committed",
         [&](Pas& pas, Comptes& c, Budget& b) {
             Pas dedans(pas.Pile(), "l'ajout du compte");
             c.Ajoute("Livret", "5,00");
             dedans.Termine();
             saisie(b);
             throw std::runtime_error("stop");
         }},
        {"an exception raised by the change itself (a bad amount)",
         [&](Pas&, Comptes& c, Budget& b) {
             c.Ajoute("Livret", "5,00");
             b.Valide({"05/01/2024", "loyer", "janvier", "abc", ""});
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        PileAnnulation pile;
        Comptes comptes;
        Budget budget{2024, 1};
        comptes.Suit(&pile);
        budget.Suit(&pile);
        comptes.Ajoute("Banque", "10,00");
        budget.SetCompte("Banque", true);
        saisie(budget); // one entry before: the state to come back to is not empty
        const auto comptesAvant = comptes.Cliche();
        const auto moisAvant = budget.MoisAffiche().Cliche();
        const auto lignesAvant = Lues(budget.Registre());
        const std::size_t faites = pile.NbFaites();
        try {
            Pas pas(&pile, "l'import du relev\xE9");
            GardeTable(pas, comptes);
            GardeMois(pas, budget);
            c.fait(pas, comptes, budget);
        } catch (const std::exception&) {
        }
        EXPECT_FALSE(pile.Ouverte());
        EXPECT_EQ(pile.NbFaites(), faites);
        EXPECT_EQ(pile.NomAnnulation(), "la saisie");
        EXPECT_EQ(comptes.Cliche(), comptesAvant);
        EXPECT_EQ(budget.MoisAffiche().Cliche(), moisAvant);
        EXPECT_EQ(Lues(budget.Registre()), lignesAvant);
        // The list still works: the entry before goes back.
        EXPECT_TRUE(pile.Annule());
        EXPECT_EQ(budget.MoisAffiche().NbLignes(), 0);
    }
}

// A window's step: kept when the window closes, abandoned when what runs inside throws.
TEST(Pas, AWindowsStepIsKeptWhenItCloses)
{
    PileAnnulation pile;
    Comptes comptes;
    comptes.Suit(&pile);
    EnUneEtape(pile, "la modification des comptes", [&](Pas& pas) {
        GardeTable(pas, comptes);
        comptes.Ajoute("Banque", "1,00");
        comptes.Ajoute("Livret", "2,00");
    });
    EXPECT_EQ(pile.NbFaites(), 1u);
    EXPECT_EQ(pile.NomAnnulation(), "la modification des comptes");

    const auto avant = comptes.Cliche();
    EXPECT_THROW(EnUneEtape(pile, "la modification des comptes",
                            [&](Pas& pas) {
                                GardeTable(pas, comptes);
                                comptes.Ajoute("Caisse", "3,00");
                                throw std::runtime_error("stop");
                            }),
                 std::runtime_error);
    EXPECT_EQ(comptes.Cliche(), avant);
    EXPECT_EQ(pile.NbFaites(), 1u);
    EXPECT_FALSE(pile.Ouverte());
}
