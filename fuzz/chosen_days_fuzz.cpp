// The chosen days' file: a file refused is refused with its message; a file read matches the
// records, posts with them and is written and read back the same.
#include "fuzz_support.h"

#include "common/errors.h"
#include "common/list_file.h"
#include "ledger/posting.h"
#include "recurring/chosen_days.h"
#include "recurring/deferred_debits.h"
#include "recurring/transfers.h"

namespace {

// The text after the first `n` TABs, as the entries hold their records.
std::string Apres(const std::string& ligne, int n)
{
    std::size_t p = 0;
    for (int i = 0; i < n; ++i) {
        p = ligne.find('\t', p);
        if (p == std::string::npos)
            return ligne;
        ++p;
    }
    return ligne.substr(p);
}

bool JoursValides(const std::vector<JoursFiche>& jours)
{
    for (const auto& j : jours)
        for (int d : j)
            if (d != 0 && (d < 29 || d > 31))
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(".jrs", data, taille);
    const auto lignes = ChargeListe((fuzz::Dossier() / "Budget.jrs").string());
    // The records the entries name, and the lines themselves, so that both matches run.
    std::vector<std::string> vir, ddf;
    for (const auto& l : lignes) {
        vir.push_back(Apres(l, 2));
        ddf.push_back(Apres(l, 3));
        vir.push_back(l);
    }
    Virements virements;
    DebitsDifferes debits;
    virements.SetVir(vir);
    debits.SetVir(ddf);
    JoursChoisis jours(virements, debits);
    try {
        jours.Charge(fuzz::Base());
    } catch (const ErreurFichier& e) {
        fuzz::Verifie(std::string(e.what()).find("est ab\xEEm\xE9 (ligne ") != std::string::npos, "message");
        return 0;
    }
    auto jv = jours.DesVirements();
    auto jd = jours.DesDebits();
    fuzz::Verifie(jv.size() == vir.size() && jd.size() == ddf.size(), "one day per record");
    fuzz::Verifie(JoursValides(jv) && JoursValides(jd), "days read");
    Ecritures store;
    const std::vector<std::string> comptes = {"Banque", "Carte"};
    VirAuto(store, vir, {2027, 12, 31}, comptes, &jv);
    Differe(store, ddf, {2027, 12, 31}, comptes, &jd);
    fuzz::Verifie(JoursValides(jv) && JoursValides(jd), "days posted");
    virements.SetVir(vir);
    debits.SetVir(ddf);
    jours.NoteVirements(vir, jv);
    jours.NoteDebits(ddf, jd);
    const auto ecrites = jours.Lignes();
    SauveListe((fuzz::Dossier() / "Budget.jrs").string(), ecrites);
    JoursChoisis relus(virements, debits);
    try {
        relus.Charge(fuzz::Base());
    } catch (const ErreurFichier&) {
        fuzz::Verifie(false, "a file written is read back");
    }
    fuzz::Verifie(relus.Lignes() == ecrites || ecrites.empty(), "written and read back");
    return 0;
}
