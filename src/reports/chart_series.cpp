/*
 * Prepares the figures of the charts: bars of spending and income per category, the same sums per
 * month of a year, and each account's balance at the end of each month. The bars only select and
 * sort totals computed by the annual summary or the breakdown, while BilanParMois and
 * SoldesParMois read the store themselves. Results are plain values; nothing is kept between
 * calls.
 */
#include "reports/chart_series.h"

#include "common/amount.h"
#include "common/text.h"
#include "ledger/balances.h"
#include "reports/annual_summary.h"
#include "reports/breakdown.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

std::vector<Barre> BarresDesTotaux(const TotauxPostes& totaux, const std::vector<std::string>& postes)
{
    std::vector<Barre> barres;
    std::unordered_set<const TotauxPostes::Cumul*> vus;
    for (std::size_t k = 0; k < postes.size(); ++k) {
        const auto& c = totaux.DuPoste(k);
        // A shared accumulator is known by its address: names with the same key give one bar,
        // under the first of them. Categories with neither spending nor income get none.
        if (!vus.insert(&c).second || (c.depenses == 0 && c.recettes == 0))
            continue;
        barres.push_back({postes[k], c.depenses, c.recettes});
    }
    // Largest spending first, then largest income; a stable sort keeps equal bars in the list's
    // order.
    std::stable_sort(barres.begin(), barres.end(), [](const Barre& a, const Barre& b) {
        if (a.depenses != b.depenses)
            return a.depenses > b.depenses;
        return a.recettes > b.recettes;
    });
    return barres;
}

std::vector<Barre> BarresRepartition(const Ecritures& store, const std::vector<std::string>& postes,
                                     std::string_view compte, const Periode& periode)
{
    return BarresDesTotaux(TotauxRepartition(store, postes, compte, periode), postes);
}

std::vector<Barre> BarresBilan(const Ecritures& store, const std::vector<std::string>& postes, int annee,
                               const FiltreComptes& comptes)
{
    return BarresDesTotaux(TotauxBilan(store, postes, annee, comptes), postes);
}

std::array<MoisBilan, 12> BilanParMois(const Ecritures& store, const std::vector<std::string>& postes,
                                       int annee, const FiltreComptes& comptes)
{
    std::array<MoisBilan, 12> mois{};
    // The annual summary's rule, with one accumulator per month instead of one per category.
    const std::unordered_set<std::string_view> noms(postes.begin(), postes.end());
    // The year is compared as the four characters 3 to 6 of a line, so a year of any other length
    // returns twelve empty months.
    const std::string an = std::to_string(annee);
    if (an.size() != 4)
        return mois;
    TotauxPostes::Cumul cumul;
    for (std::size_t i = 0; i < store.Taille(); ++i) {
        const std::string_view l = store.Ligne(i);
        if (l.size() < 13 || l.compare(3, 4, an) != 0 || !comptes.Garde(l))
            continue;
        const int m = NombreEcrit(l.substr(7, 2));
        if (m < 1 || m > 12)
            continue;
        // What marks line i as a category cell is its row's spending text two lines on or income
        // text three lines on.
        if (CelluleVoisine(store, i, 2, '3').empty() && CelluleVoisine(store, i, 3, '4').empty())
            continue;
        if (!noms.contains(l.substr(13)))
            continue;
        cumul = {};
        TotauxPostes::AjouteRangee(store, i, cumul);
        mois[static_cast<std::size_t>(m - 1)].depenses += cumul.depenses;
        mois[static_cast<std::size_t>(m - 1)].recettes += cumul.recettes;
    }
    return mois;
}

// The last month counts: 12 months ending in December 1998 take 11 steps back, to January 1998. A
// count of one or less gives `fin` itself.
Periode DebutParDefaut(const Periode& fin, int nombreMois)
{
    Periode debut = fin;
    for (int k = 1; k < nombreMois; ++k)
        debut.MoisPrecedent();
    return debut;
}

