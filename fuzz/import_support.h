#pragma once

// What the statement readers must hold to on any input: either a clear refusal, or
// transactions with real dates, texts without control characters and lines inside the file.
#include "fuzz_support.h"

#include "import/fields.h"
#include "import/import.h"
#include "import/memory.h"
#include "import/statement.h"
#include "ledger/budget.h"
#include "ledger/store.h"
#include "tables/categories.h"
#include "undo/history.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

inline void VerifieReleve(const Releve& r, std::size_t taille)
{
    for (const auto& op : r.operations) {
        Verifie(DateExiste(op.date.annee, op.date.mois, op.date.jour), "a transaction with no real date");
        Verifie(std::none_of(op.libelle.begin(), op.libelle.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 32; }),
                "a control character in a description");
        Verifie(op.ligne >= 1 && static_cast<std::size_t>(op.ligne) <= taille + 1, "a line outside the file");
    }
    for (const auto& l : r.refusees)
        Verifie(l.ligne >= 1 && static_cast<std::size_t>(l.ligne) <= taille + 1 && !l.message.empty(),
                "a refused line without its number or its reason");
}

// One input through a reader, then, when it reads, every line filed into a ledger as the preview's
// "Importer" files it: the store must take them without a line past 255 characters, and the
// import is one step that undo takes back whole and redo gives again.
inline int ImporteEntree(const uint8_t* data, size_t taille,
                         const std::function<Releve(std::string_view, MemoireImport&)>& lit)
{
    const std::string_view texte(reinterpret_cast<const char*>(data), taille);
    MemoireImport memoire;
    Releve r;
    try {
        r = lit(texte, memoire);
    } catch (const ErreurReleve&) {
        return 0;
    }
    VerifieReleve(r, taille);
    PileAnnulation pile;
    Postes postes;
    postes.Ajoute("divers");
    postes.Suit(&pile);
    Budget budget(2024, 3);
    budget.Suit(&pile);
    budget.SetCompte("Banque", true);
    Apercu a = Prepare(r, budget.Registre(), postes.Noms(), memoire, "Banque");
    for (auto& l : a.lignes) {
        l.poste = "divers";
        l.coche = true;
    }
    OptionsImport options;
    options.pointe = true;
    // What the import may change, as it stood.
    auto etat = [&] {
        std::vector<std::string> e;
        budget.Registre().Pst(e);
        e.push_back(std::to_string(budget.MoisAffiche().NbLignes()));
        e.insert(e.end(), postes.Noms().begin(), postes.Noms().end());
        const auto m = memoire.Lignes();
        e.insert(e.end(), m.begin(), m.end());
        return e;
    };
    const std::vector<std::string> avant = etat();
    try {
        ImporteReleve(budget, postes, memoire, a, "Banque", options);
    } catch (const std::runtime_error&) {
        // A month that cannot take its lines.
        Verifie(!pile.PeutAnnuler() && !pile.Ouverte() && etat() == avant, "a refused import left something");
        return 0;
    }
    std::vector<std::string> apres;
    budget.Registre().Pst(apres);
    for (const auto& l : apres)
        Verifie(l.size() <= 255, "a store line past 255 characters");
    if (pile.Annule()) {
        Verifie(etat() == avant, "the undo of an import left something");
        Verifie(pile.Retablit(), "an import undone cannot be redone");
        std::vector<std::string> encore;
        budget.Registre().Pst(encore);
        Verifie(encore == apres, "redoing an import gives another");
    }
    return 0;
}

} // namespace fuzz
