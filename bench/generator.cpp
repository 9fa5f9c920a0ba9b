#include "generator.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/list_file.h"
#include "common/text.h"
#include "ledger/store.h"

#include <random>

std::vector<std::string> GenereLedger(std::size_t lignes)
{
    constexpr int premiereAnnee = 1990, annees = 40;
    const std::size_t mois = ComptesBench.size() * annees * 12;
    const int rangees = static_cast<int>(std::min<std::size_t>(127, lignes / mois / 6 + 1));
    std::mt19937 hasard(42);
    std::uniform_int_distribution<int> centimes(1, 50000);
    const char* postes[] = {"Alimentation",
                            "Loyer",
                            "Essence",
                            "Salaire",
                            "Loisirs",
                            "D\xE9"
                            "bit diff\xE9r\xE9"};

    std::vector<std::string> r;
    r.reserve(lignes);
    for (const auto& compte : ComptesBench)
        for (int a = premiereAnnee; a < premiereAnnee + annees; ++a)
            for (int m = 1; m <= 12; ++m) {
                const std::string cle = CleMois(CodeCompte(compte), a, m);
                for (int rang = 0; rang < rangees && r.size() < lignes; ++rang) {
                    const std::string prefixe = cle + NumeroRangee(rang);
                    const bool depense = rang % 5 != 0;
                    const std::string montant = AligneDroite(FormatMontant(centimes(hasard) / 100.0), 15);
                    const std::string cellules[6] = {TexteDate({a, m, 1 + rang % 28}),
                                                     postes[rang % 6],
                                                     "op\xE9ration " + std::to_string(rang),
                                                     depense ? montant : "",
                                                     depense ? "" : montant,
                                                     rang % 3 == 0 ? "\xD7" : ""};
                    for (int c = 0; c < 6; ++c)
                        r.push_back(prefixe + static_cast<char>('0' + c) + cellules[c]);
                }
            }
    return r;
}

void EcritLedger(const std::string& base, const std::vector<std::string>& lignes)
{
    SauveListe(NomFichier(base, ".bgt"), lignes);
}
