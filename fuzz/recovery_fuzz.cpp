// The recovery file of unsaved work and its replay. The input is the file but for its last
// line, whose digest is computed here so that inputs get past the check; the raw input is read
// too. A file read is written again to the same changes; replayed on a small ledger, its changes
// are seen as being in the result, before and after a save and a load of it.
#include "fuzz_support.h"

#include "backup/recovery.h"
#include "common/list_file.h"
#include "ledger/store.h"

#include <string>
#include <string_view>

namespace {

// FNV-1a, as the file's "Fin" line holds it.
std::uint64_t Empreinte(std::string_view t)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : t)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// A ledger of two accounts and a few months, with a line too long for the short form.
Ecritures PetitLedger()
{
    Ecritures e;
    for (const char* l : {"1A32026110000101/11/2026", "1A32026110001Loyer", "25C2026120000103/12/2026",
                          "25C2026120002pain", "1A32026129990a"})
        e.Ajoute(l);
    e.Ajoute("25C2026120003" + std::string(300, 'L'));
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    const std::string_view brut(reinterpret_cast<const char*>(data), taille);
    Reprise r;
    (void)LitReprise(brut, r);

    std::string octets(brut);
    if (!octets.empty() && octets.back() != '\n')
        octets += '\n';
    octets += "Fin " + std::to_string(Empreinte(octets)) + "\n";
    if (!LitReprise(octets, r))
        return 0;

    Reprise relu;
    fuzz::Verifie(LitReprise(FormateReprise(r), relu) && relu.MemesChangements(r),
                  "a recovery file read does not come back the same");
    for (const auto& f : r.tables)
        fuzz::Verifie(!f.nom.empty() && f.nom.find('/') == std::string::npos && f.nom != "." && f.nom != "..",
                      "a table's name is a path");

    Ecritures store = PetitLedger();
    Rejoue(store, r);
    fuzz::Verifie(DejaRejoue(store, r), "replayed changes are not seen in the ledger");
    // Through its file, as start-up reads it.
    std::string fichier;
    {
        CaptureSauvegarde capture;
        store.Sauve(fuzz::Base());
        for (auto& [nom, o] : capture.fichiers)
            fichier += o;
    }
    fuzz::Ecrit(".bgt", reinterpret_cast<const uint8_t*>(fichier.data()), fichier.size());
    Ecritures lu;
    fuzz::Verifie(lu.Charge(fuzz::Base()), "the replayed ledger did not load");
    fuzz::Verifie(DejaRejoue(lu, r), "replayed changes are not seen in the ledger's file");
    return 0;
}
