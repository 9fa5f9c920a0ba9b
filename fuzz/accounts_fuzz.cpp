// The accounts file: load, save, reload gives the same table.
#include "fuzz_support.h"

#include "common/errors.h"
#include "common/list_file.h"
#include "tables/accounts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(".cpt", data, taille);
    Comptes comptes;
    comptes.Charge(fuzz::Base());
    for (const auto& l : comptes.Lignes()) {
        std::string nom, solde;
        DecoupeCompte(l, nom, solde);
        fuzz::Verifie(nom.size() <= l.size() && solde.size() <= l.size(),
                      "an account line splits within itself");
    }
    // Arbitrary bytes may hold an amount that is no number, so this error is an accepted outcome;
    // any other exception escapes and ends the run.
    try {
        comptes.SoldeTot();
    } catch (const ErreurConversion&) {
    }
    // Saves the lines as loaded, not the raw input, so the comparison below tests the round trip
    // alone.
    SauveListe((fuzz::Dossier() / "Budget.cpt").string(), comptes.Lignes());
    Comptes relu;
    relu.Charge(fuzz::Base());
    fuzz::Verifie(relu.Lignes() == comptes.Lignes(), "accounts reloaded differ");
    return 0;
}
