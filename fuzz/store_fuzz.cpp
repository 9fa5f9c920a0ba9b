// The ledger file: load, post due transfers and deferred debits, show every month of every
// account, write each back unchanged and changed, compute the balances and every report, save
// and reload. Nothing may read past the store (the
// sanitizers watch), an unchanged write-back leaves the store as it was, a second write-back
// changes nothing, and the file reloads as it was saved.
#include "fuzz_support.h"
#include "ledger_support.h"

#include "common/date.h"
#include "forecast/comparison.h"
#include "ledger/balances.h"
#include "ledger/month.h"
#include "ledger/posting.h"
#include "reports/annual_summary.h"
#include "reports/breakdown.h"
#include "reports/search.h"
#include "tables/accounts.h"

#include <set>
#include <tuple>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(".bgt", data, taille);
    Ecritures e;
    fuzz::Verifie(e.Charge(fuzz::Base()), "an existing ledger file did not load");
    for (std::size_t i = 0; i < e.Taille(); ++i)
        fuzz::Verifie(e.Ligne(i).size() >= 10, "a short line was kept");

    // Eight months at most, of one or several accounts: every pass below reads the whole store
    // again for each, and a ninth month takes no path the first eight did not.
    std::set<std::tuple<int, int, int>> mois;
    for (std::size_t i = 0; i < e.Taille() && mois.size() < 8; ++i) {
        const std::string_view l = e.Ligne(i);
        const int a = fuzz::ValeurHexa(l[0]), b = fuzz::ValeurHexa(l[1]), c = fuzz::ValeurHexa(l[2]);
        if (a < 0 || b < 0 || c < 0 || !fuzz::Chiffres(l.substr(3, 6)))
            continue;
        const int m = std::stoi(std::string(l.substr(7, 2)));
        if (m >= 1 && m <= 12 && fuzz::NomDeCode(a * 256 + b * 16 + c))
            mois.insert({a * 256 + b * 16 + c, std::stoi(std::string(l.substr(3, 4))), m});
    }

    std::vector<std::string> comptes;
    // The store as the last month left it: one copy per month, the checks compare in place.
    auto etat = fuzz::Contenu(e);
    // One grid for the months in turn and one to read them back, as the window keeps one: a
    // month read clears what the one before left.
    Mois vue(1998, 1), relue(1998, 1);
    for (const auto& [code, annee, m] : mois) {
        const std::string nom = *fuzz::NomDeCode(code);
        comptes.push_back(LigneCompte(nom, "0,00"));
        vue.SetMois(annee, m);
        vue.SetNomCompte(nom);
        vue.LitMois(e);
        fuzz::Verifie(!vue.EcritMois(e) && fuzz::Pareil(e, etat), "an unchanged month was written back");
        try {
            vue.Valide(
                {"01/" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "/" + std::to_string(annee),
                 "Poste", "fuzz", "1", ""});
        } catch (const std::exception&) {
            continue; // a full month or a year the date field cannot hold
        }
        vue.EcritMois(e);
        etat = fuzz::Contenu(e);
        vue.EcritMois(e);
        fuzz::Verifie(fuzz::Pareil(e, etat), "a second write-back changed the store");
        relue.SetMois(annee, m);
        relue.SetNomCompte(nom);
        relue.LitMois(e);
        fuzz::Verifie(relue.NbLignes() == vue.NbLignes(),
                      "a written month reads back with another row count");
        for (int r = 0; r < vue.NbLignes(); ++r)
            for (int col = 0; col < NbColonnes; ++col)
                fuzz::Verifie(relue.Cellule(col, r) == vue.Cellule(col, r),
                              "a written month reads back changed");
    }
    Soldes(comptes, e);

    // Reports over every account seen, and the postings of records naming them.
    const std::vector<std::string> postes{"Loyer", "loyer",
                                          "D\xE9"
                                          "bit diff\xE9r\xE9",
                                          "courses"};
    std::vector<std::string> virements, debits, noms;
    std::set<int> annees;
    for (const auto& [code, annee, m] : mois) {
        const std::string nom = *fuzz::NomDeCode(code);
        noms.push_back(nom);
        const Periode periode(annee, m);
        Repartition(e, postes, nom, periode);
        // The year's summary covers every account: once per year is all it can tell.
        if (annees.insert(annee).second)
            Bilan(e, postes, annee);
        CalculeEtat(e, postes,
                    {"1998"
                     "03LOYER\xA0"
                     "100"},
                    annee, m);
        virements.push_back(nom + "\tLoyer\t15/0" + std::to_string(1 + m % 9) + "/1998\tvirement\t10\t");
        const std::string autre = fuzz::NomDeCode(code + 1 < 4096 && code + 1 >= 32 ? code + 1 : 32).value();
        noms.push_back(autre);
        debits.push_back(nom + "\t" + autre + "\t28/02/1998\t05/03/1998");
    }
    Recherche(e, {});
    CriteresRecherche loyer;
    loyer.du = "19980101";
    loyer.au = "19991231";
    loyer.poste = "Loyer";
    Recherche(e, loyer);
    const std::size_t avantPostage = e.Taille();
    // And records naming an account that is not in the list, or the same account twice.
    virements.push_back("Absent\tLoyer\t15/03/1998\tvirement\t10\t");
    if (!noms.empty()) {
        debits.push_back("Absent\t" + noms.front() + "\t28/02/1998\t05/03/1998");
        debits.push_back(noms.front() + "\t" + noms.front() + "\t28/02/1998\t05/03/1998");
    }
    VirAuto(e, virements, Date{1998, 3, 20}, noms);
    Differe(e, debits, Date{1998, 3, 20}, noms);
    fuzz::Verifie(e.Taille() >= avantPostage, "posting removed lines");
    for (std::size_t i = avantPostage; i < e.Taille(); ++i)
        fuzz::Verifie(e.Ligne(i).substr(9, 3) == "999", "a posting that is not a pending line");

    e.Sauve(fuzz::Base());
    Ecritures relu;
    relu.Charge(fuzz::Base());
    fuzz::Verifie(fuzz::Pareil(relu, fuzz::Contenu(e)), "the saved ledger reloads differently");
    return 0;
}
