#pragma once

#include "common/text.h"
#include "ledger/store.h"

#include <initializer_list>
#include <string>

// One ledger row of six cells (five for a pending posting), as the ledger writes them back.
inline void AjouteRangee(Ecritures& store, const std::string& compte, int annee, int mois,
                         const std::string& rang, std::initializer_list<std::string> cellules)
{
    const std::string prefixe = CleMois(CodeCompte(compte), annee, mois) + rang;
    char colonne = '0';
    for (const auto& c : cellules)
        store.Ajoute(prefixe + colonne++ + c);
}
