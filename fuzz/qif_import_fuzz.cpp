// A QIF statement: a clear refusal or sound transactions, and what it reads files into a ledger month by
// month without breaking the store.
#include "import_support.h"

#include "import/qif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    return fuzz::ImporteEntree(data, taille,
                               [](std::string_view texte, MemoireImport&) { return LitQif(texte); });
}
