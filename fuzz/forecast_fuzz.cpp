// The forecast file: load, read a year of every key found, save, reload gives the same list.
#include "fuzz_support.h"

#include "common/list_file.h"
#include "forecast/forecast_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(".prv", data, taille);
    Previsions previsions;
    previsions.Charge(fuzz::Base());
    for (const auto& l : previsions.Lignes()) {
        const std::string_view cle = ClePartie(l);
        fuzz::Verifie(cle.size() + MontantPartie(l).size() <= l.size(),
                      "a forecast line splits within itself");
        if (cle.size() >= 6)
            previsions.Lit(1998, cle.substr(6));
    }
    SauveListe((fuzz::Dossier() / "Budget.prv").string(), previsions.Lignes());
    Previsions relue;
    relue.Charge(fuzz::Base());
    fuzz::Verifie(relue.Lignes() == previsions.Lignes(), "forecasts reloaded differ");
    return 0;
}
