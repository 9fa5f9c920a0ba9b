#include "ledger/store.h"

#include "common/list_file.h"
#include "common/text.h"

#include <algorithm>
#include <cstdio>

std::string CleMois(std::string_view code, int annee, int mois)
{
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%04d%02d", annee % 10000, mois % 100);
    std::string cle(code);
    cle += tampon;
    return cle;
}

std::string NumeroRangee(int rangee)
{
    const std::string s = "00" + std::to_string(rangee);
    return s.substr(s.size() - 3);
}

namespace {
const std::string ExtensionBudget = ".bgt";
}

bool Ecritures::Charge(const std::string& base)
{
    const std::string nom = NomFichier(base, ExtensionBudget);
    if (!FichierExiste(nom))
        return false;
    auto lignes = ChargeListe(nom);
    std::erase_if(lignes, [](const std::string& l) { return l.size() < 10; });
    lignes_ = std::move(lignes);
    return true;
}

void Ecritures::Sauve(const std::string& base) const
{
    SauveListe(NomFichier(base, ExtensionBudget), lignes_);
}

void Ecritures::RetireMois(std::string_view cle)
{
    std::erase_if(lignes_, [cle](const std::string& l) { return std::string_view(l).starts_with(cle); });
}

std::string_view CelluleVoisine(const Ecritures& store, std::size_t i, std::size_t decalage, char colonne)
{
    if (i >= store.Taille() || decalage >= store.Taille() - i)
        return {};
    const std::string_view ligne = store.Ligne(i);
    const std::string_view voisine = store.Ligne(i + decalage);
    if (ligne.size() < 12 || voisine.size() < 13 || voisine.substr(0, 12) != ligne.substr(0, 12) ||
        voisine[12] != colonne)
        return {};
    return voisine.substr(13);
}
