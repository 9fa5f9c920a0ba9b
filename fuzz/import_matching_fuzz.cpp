// The import's comparisons: a ledger filled by earlier imports (and a few raw lines, as a crafted
// ledger file may hold), then a statement whose lines the fuzzer chooses field by field, often
// copies of earlier ones, through the preview and the import. Descriptions normalise once and
// for all, the proposals are names of the list, the duplicates hold to their ids, a refused
// import changes nothing, and afterwards the statement read again is all duplicates, each line
// imported its own.
#include "import_support.h"

#include "common/text.h"
#include "import/duplicates.h"
#include "import/normalise.h"
#include "ledger_support.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t MaxCentimes = 999'999'999'999'999; // 13 digits and two decimals, as read
const char* const Comptes[] = {"Banque", "Livret A"};
const char* const Banques[] = {"", "FR7630001007941234567890185", "12345678"};

// A field as the readers hand it over: Windows-1252, no control character, trimmed.
std::string Champ(FuzzedDataProvider& f, std::size_t longueur)
{
    const std::string brut = f.ConsumeRandomLengthString(longueur);
    bool approche = false;
    return Texte1252(brut, EstUtf8(brut) && f.ConsumeBool(), approche);
}

Operation UneOperation(FuzzedDataProvider& f, const std::vector<std::string>& noms)
{
    Operation op;
    op.date.annee =
        f.ConsumeBool() ? f.ConsumeIntegralInRange(2020, 2027) : f.ConsumeIntegralInRange(1, 9999);
    op.date.mois = f.ConsumeIntegralInRange(1, 12);
    op.date.jour = f.ConsumeIntegralInRange(1, 31);
    while (!DateExiste(op.date.annee, op.date.mois, op.date.jour))
        --op.date.jour;
    op.libelle = Champ(f, 300);
    // Mostly everyday amounts, at times the largest a statement may hold.
    switch (f.ConsumeIntegralInRange(0, 7)) {
    case 0:
        op.centimes = f.ConsumeIntegralInRange<std::int64_t>(-MaxCentimes, MaxCentimes);
        break;
    case 1:
        op.centimes = f.ConsumeIntegralInRange<std::int64_t>(-100'000'000, 100'000'000);
        break;
    default:
        op.centimes = f.ConsumeIntegralInRange<std::int64_t>(-10'000, 10'000);
    }
    if (f.ConsumeBool())
        op.id = Champ(f, 48);
    if (f.ConsumeBool())
        op.posteFichier = f.ConsumeBool() && !noms.empty()
                              ? noms[f.ConsumeIntegralInRange<std::size_t>(0, noms.size() - 1)]
                              : Champ(f, 24);
    return op;
}

