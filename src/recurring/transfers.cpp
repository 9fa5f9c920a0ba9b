#include "recurring/transfers.h"

#include "common/text.h"

// The kinds are indexed like ChampVirement, so their order decides which fields EcritFiche checks
// as a date or an amount.
Virements::Virements()
    : ListeFiches(".vrt", {SorteChamp::Texte, SorteChamp::Texte, SorteChamp::Date, SorteChamp::Texte,
                           SorteChamp::Montant, SorteChamp::Montant})
{}

namespace {
bool Blanc(const std::string& t)
{
    return t.find_first_not_of(' ') == std::string::npos;
}
} // namespace

std::string Virements::LigneListe(std::string_view fiche) const
{
    constexpr std::size_t LargeurCompte = 25, LargeurMontant = 10;
    const auto champs = LitChamps(fiche, NbChampsVirement);
    std::string ligne = champs[VirDate] + " ";
    std::string compte = champs[VirCompte].substr(0, LargeurCompte);
    compte.resize(LargeurCompte, ' ');
    ligne += compte;
    // Spending wins when both are filled in, as the posting takes it.
    const bool depense = !champs[VirDepense].empty();
    const std::string& montant = depense ? champs[VirDepense] : champs[VirRecette];
    ligne += montant.empty() ? std::string(LargeurMontant, ' ') : AligneDroite(montant, LargeurMontant);
    // Which way the money goes and what for, so that two transfers of one account and amount
    // can be told apart.
    if (!Blanc(montant))
        ligne += depense ? "  D\xE9pense" : "  Recette";
    if (!Blanc(champs[VirLibelle]))
        ligne += "  " + champs[VirLibelle];
    return ligne;
}
