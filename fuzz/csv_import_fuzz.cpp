// A CSV statement, with its columns found in the header or given: a clear refusal or sound transactions, and
// what it reads files into a ledger month by month without breaking the store.
#include "import_support.h"

#include "import/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    return fuzz::ImporteEntree(data, taille, [](std::string_view texte, MemoireImport& memoire) {
        const ColonnesCsv colonnes{0, 1, 2, -1, -1};
        return LitCsv(texte, memoire, &colonnes).releve;
    });
}
