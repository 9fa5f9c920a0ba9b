#include "reports/account_balances.h"

#include "common/text.h"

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
