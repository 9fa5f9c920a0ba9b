/*
 * Sums spending per category and month in one pass over the store's lines, then turns the sums
 * into a table and leads a cell of that table back to the entries to search for.
 * CalculeDepensesParPoste builds the result that the table and the detail both read, so a row or
 * column number means the same in both as long as they get the same result. In a store line,
 * character 12 is the column digit and the text starts at character 13.
 */
#include "reports/category_months.h"

#include "common/amount.h"
#include "common/text.h"
#include "ledger/balances.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace {

// Lower-case a to f gives -1 like any other character, so codes must come in upper case.
int Hexa(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Three hexadecimal digits as a number, -1 for any other text.
int NumeroCode(std::string_view code)
{
    // Exactly three digits keep the result between 0 and 4095, the range of the table of accounts
    // indexed with it below.
    if (code.size() != 3)
        return -1;
    int v = 0;
    for (const char c : code) {
        const int h = Hexa(c);
        if (h < 0)
            return -1;
        v = v * 16 + h;
    }
    return v;
}

} // namespace

std::vector<std::string> EntetesMois(const Periode& debut, int nombreMois)
{
    std::vector<std::string> r;
    Periode p = debut;
    for (int k = 0; k < nombreMois; ++k, p.MoisSuivant())
        r.push_back(p.TexteMois() + "/" + p.TexteAnnee());
    return r;
}

DepensesParPoste CalculeDepensesParPoste(const Ecritures& store, const std::vector<std::string>& postes,
                                         const std::vector<std::string>& comptes, const Periode& debut,
                                         int nombreMois)
{
    DepensesParPoste r;
    r.debut = debut;
    r.nombreMois = std::max(nombreMois, 0);
    const auto n = static_cast<std::size_t>(r.nombreMois);
    if (n == 0)
        return r;

    // One accumulator row per distinct key, in the list's order.
    std::unordered_map<std::string, std::size_t, HachageAZ, EgalAZ> rangees;
    std::vector<std::string> noms;
    for (const auto& p : postes)
        if (rangees.try_emplace(p, noms.size()).second)
            noms.push_back(p);
    std::vector<double> cumuls(noms.size() * n, 0.0);

    // With no account named, every code is kept; otherwise only those set here. A name without a
    // valid code is passed over, so a list of such names alone keeps nothing.
    std::vector<bool> retenu(4096, comptes.empty());
    for (const auto& c : comptes)
        if (const int k = NumeroCode(CodeCompte(c)); k >= 0)
            retenu[static_cast<std::size_t>(k)] = true;
    // Months are numbered across years: from March 1998 the origin is 1998 * 12 + 2 = 23978, and a
    // line of January 1999, 23988, falls in month 10.
    const int origine = debut.Annee() * 12 + debut.NumeroMois() - 1;

    // Lines of one month stand together: its key is read again only when it changes. A
    // category cell found waits for the line two further, which must be its row's spending.
    char cle[LongueurCle] = {};
    int mois = -1;
    double* attendue = nullptr;
    char rangee[12] = {};
    int distance = 0;
    store.PourTout([&](std::string_view l) {
        // The count runs before the tests below, on lines of every kind, and the second line ends
        // the wait whether or not it fits.
        if (attendue && ++distance == 2) {
            double v;
            if (l.size() >= 13 && l[12] == '3' && std::memcmp(l.data(), rangee, 12) == 0 && l.size() > 13 &&
                EssaieLitMontant(l.substr(13), v))
                *attendue += v;
            attendue = nullptr;
        }
        if (l.size() < 13 || l[12] != '1')
            return;
        // The month goes back to -1 first, so a refused account or date cannot inherit the
        // previous key's month.
        if (std::memcmp(l.data(), cle, LongueurCle) != 0) {
            std::memcpy(cle, l.data(), LongueurCle);
            mois = -1;
            const int code = NumeroCode(l.substr(0, 3));
            const int annee = NombreEcrit(l.substr(3, 4)), m = NombreEcrit(l.substr(7, 2));
            if (code >= 0 && retenu[static_cast<std::size_t>(code)] && annee >= 0 && m >= 1 && m <= 12) {
                const int k = annee * 12 + m - 1 - origine;
                if (k >= 0 && k < static_cast<int>(n))
                    mois = k;
            }
        }
        if (mois < 0)
            return;
        const auto it = rangees.find(l.substr(13));
        if (it == rangees.end())
            return;
        attendue = &cumuls[it->second * n + static_cast<std::size_t>(mois)];
        std::memcpy(rangee, l.data(), 12);
        distance = 0;
    });

    r.totauxMois.assign(n, 0.0);
    for (std::size_t p = 0; p < noms.size(); ++p) {
        const double* ligne = &cumuls[p * n];
        double total = 0;
        bool depense = false;
        for (std::size_t k = 0; k < n; ++k) {
            total += ligne[k];
            // Each month is looked at, not the sum: 50 in one month and -50 in another total zero,
            // yet the category keeps its row.
            depense = depense || ligne[k] != 0;
        }
        if (!depense)
            continue;
        r.postes.push_back(noms[p]);
        r.montants.emplace_back(ligne, ligne + n);
        r.totauxPostes.push_back(total);
        for (std::size_t k = 0; k < n; ++k)
            r.totauxMois[k] += ligne[k];
        r.total += total;
    }
    return r;
}

TableauExport TableauDepensesParPoste(const DepensesParPoste& d)
{
    TableauExport t;
    t.entetes.push_back("Poste");
    for (auto& m : EntetesMois(d.debut, d.nombreMois))
        t.entetes.push_back(std::move(m));
    t.entetes.push_back("Total");
    auto texte = [](double v) { return FormatMontant(v) == "0,00" ? std::string() : FormatMontant(v); };
    for (std::size_t p = 0; p < d.postes.size(); ++p) {
        std::vector<std::string> r{d.postes[p]};
        for (const double v : d.montants[p])
            r.push_back(texte(v));
        r.push_back(texte(d.totauxPostes[p]));
        t.rangees.push_back(std::move(r));
    }
    std::vector<std::string> total{"Total"};
    for (const double v : d.totauxMois)
        total.push_back(texte(v));
    total.push_back(texte(d.total));
    t.totaux.push_back(std::move(total));
    t.chiffres.assign(t.entetes.size(), true);
    t.chiffres[0] = false;
    return t;
}

std::optional<DetailRapport> DetailDepensesParPoste(const DepensesParPoste& d, std::size_t rangee,
                                                    std::size_t colonne,
                                                    const std::vector<std::string>& comptes)
{
    const auto mois = static_cast<std::size_t>(std::max(d.nombreMois, 0));
    // Row postes.size() is the totals' row and column mois + 1 the total, so both are still inside
    // the table.
    if (rangee > d.postes.size() || colonne > mois + 1 || mois == 0)
        return std::nullopt;
    DetailRapport detail{comptes, rangee < d.postes.size() ? d.postes[rangee] : std::string(TousLesPostes),
                         d.debut, d.nombreMois, true};
    // Column 3 of a table from January moves two months on, to March; column 0 and the last one
    // skip this and keep the whole range.
    if (colonne >= 1 && colonne <= mois) {
        for (std::size_t k = 1; k < colonne; ++k)
            detail.debut.MoisSuivant();
        detail.nombreMois = 1;
    }
    return detail;
}
