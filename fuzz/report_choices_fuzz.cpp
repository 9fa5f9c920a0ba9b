// The reports' choices: a file refused is refused whole with its message; a file read gives
// choices that are written and read back the same.
#include "fuzz_support.h"

#include "common/errors.h"
#include "common/list_file.h"
#include "reports/report_choices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(".rap", data, taille);
    ChoixRapports choix;
    try {
        choix.Charge(fuzz::Base());
    } catch (const ErreurFichier& e) {
        fuzz::Verifie(std::string(e.what()).find("est ab\xEEm\xE9 (ligne ") != std::string::npos, "message");
        fuzz::Verifie(choix.Lignes().size() <= 1, "nothing read from a file refused");
        return 0;
    }
    const auto ecrites = choix.Lignes();
    SauveListe((fuzz::Dossier() / "Budget.rap").string(), ecrites);
    ChoixRapports relus;
    try {
        relus.Charge(fuzz::Base());
    } catch (const ErreurFichier&) {
        fuzz::Verifie(false, "a file written is read back");
    }
    fuzz::Verifie(relus.Lignes() == ecrites, "written and read back");
    return 0;
}
