// An OFX statement: a clear refusal or sound transactions, and what it reads files into a ledger
// month by month without breaking the store. libofx compiles its DTD for every file (some 85
// inputs a second under the sanitizers), so by default a reader stands in its place, handing
// over what libofx hands over for a sound file; VARNEL_FUZZ_LIBOFX=1 runs libofx itself.
#include "import_support.h"

#include "import/ofx.h"

#include <cstdlib>

// libofx leaves some of its parser's objects behind on a damaged file: its own leaks are not
// this program's findings.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libofx.so\n";
}

namespace {

std::string_view Valeur(std::string_view bloc, std::string_view balise)
{
    const auto p = bloc.find(balise);
    if (p == std::string_view::npos)
        return {};
    const auto debut = p + balise.size();
    return bloc.substr(debut, bloc.find_first_of("<\r\n", debut) - debut);
}

// The first account id, then each transaction block's FITID, NAME and MEMO as written, under that
// account. A block
// without its amount is not handed over, as libofx drops a transaction it cannot read, so the
// count check is reached too.
void CommeLibofx(std::string_view texte, OfxLu& lu)
{
    lu.compte = Valeur(texte, "<ACCTID>");
    for (auto p = texte.find("<STMTTRN>"); p != std::string_view::npos;) {
        const auto suivant = texte.find("<STMTTRN>", p + 1);
        const std::string_view bloc =
            texte.substr(p, suivant == std::string_view::npos ? suivant : suivant - p);
        if (bloc.find("<TRNAMT>") != std::string_view::npos)
            lu.transactions.push_back({std::string(Valeur(bloc, "<FITID>")),
                                       std::string(Valeur(bloc, "<NAME>")),
                                       std::string(Valeur(bloc, "<MEMO>")), lu.compte});
        p = suivant;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* libofx = std::getenv("VARNEL_FUZZ_LIBOFX");
    if (!libofx || std::string_view(libofx) != "1")
        OfxLecteur(CommeLibofx);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    return fuzz::ImporteEntree(data, taille,
                               [](std::string_view texte, MemoireImport&) { return LitOfx(texte); });
}
