// The categories file: load, save, reload gives the same sorted list.
#include "fuzz_support.h"

#include "common/list_file.h"
#include "tables/categories.h"

#include <algorithm>

// The input becomes Budget.pst, which one Postes loads and SauveListe then overwrites, so the
// second Postes reads the saved list rather than the input; a failed check aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(".pst", data, taille);
    Postes postes;
    postes.Charge(fuzz::Base());
    const auto& noms = postes.Noms();
    fuzz::Verifie(std::is_sorted(noms.begin(), noms.end(), AvantPoste), "categories not sorted");
    SauveListe((fuzz::Dossier() / "Budget.pst").string(), noms);
    Postes relu;
    relu.Charge(fuzz::Base());
    fuzz::Verifie(relu.Noms() == noms, "categories reloaded differ");
    return 0;
}
