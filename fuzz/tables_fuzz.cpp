// The editing operations of the tables driven by the input: accounts added and deleted,
// categories added, renamed, deleted and marked by the ledger, transfer cards written, moved,
// added and deleted, forecasts written and read. Then the whole set goes through the
// all-or-nothing save, with its journal, and reloads as it was.
#include "fuzz_support.h"

#include "app/data_files.h"
#include "common/errors.h"
#include "forecast/forecast_list.h"
#include "recurring/transfers.h"
#include "tables/accounts.h"
#include "tables/categories.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <map>

namespace {

std::string Texte(FuzzedDataProvider& p)
{
    static const char* const Textes[] = {"Banque",
                                         "loyer",
                                         "  Loyer ",
                                         ("D\xE9"
                                          "bit diff\xE9r\xE9"),
                                         "",
                                         " ",
                                         "12,50",
                                         "1.5",
                                         "abc",
                                         "05/03/1998",
                                         "  /  /    "};
    if (p.ConsumeBool())
        return Textes[p.ConsumeIntegralInRange<std::size_t>(0, 10)];
    // The windows refuse a TAB, CR or LF where it is typed.
    std::string t = p.ConsumeRandomLengthString(100);
    for (auto& c : t)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return t;
}

// A row of a list the window shows, as a click picks it.
std::size_t Indice(FuzzedDataProvider& p, std::size_t taille)
{
    return p.ConsumeIntegralInRange<std::size_t>(0, taille - 1);
}

// The forecasts of a category read back from the list in one pass, the last line winning: each
// line's key, upper-cased, looked up among the year's twelve.
MontantsAnnee Attendu(const Previsions& prv, int annee, std::string_view poste)
{
    std::map<std::string, std::size_t, std::less<>> mois;
    for (int m = 1; m <= 12; ++m)
        mois.emplace(CleePrevi(annee, m, poste), static_cast<std::size_t>(m - 1));
    MontantsAnnee r;
    std::string cle;
    for (const auto& l : prv.Lignes()) {
        cle.assign(ClePartie(l));
        for (auto& c : cle)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (const auto i = mois.find(cle); i != mois.end())
            r[i->second] = std::string(MontantPartie(l));
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    FuzzedDataProvider p(data, taille);
    for (const char* e : {".cpt", ".pst", ".vrt", ".prv", ".jnl"})
        ::unlink((fuzz::Dossier() / (std::string("Budget") + e)).c_str());
    Comptes comptes;
    Postes postes;
    Virements virements;
    Previsions previsions;
    FichiersDonnees donnees(fuzz::Base());
    donnees.Ajoute(comptes);
    donnees.Ajoute(postes);
    donnees.Ajoute(virements);
    donnees.Ajoute(previsions);
    donnees.ChargeTout();
    virements.Ouvre();
    // A bounded number of steps: the lists stay small, every step is linear in them.
    for (int pas = 0; pas < 200 && p.remaining_bytes() > 0; ++pas) {
        try {
            switch (p.ConsumeIntegralInRange(0, 13)) {
            case 0:
                comptes.Ajoute(Texte(p), Texte(p));
                break;
            case 1: {
                if (comptes.Lignes().empty())
                    break;
                const std::size_t i = Indice(p, comptes.Lignes().size());
                // Whether the ledger or a card uses the account is the input's to say.
                const bool employe = p.ConsumeBool();
                const Comptes::Emploi emploi = [employe](const std::string&) { return employe; };
                if (!comptes.RefusSuppression(i, emploi))
                    comptes.Supprime(i, p.ConsumeBool(), emploi);
                break;
            }
            case 2:
                postes.Ajoute(Texte(p));
                break;
            case 3:
                if (!postes.Noms().empty())
                    postes.Renomme(Indice(p, postes.Noms().size()), Texte(p));
                break;
            case 4: {
                if (postes.Noms().empty())
                    break;
                const std::size_t i = Indice(p, postes.Noms().size());
                if (!postes.RefusSuppression(i))
                    postes.Supprime(i, p.ConsumeBool());
                break;
            }
            case 5: { // the ledger hands its copy back with some first letters raised
                std::vector<std::string> noms = postes.Noms();
                for (auto& n : noms)
                    if (!n.empty() && p.ConsumeBool() && n[0] >= 'a' && n[0] <= 'z')
                        n[0] = static_cast<char>(n[0] - 'a' + 'A');
                postes.EcritPostes(noms);
                break;
            }
            case 6: {
                const auto lue = virements.Champs();
                auto carte = lue;
                carte[p.ConsumeIntegralInRange<std::size_t>(0, carte.size() - 1)] = Texte(p);
                virements.EcritFiche(carte, lue);
                break;
            }
            case 7:
                virements.Suivant();
                break;
            case 8:
                virements.Precedent();
                break;
            case 9:
                virements.Ajoute();
                break;
            case 10:
                virements.Supprime(p.ConsumeBool());
                break;
            case 11: {
                MontantsAnnee m;
                for (auto& a : m)
                    a = p.ConsumeBool() ? std::string() : Texte(p);
                const int annee = p.ConsumeIntegralInRange(1997, 1999);
                const std::string poste = Texte(p);
                previsions.Ecrit(annee, poste, m);
                fuzz::Verifie(previsions.Lit(annee, poste) == Attendu(previsions, annee, poste),
                              "forecasts read back differ");
                break;
            }
            case 12:
                virements.Ferme();
                virements.Ouvre();
                break;
            case 13:
                previsions.Marque();
                break;
            }
        } catch (const ErreurConversion&) {
        }
    }
    virements.Ferme();
    const auto cpt = comptes.Lignes();
    const auto pst = postes.Noms();
    const auto vrt = virements.Fiches();
    const auto prv = previsions.Lignes();
    const bool vrtSauve = virements.ASauver();
    donnees.SauveTout();
    fuzz::Verifie(!virements.ASauver(), "the transfers still count as changed after the save");
    Comptes c2;
    Postes p2;
    Virements v2;
    Previsions f2;
    FichiersDonnees relues(fuzz::Base());
    relues.Ajoute(c2);
    relues.Ajoute(p2);
    relues.Ajoute(v2);
    relues.Ajoute(f2);
    fuzz::Verifie(relues.ChargeTout().empty(), "a saved table does not load");
    fuzz::Verifie(!std::filesystem::exists(fuzz::Dossier() / "Budget.jnl"), "the journal stays after a save");
    if (comptes.Modifie())
        fuzz::Verifie(c2.Lignes() == cpt, "accounts reloaded differ");
    if (vrtSauve)
        fuzz::Verifie(v2.Fiches() == vrt, "transfers reloaded differ");
    if (previsions.Modifie())
        fuzz::Verifie(f2.Lignes() == prv, "forecasts reloaded differ");
    if (postes.Modifie())
        fuzz::Verifie(p2.Noms().size() == pst.size(), "categories reloaded differ in number");
    return 0;
}
