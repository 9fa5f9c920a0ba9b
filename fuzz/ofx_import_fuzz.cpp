// An OFX statement, through libofx: a clear refusal or sound transactions, and what it reads files into a
// ledger month by month without breaking the store.
#include "import_support.h"

#include "import/ofx.h"

// libofx leaves some of its parser's objects behind on a damaged file: its own leaks are not
// this program's findings.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libofx.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    return fuzz::ImporteEntree(data, taille,
                               [](std::string_view texte, MemoireImport&) { return LitOfx(texte); });
}
