#include "app/in_use.h"

#include "common/text.h"
#include "forecast/forecast_list.h"
#include "ledger/month.h"
#include "ledger/store.h"
#include "recurring/records.h"
#include "recurring/transfers.h"

namespace {

// Windows-1252's letters folded to their small form: A-Z, À-Þ but ×, and Š Œ Ž Ÿ.
unsigned char Petite(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

bool MemeNom(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Petite(static_cast<unsigned char>(a[i])) != Petite(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool CompteEmploye(std::string_view nom, const Ecritures& store, const std::vector<std::string>& virements,
                   const std::vector<std::string>& debits)
{
    if (store.ACode(CodeCompte(nom)))
        return true;
    auto nomme = [nom](const std::vector<std::string>& fiches, std::size_t champs, std::size_t comptes) {
        for (const auto& f : fiches) {
            const auto c = LitChamps(f, champs);
            for (std::size_t k = 0; k < comptes; ++k)
                if (c[k] == nom)
                    return true;
        }
        return false;
    };
    return nomme(virements, 6, 1) || nomme(debits, 4, 2);
}

bool PosteEmploye(std::string_view nom, const Ecritures& store, const std::vector<std::string>& virements,
                  const std::vector<std::string>& previsions)
{
    // A row's category cell: the line's key, its row, the column "1", then the name.
    constexpr std::size_t Colonne = LongueurCle + 3;
    bool employe = false;
    store.PourTout([&](std::string_view l) {
        if (!employe && l.size() == Colonne + 1 + nom.size() && l[Colonne] == '0' + ColPoste &&
            MemeNom(l.substr(Colonne + 1), nom))
            employe = true;
    });
    if (employe)
        return true;
    for (const auto& f : virements)
        if (MemeNom(LitChamps(f, NbChampsVirement)[VirPoste], nom))
            return true;
    // A forecast key: the year (4), the month (2), the name.
    for (const auto& p : previsions) {
        const std::string_view cle = ClePartie(p);
        if (cle.size() == 6 + nom.size() && MemeNom(cle.substr(6), nom))
            return true;
    }
    return false;
}
