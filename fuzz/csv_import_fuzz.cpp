// A CSV statement, with its columns found in the header or given: a clear refusal or sound transactions, and
// what it reads files into a ledger month by month without breaking the store.
#include "import_support.h"

#include "import/csv.h"
#include "import/memory.h"
#include "ledger/store.h"
#include "tables/categories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    const std::string_view texte(reinterpret_cast<const char*>(data), taille);
    MemoireImport memoire;
    [[maybe_unused]] const ColonnesCsv colonnes{0, 1, 2, -1, -1};
    Releve r;
    try {
        r = LitCsv(texte, memoire, &colonnes).releve;
    } catch (const ErreurReleve&) {
        return 0;
    }
    fuzz::VerifieReleve(r, taille);
    Ecritures store;
    Postes postes;
    postes.Ajoute("divers");
    Apercu a = Prepare(r, store, postes.Noms(), memoire, "Banque");
    for (auto& l : a.lignes) {
        l.poste = "divers";
        l.coche = true;
    }
    try {
        Importe(a, store, postes, memoire, "Banque", true);
    } catch (const std::runtime_error&) {
        return 0; // a month that cannot take its lines
    }
    for (std::size_t i = 0; i < store.Taille(); ++i)
        fuzz::Verifie(store.Ligne(i).size() <= 255, "a store line past 255 characters");
    return 0;
}