void VerifieNormalise(const std::string& libelle, const std::string& n)
{
    fuzz::Verifie(NormaliseLibelle(libelle) == n, "a description normalised otherwise than the preview says");
    fuzz::Verifie(NormaliseLibelle(n) == n, "normalising twice changes a description");
    fuzz::Verifie(n.empty() || (n.front() != ' ' && n.back() != ' ' && n.find("  ") == std::string::npos),
                  "spaces around or doubled in a normalised description");
    for (const char c : n)
        fuzz::Verifie(c == ' ' || (c >= 'A' && c <= 'Z'),
                      "a normalised description with other than capitals");
    const auto mots = Mots(n);
    for (std::size_t i = 0; i < mots.size(); ++i) {
        fuzz::Verifie(mots[i].find_first_not_of('X') != std::string_view::npos, "a word of X kept");
        fuzz::Verifie(i == 0 || mots[i - 1] < mots[i], "words not sorted or twice");
    }
    if (!n.empty())
        fuzz::Verifie(Ressemblance(n, n) == 1 && LibellesSemblables(n, n), "a description unlike itself");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    FuzzedDataProvider f(data, taille);
    Postes postes;
    postes.Ajoute("divers");
    for (int i = f.ConsumeIntegralInRange(0, 5); i > 0; --i)
        postes.Ajoute(f.ConsumeRandomLengthString(20));
    MemoireImport memoire;
    Ecritures store;
    const std::string compteBanque = Banques[f.ConsumeIntegralInRange(0, 2)];

    // A few raw lines of the account, well formed or not.
    const std::string code = CodeCompte(Comptes[0]);
    for (int i = f.ConsumeIntegralInRange(0, 3); i > 0; --i) {
        char place[16];
        std::snprintf(place, sizeof place, "%04d%02d%03d%d", f.ConsumeIntegralInRange(2020, 2027),
                      f.ConsumeIntegralInRange(1, 12), f.ConsumeIntegralInRange(0, 130),
                      f.ConsumeIntegralInRange(0, 5));
        store.Ajoute(code + place + f.ConsumeRandomLengthString(40));
    }

    // Earlier imports into either account, ticked or not by the user, under a category the user
    // may have changed, which the memory learns.
    std::vector<Operation> anciennes;
    for (int lot = f.ConsumeIntegralInRange(0, 3); lot > 0; --lot) {
        Releve r;
        r.format = "OFX";
        r.compteBanque = compteBanque;
        for (int i = f.ConsumeIntegralInRange(1, 10); i > 0; --i) {
            r.operations.push_back(UneOperation(f, postes.Noms()));
            r.operations.back().ligne = static_cast<int>(r.operations.size());
        }
        const std::string nomCompte = Comptes[f.ConsumeIntegralInRange(0, 1)];
        Apercu a = Prepare(r, store, postes.Noms(), memoire, nomCompte);
        for (auto& l : a.lignes) {
            if (f.ConsumeBool() || l.poste.empty())
                l.poste = postes.Noms()[f.ConsumeIntegralInRange<std::size_t>(0, postes.Noms().size() - 1)];
            l.coche =
                l.doublon.empty() ? f.ConsumeIntegralInRange(0, 3) > 0 : f.ConsumeIntegralInRange(0, 7) == 0;
        }
        try {
            Importe(a, store, postes, memoire, nomCompte, f.ConsumeBool());
        } catch (const std::runtime_error&) {
            continue; // a month full, or an amount the ledger cannot hold
        }
        anciennes.insert(anciennes.end(), r.operations.begin(), r.operations.end());
    }

    // The statement: new lines, and copies of earlier ones as a bank sends them again.
    Releve releve;
    releve.format = "OFX";
    releve.compteBanque = compteBanque;
    for (int i = f.ConsumeIntegralInRange(1, 16); i > 0; --i) {
        Operation op;
        if (!anciennes.empty() && f.ConsumeBool()) {
            op = anciennes[f.ConsumeIntegralInRange<std::size_t>(0, anciennes.size() - 1)];
            switch (f.ConsumeIntegralInRange(0, 3)) {
            case 0:
                break;
            case 1:
                if (const std::string plus = Champ(f, 12); !plus.empty())
                    op.libelle += " " + plus; // a date or a card number the bank added
                break;
            case 2:
                op.id.clear();
                break;
            default:
                op.libelle = Champ(f, 300);
            }
        } else {
            op = UneOperation(f, postes.Noms());
        }
        op.ligne = static_cast<int>(releve.operations.size()) + 1;
        releve.operations.push_back(std::move(op));
    }

    Apercu a = Prepare(releve, store, postes.Noms(), memoire, Comptes[0]);
    const auto& noms = postes.Noms();
    fuzz::Verifie(a.lignes.size() == releve.operations.size(), "a preview without every line");
    std::set<std::string> idsVus;
    for (std::size_t i = 0; i < a.lignes.size(); ++i) {
        const auto& l = a.lignes[i];
        const std::string& lu = releve.operations[i].libelle;
        fuzz::Verifie(l.libelle.size() <= LongueurLibelle && lu.starts_with(l.libelle) &&
                          l.coupe == (lu.size() > LongueurLibelle),
                      "a description cut otherwise than to its field");
        fuzz::Verifie(l.Jour() == TexteDate(releve.operations[i].date) &&
                          l.op.centimes == releve.operations[i].centimes &&
                          l.op.id == releve.operations[i].id,
                      "a preview line that is not its transaction");
        VerifieNormalise(l.libelle, l.normalise);
        fuzz::Verifie(l.propose.empty() || std::find(noms.begin(), noms.end(), l.propose) != noms.end(),
                      "a proposal not in the list");
        fuzz::Verifie(l.poste == l.propose, "a category other than the proposal");
        // Ticked: new, with a sure category, in a month that can take it.
        fuzz::Verifie(l.coche ==
                          (l.doublon.empty() && !l.poste.empty() && !l.aVerifier && l.horsMois.empty()),
                      "a line ticked against its state");
        fuzz::Verifie(!l.aVerifier || !l.poste.empty(), "a proposal to check without a proposal");
        fuzz::Verifie(DateValide(l.Jour()), "a preview date the ledger does not read");
        if (!l.op.id.empty()) {
            if (memoire.DejaImporte(compteBanque, l.op.id))
                fuzz::Verifie(!l.doublon.empty(), "an id imported before not left out");
            if (!idsVus.insert(l.op.id).second)
                fuzz::Verifie(!l.doublon.empty(), "an id twice in the file not left out");
        }
        if (const std::string appris = memoire.Poste(l.normalise); !l.normalise.empty() && !appris.empty())
            for (const auto& n : noms)
                if (MinusculeInitiale(n) == MinusculeInitiale(appris)) {
                    fuzz::Verifie(l.propose == n, "a learned category not proposed");
                    break;
                }
    }
    // Likeness both ways, between neighbours.
    for (std::size_t i = 1; i < a.lignes.size(); ++i) {
        const auto &x = a.lignes[i - 1].normalise, &y = a.lignes[i].normalise;
        const double r = Ressemblance(x, y);
        fuzz::Verifie(r >= 0 && r <= 1 && r == Ressemblance(y, x), "a likeness out of bounds or one-sided");
        fuzz::Verifie(LibellesSemblables(x, y) == LibellesSemblables(y, x), "a likeness one-sided");
    }

    // Every line that is not a duplicate goes in, under its proposal or a category of the list.
    for (auto& l : a.lignes) {
        if (l.poste.empty() || f.ConsumeBool())
            l.poste = noms[f.ConsumeIntegralInRange<std::size_t>(0, noms.size() - 1)];
        l.coche = l.doublon.empty();
    }
    const auto avant = fuzz::Contenu(store);
    const auto memoireAvant = memoire.Cliche();
    BilanImport bilan;
    try {
        bilan = Importe(a, store, postes, memoire, Comptes[0], f.ConsumeBool());
    } catch (const std::runtime_error&) {
        fuzz::Verifie(fuzz::Pareil(store, avant) && memoire.Cliche() == memoireAvant,
                      "an import refused that changed the ledger or the memory");
        return 0;
    }
    int cochees = 0;
    for (const auto& l : a.lignes)
        cochees += l.coche;
    fuzz::Verifie(bilan.importees == cochees &&
                      bilan.importees + bilan.doublons + bilan.sansPoste == static_cast<int>(a.lignes.size()),
                  "a summary that does not add up");
    fuzz::Verifie(store.Taille() >= avant.size(), "an import that lost ledger lines");

    // The whole statement read again: nothing left to import.
    {
        const Apercu b = Prepare(releve, store, noms, memoire, Comptes[0]);
        for (const auto& l : b.lignes)
            fuzz::Verifie(!l.doublon.empty(), "a statement imported twice is not all duplicates");
    }
    // Each line imported, read again alone, is found in the account (the first two: each
    // preview reads the whole ledger).
    int seules = 0;
    for (const auto& l : a.lignes) {
        if (!l.coche || ++seules > 2)
            continue;
        Releve seule;
        seule.format = releve.format;
        seule.compteBanque = compteBanque;
        // The line's description is its own, the transaction's moved into it.
        seule.operations.push_back(l.op);
        seule.operations.back().libelle = l.libelle;
        const Apercu b = Prepare(seule, store, noms, memoire, Comptes[0]);
        fuzz::Verifie(!b.lignes[0].doublon.empty(), "a line imported is not its own duplicate");
    }
    return 0;
}