SoldesMensuels SoldesParMois(const Ecritures& store, const std::vector<std::string>& comptes,
                             const Periode& debut, int nombreMois)
{
    SoldesMensuels r;
    r.anneeDebut = debut.Annee();
    r.moisDebut = debut.NumeroMois();
    r.nombreMois = std::max(nombreMois, 0);
    const auto n = static_cast<std::size_t>(r.nombreMois);

    std::vector<double> ouvertures;
    std::vector<int> codes;
    for (const auto& ligne : comptes) {
        const auto p = ligne.find(EspaceInsecable);
        std::string nom = ligne.substr(0, p);
        std::string_view reste =
            p == std::string::npos ? std::string_view{} : std::string_view(ligne).substr(p);
        // When nothing but such spaces remains, the search finds no position, and the minimum then
        // removes the whole rest instead of going past its end.
        reste.remove_prefix(std::min(reste.find_first_not_of(EspaceInsecable), reste.size()));
        ouvertures.push_back(LitMontant(reste));
        const std::string code = CodeCompte(nom);
        codes.push_back(code.size() == 3 ? static_cast<int>(std::stoi(code, nullptr, 16)) : -1);
        r.courbes.push_back({std::move(nom), {}});
    }

    // Per account code: the movements before the period, then month by month. Lines after
    // the period do not count.
    std::vector<int> place(4096, -1);
    int distincts = 0;
    for (const int c : codes)
        if (c >= 0 && place[static_cast<std::size_t>(c)] < 0)
            place[static_cast<std::size_t>(c)] = distincts++;
    const std::size_t largeur = n + 1;
    std::vector<double> mouvements(static_cast<std::size_t>(distincts) * largeur, 0.0);
    const int origine = debut.Annee() * 12 + debut.NumeroMois() - 1;

    // Lines of one month stand together: its key is read again only when it changes.
    char cle[LongueurCle] = {};
    double* case_ = nullptr;
    store.PourTout([&](std::string_view l) {
        if (l.size() <= 13 || (l[12] != '3' && l[12] != '4'))
            return;
        if (std::memcmp(l.data(), cle, LongueurCle) != 0) {
            // The key is noted even when the line is refused below: case_ stays null and the other
            // lines of that key are skipped without being decoded again.
            std::memcpy(cle, l.data(), LongueurCle);
            case_ = nullptr;
            int code = 0;
            for (int k = 0; k < 3 && code >= 0; ++k) {
                const char c = l[static_cast<std::size_t>(k)];
                const int h = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                code = h < 0 ? -1 : code * 16 + h;
            }
            const int annee = NombreEcrit(l.substr(3, 4)), mois = NombreEcrit(l.substr(7, 2));
            if (code < 0 || place[static_cast<std::size_t>(code)] < 0 || annee < 0 || mois < 1 || mois > 12)
                return;
            const int k = annee * 12 + mois - 1 - origine;
            if (k >= static_cast<int>(n))
                return;
            // Column 0 gathers everything before the period. From March 1998, January gives k = -2
            // and goes to column 0, March gives 0 and goes to column 1.
            case_ = &mouvements[static_cast<std::size_t>(place[static_cast<std::size_t>(code)]) * largeur +
                                static_cast<std::size_t>(std::max(k + 1, 0))];
        }
        double v;
        if (case_ && LitMontantLedger(l.substr(13), v))
            *case_ += l[12] == '3' ? -v : v;
    });

    for (std::size_t a = 0; a < r.courbes.size(); ++a) {
        auto& soldes = r.courbes[a].soldes;
        soldes.resize(n);
        // An account without a three-character code has no movements to look up: its curve stays
        // at the opening balance.
        if (codes[a] < 0) {
            std::fill(soldes.begin(), soldes.end(), ouvertures[a]);
            continue;
        }
        const double* m =
            &mouvements[static_cast<std::size_t>(place[static_cast<std::size_t>(codes[a])]) * largeur];
        // Opening 100, -20 before the period, then +50 and -10: the start is 80 and the curve runs
        // 130, 120.
        double solde = ouvertures[a] + m[0];
        for (std::size_t k = 0; k < n; ++k) {
            solde += m[k + 1];
            soldes[k] = solde;
        }
    }
    return r;
}
