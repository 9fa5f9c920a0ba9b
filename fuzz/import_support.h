#pragma once

// What the statement readers must hold to on any input: either a clear refusal, or
// transactions with real dates, texts without control characters and lines inside the file.
#include "fuzz_support.h"

#include "import/import.h"
#include "import/statement.h"

#include <algorithm>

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

} // namespace fuzz
