// The forecast file: load, read a year of some of the categories found and compare with a
// one-pass reading of the list, save, reload gives the same list. Linear in the input: the
// list is read once into a map, and only a bounded number of categories is looked up.
#include "fuzz_support.h"

#include "common/list_file.h"
#include "common/text.h"
#include "forecast/forecast_list.h"

#include <set>
#include <unordered_map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(".prv", data, taille);
    Previsions previsions;
    previsions.Charge(fuzz::Base());
    std::unordered_map<std::string, std::string> dernier; // upper-cased key -> last amount
    std::set<std::string> postes;
    for (const auto& l : previsions.Lignes()) {
        const std::string_view cle = ClePartie(l);
        fuzz::Verifie(cle.size() + MontantPartie(l).size() <= l.size(),
                      "a forecast line splits within itself");
        dernier[MajAZ(cle)] = std::string(MontantPartie(l));
        if (cle.size() >= 6 && postes.size() < 16)
            postes.insert(std::string(cle.substr(6)));
    }
    for (const auto& poste : postes) {
        const MontantsAnnee lus = previsions.Lit(1998, poste);
        for (int m = 1; m <= 12; ++m) {
            const auto it = dernier.find(CleePrevi(1998, m, poste));
            fuzz::Verifie(lus[static_cast<std::size_t>(m - 1)] == (it == dernier.end() ? "" : it->second),
                          "a forecast read differs from the list");
        }
    }
    SauveListe((fuzz::Dossier() / "Budget.prv").string(), previsions.Lignes());
    Previsions relue;
    relue.Charge(fuzz::Base());
    fuzz::Verifie(relue.Lignes() == previsions.Lignes(), "forecasts reloaded differ");
    return 0;
}
