/*
 * Stores planned amounts as plain text lines and finds them by scanning the list. Lit and Ecrit
 * both build a year's twelve keys with CleePrevi and match them through LigneDeCle, so the case of
 * a to z does not matter. Ecrit raises modifie_, a successful Charge lowers it, and Sauve does
 * nothing while it is down.
 */
#include "forecast/forecast_list.h"

#include "common/list_file.h"
#include "common/text.h"

#include <algorithm>
#include <cstdio>

namespace {
const std::string ExtensionPrevisions = ".prv";
}

std::string CleePrevi(int annee, int mois, std::string_view poste)
{
    // Year 2024, month 3 and "Loyer" give "202403LOYER"; without the zero padding, month 1 of a
    // category starting with "2" would share its key with month 12.
    char tampon[24];
    std::snprintf(tampon, sizeof tampon, "%d%02d", annee, mois);
    std::string cle = tampon;
    cle += MajAZ(poste);
    return cle;
}

std::string_view ClePartie(std::string_view ligne)
{
    const auto p = ligne.rfind(EspaceInsecable);
    return p == std::string_view::npos ? ligne : ligne.substr(0, p);
}

std::string_view MontantPartie(std::string_view ligne)
{
    const auto p = ligne.rfind(EspaceInsecable);
    return p == std::string_view::npos ? std::string_view{} : ligne.substr(p + 1);
}

bool LigneDeCle(std::string_view ligne, std::string_view cle)
{
    const auto partie = ClePartie(ligne);
    // The sizes are compared first because std::equal reads cle for as many characters as partie
    // has.
    return partie.size() == cle.size() && std::equal(partie.begin(), partie.end(), cle.begin(),
                                                     [](char a, char b) { return MajAZ(a) == b; });
}

void Previsions::Charge(const std::string& base)
{
    const std::string nom = NomFichier(base, ExtensionPrevisions);
    if (!FichierExiste(nom))
        return;
    lignes_ = ChargeListe(nom);
    modifie_ = false;
}

void Previsions::Sauve(const std::string& base)
{
    if (modifie_)
        SauveListe(NomFichier(base, ExtensionPrevisions), lignes_);
}

MontantsAnnee Previsions::Lit(int annee, std::string_view poste) const
{
    MontantsAnnee montants;
    for (int m = 1; m <= 12; ++m) {
        const std::string cle = CleePrevi(annee, m, poste);
        for (const auto& l : lignes_)
            if (LigneDeCle(l, cle))
                montants[static_cast<std::size_t>(m - 1)] = std::string(MontantPartie(l));
    }
    return montants;
}

void Previsions::Ecrit(int annee, std::string_view poste, const MontantsAnnee& montants)
{
    // The same keys serve to remove the old lines and to build the new ones. Removal has to come
    // first, or it would take the appended lines too.
    std::array<std::string, 12> cles;
    for (int m = 1; m <= 12; ++m)
        cles[static_cast<std::size_t>(m - 1)] = CleePrevi(annee, m, poste);
    std::erase_if(lignes_, [&cles](const std::string& l) {
        return std::any_of(cles.begin(), cles.end(), [&l](const std::string& c) { return LigneDeCle(l, c); });
    });
    for (std::size_t m = 0; m < 12; ++m)
        if (!montants[m].empty())
            lignes_.push_back(cles[m] + EspaceInsecable + montants[m]);
    modifie_ = true;
}
