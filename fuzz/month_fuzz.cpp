// The month's operations driven by the input: entries, corrections, deletions, ticking, month
// and account changes, and the copy of a row's texts pasted back as a new entry (in the window,
// "Copier" keeps the entry line's five texts and "Coller" puts them back). The month keeps at most 128 rows,
// and whatever it holds reads back the same from the store once written.
#include "fuzz_support.h"
#include "ledger_support.h"

#include "common/date.h"
#include "ledger/budget.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <optional>

namespace {

const char* const NomsComptes[] = {"Banque", "Livret", "Caisse"};
const char* const Dates[] = {"05/03/1998", "31/03/1998", "  /  /    ",
                             "32/03/1998", "01/04/1998", "29/02/2000"};

std::string Montant(FuzzedDataProvider& p)
{
    static const char* const Montants[] = {"", "12", "12,5", "12.50", "-3", "1e3", "abc", "  4,10 ", "40.5"};
    return p.ConsumeBool() ? Montants[p.ConsumeIntegralInRange<std::size_t>(0, 8)]
                           : p.ConsumeRandomLengthString(12);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    FuzzedDataProvider p(data, taille);
    Budget budget(1998, 3);
    budget.SetCompte(NomsComptes[0], true);
    std::optional<Saisie> copie;
    // A bounded number of steps (enough to fill the 128 rows twice over): a long input costs no
    // more than a short one, so the run keeps its pace as the inputs grow.
    for (int pas = 0; pas < 320 && p.remaining_bytes() > 0; ++pas) {
        Mois& m = budget.MoisAffiche();
        try {
            switch (p.ConsumeIntegralInRange(0, 10)) {
            case 0: {
                Saisie s{p.ConsumeBool() ? Dates[p.ConsumeIntegralInRange<std::size_t>(0, 5)]
                                         : p.ConsumeRandomLengthString(10),
                         p.ConsumeRandomLengthString(8), p.ConsumeRandomLengthString(8), Montant(p),
                         Montant(p)};
                // The entry line lets only a calendar date through.
                if (DateValide(s.date))
                    m.Valide(s);
                break;
            }
            case 1:
                m.Corrige(p.ConsumeIntegralInRange(0, NbRangees - 1));
                break;
            case 2:
                m.Supprime(p.ConsumeIntegralInRange(0, NbRangees - 1));
                break;
            case 3:
                m.SetPointage(p.ConsumeBool());
                m.Marque(p.ConsumeIntegralInRange(0, NbColonnes - 1),
                         p.ConsumeIntegralInRange(0, NbRangees - 1));
                break;
            case 4:
                m.Tri();
                break;
            case 5:
                p.ConsumeBool() ? budget.MoisSuivant() : budget.MoisPrecedent();
                break;
            case 6:
                budget.SetCompte(NomsComptes[p.ConsumeIntegralInRange<std::size_t>(0, 2)], true);
                break;
            case 7:
                budget.AllerA(p.ConsumeIntegralInRange(1997, 1999), p.ConsumeIntegralInRange(1, 12));
                break;
            case 8:
                m.Total();
                break;
            case 9: { // "Copier" after a row was taken into the entry line
                const int r = p.ConsumeIntegralInRange(0, NbRangees - 1);
                copie = Saisie{m.Cellule(ColDate, r), m.Cellule(ColPoste, r), m.Cellule(ColDescription, r),
                               m.Cellule(ColDepenses, r), m.Cellule(ColRecettes, r)};
                break;
            }
            case 10: // "Coller", then the entry validated, maybe in another month or account
                if (copie && DateValide(copie->date))
                    m.Valide(*copie);
                break;
            }
        } catch (const std::exception&) {
            // refused input: the operation changes nothing, which the checks below rely on
        }
        fuzz::Verifie(m.NbLignes() >= 0 && m.NbLignes() <= NbRangees, "row count out of the grid");
    }

    const Mois& m = budget.MoisAffiche();
    budget.EcritMois();
    Mois relue(m.Annee(), m.NumeroMois());
    relue.SetNomCompte(m.NomCompte());
    relue.LitMois(budget.Registre());
    fuzz::Verifie(relue.NbLignes() == m.NbLignes(), "the month reads back with another row count");
    for (int r = 0; r < m.NbLignes(); ++r)
        for (int col = 0; col < NbColonnes; ++col)
            fuzz::Verifie(relue.Cellule(col, r) == m.Cellule(col, r), "the month reads back changed");
    return 0;
}
