/*
 * Sets up the automatic-transfer list with its file extension and field kinds, and lays out its
 * lines for the list box.
 */
#include "recurring/transfers.h"

#include "common/text.h"

// The kinds are indexed like ChampVirement, so their order decides which fields EcritFiche checks
// as a date or an amount.
Virements::Virements()
    : ListeFiches(".vrt", {SorteChamp::Texte, SorteChamp::Texte, SorteChamp::Date, SorteChamp::Texte,
                           SorteChamp::Montant, SorteChamp::Montant})
{}

std::string Virements::LigneListe(std::string_view fiche) const
{
    constexpr std::size_t LargeurCompte = 25;
    const auto champs = LitChamps(fiche, NbChampsVirement);
    std::string ligne = champs[VirDate] + " ";
    std::string compte = champs[VirCompte].substr(0, LargeurCompte);
    compte.resize(LargeurCompte, ' ');
    ligne += compte;
    const std::string& montant = champs[VirDepense].empty() ? champs[VirRecette] : champs[VirDepense];
    // An empty amount takes five places, not six.
    ligne += montant.empty() ? std::string(5, ' ') : AligneDroite(montant, 6);
    return ligne;
}
