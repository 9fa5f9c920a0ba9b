#include "reports/account_balances.h"

#include "common/amount.h"
#include "common/text.h"
#include "ledger/balances.h"

#include <cmath>
#include <cstdint>
#include <cstring>

std::string TitreSoldes(const Date& aujourdhui)
{
    return "Soldes au " + TexteDate(aujourdhui);
}

std::vector<RangeeRapport> RangeesSoldes(const std::vector<std::string>& soldes)
{
    std::vector<RangeeRapport> rangees;
    rangees.reserve(soldes.size());
    for (const auto& item : soldes) {
        const auto separateur = item.find('\0');
        const std::string_view vue(item);
        const std::string_view solde =
            separateur == std::string::npos ? std::string_view() : vue.substr(separateur + 1);
        RangeeRapport r{std::string(vue.substr(0, separateur)), {}, {}};
        r[solde.starts_with('-') ? 1 : 2] = AligneDroite(solde, 12);
        rangees.push_back(std::move(r));
    }
    return rangees;
}

RangeeRapport LignePatrimoine(const std::vector<std::string>& soldes)
{
    double total = 0;
    for (const auto& item : soldes) {
        const auto separateur = item.find('\0');
        double v;
        if (separateur != std::string::npos &&
            EssaieLitMontant(std::string_view(item).substr(separateur + 1), v))
            total += v;
    }
    std::string texte = FormatMontant(total);
    if (texte == "-0,00")
        texte = "0,00";
    RangeeRapport r{"Patrimoine", {}, {}};
    r[texte.starts_with('-') ? 1 : 2] = AligneDroite(texte, 12);
    return r;
}

std::vector<std::string> ColonneSoldesAuJour(const std::vector<double>& soldes)
{
    std::vector<std::string> r;
    r.reserve(soldes.size() + 1);
    // Summed in cents, as the ledger's balances are: no binary residue left in the total.
    std::int64_t total = 0;
    auto texte = [](std::int64_t centimes) {
        std::string t = FormatMontant(static_cast<double>(centimes) / 100);
        return AligneDroite(t == "-0,00" ? "0,00" : t, 12);
    };
    for (const double v : soldes) {
        const auto centimes = static_cast<std::int64_t>(std::llround(v * 100));
        total += centimes;
        r.push_back(texte(centimes));
    }
    r.push_back(texte(total));
    return r;
}

namespace {

int Hexa(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

int NumeroCode(std::string_view code)
{
    if (code.size() < 3)
        return -1;
    int v = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const int h = Hexa(code[k]);
        if (h < 0)
            return -1;
        v = v * 16 + h;
    }
    return v;
}

bool Chiffres(std::string_view t)
{
    for (const char c : t)
        if (c < '0' || c > '9')
            return false;
    return !t.empty();
}

// Sums in cents, as the balances are: the same figures, whatever the order of the additions.
struct Cumul
{
    std::int64_t centimes = 0;
    double reste = 0;
    void Ajoute(double v)
    {
        if (std::fabs(v) < 1e13)
            centimes += static_cast<std::int64_t>(std::llround(v * 100));
        else
            reste += v;
    }
    double Valeur() const { return static_cast<double>(centimes) / 100 + reste; }
};

} // namespace

std::vector<double> SoldesAuJour(const std::vector<std::string>& comptes, const Ecritures& store,
                                 const Date& jour)
{
    std::vector<double> ouvertures;
    std::vector<int> codes;
    for (const auto& ligne : comptes) {
        const auto p = ligne.find(EspaceInsecable);
        std::string_view reste =
            p == std::string::npos ? std::string_view{} : std::string_view(ligne).substr(p);
        reste.remove_prefix(std::min(reste.find_first_not_of(EspaceInsecable), reste.size()));
        ouvertures.push_back(LitMontant(reste));
        codes.push_back(NumeroCode(CodeCompte(ligne.substr(0, p))));
    }
    std::vector<Cumul> parCode(4096);
    std::vector<bool> suivi(4096, false);
    for (const int c : codes)
        if (c >= 0)
            suivi[static_cast<std::size_t>(c)] = true;

    // yyyymmdd of the day, and yyyymm of its month, as the store's keys and date cells give them.
    const std::string jourTexte = TexteDate(jour);
    const std::string cleJour = CleDate(jourTexte);
    const std::string cleMois = cleJour.substr(0, 6);
    // The row whose date cell was read last, and whether it counts.
    char rangee[12] = {};
    bool dansLaRangee = false, compte = false;
    store.PourTout([&](std::string_view l) {
        if (l.size() < 13)
            return;
        const char colonne = l[12];
        if (colonne == '0') {
            std::memcpy(rangee, l.data(), 12);
            dansLaRangee = true;
            const std::string_view date = l.substr(13);
            if (date.size() == 10 && Chiffres(date.substr(0, 2)) && Chiffres(date.substr(3, 2)) &&
                Chiffres(date.substr(6, 4)))
                compte = CleDate(date) <= cleJour;
            else
                compte = std::string_view(l.data() + 3, 6) <= std::string_view(cleMois);
            return;
        }
        if ((colonne != '3' && colonne != '4') || l.size() == 13)
            return;
        const int code = NumeroCode(l);
        if (code < 0 || !suivi[static_cast<std::size_t>(code)])
            return;
        const bool memeRangee = dansLaRangee && std::memcmp(l.data(), rangee, 12) == 0;
        const bool retenu =
            memeRangee ? compte : std::string_view(l.data() + 3, 6) <= std::string_view(cleMois);
        double v;
        if (!retenu || !(LitMontantLedger(l.substr(13), v) || EssaieLitMontant(l.substr(13), v)))
            return;
        parCode[static_cast<std::size_t>(code)].Ajoute(colonne == '3' ? -v : v);
    });

    std::vector<double> soldes;
    for (std::size_t k = 0; k < comptes.size(); ++k)
        soldes.push_back(ouvertures[k] +
                         (codes[k] >= 0 ? parCode[static_cast<std::size_t>(codes[k])].Valeur() : 0));
    return soldes;
}
