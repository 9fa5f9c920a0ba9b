#pragma once

// What the statement readers must hold to on any input: either a clear refusal, or
// transactions with real dates, texts without control characters and lines inside the file.
#include "fuzz_support.h"

#include "import/fields.h"
#include "import/import.h"
#include "import/memory.h"
#include "import/statement.h"
#include "ledger/store.h"
#include "tables/categories.h"

#include <algorithm>
#include <functional>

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
// "Importer" files it: the store must take them without a line past 255 characters.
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
        Verifie(store.Ligne(i).size() <= 255, "a store line past 255 characters");
    return 0;
}

} // namespace fuzz
