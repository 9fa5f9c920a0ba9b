// The transfers and deferred-debit files: load (the deferred-debit check included), save,
// reload gives the same list; every record's list line is built without harm.
#include "fuzz_support.h"

#include "common/list_file.h"
#include "recurring/deferred_debits.h"
#include "recurring/transfers.h"

namespace {

template <class Liste> void Verifie(const char* extension, const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(extension, data, taille);
    Liste liste;
    liste.Charge(fuzz::Base());
    for (const auto& f : liste.Fiches())
        liste.LigneListe(f);
    SauveListe((fuzz::Dossier() / (std::string("Budget") + extension)).string(), liste.Fiches());
    Liste relue;
    relue.Charge(fuzz::Base());
    fuzz::Verifie(relue.Fiches() == liste.Fiches(), "records reloaded differ");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    Verifie<Virements>(".vrt", data, taille);
    Verifie<DebitsDifferes>(".ddf", data, taille);
    return 0;
}
