/*
 * Fits the shared record list to deferred debits: two account texts then two dates, the line shown
 * for a record, the clean-up after a load and the one refusal made when a card is written back.
 */
#include "recurring/deferred_debits.h"

#include <vector>

DebitsDifferes::DebitsDifferes()
    : ListeFiches(".ddf", {SorteChamp::Texte, SorteChamp::Texte, SorteChamp::Date, SorteChamp::Date})
{}

std::string DebitsDifferes::LigneListe(std::string_view fiche) const
{
    const auto champs = LitChamps(fiche, NbChampsDebit);
    return champs[DdfCloture] + " " + champs[DdfCompteA] + " <-- " + champs[DdfCompteB];
}

void DebitsDifferes::Verif()
{
    // One pass: a file of many damaged lines is not shifted once per line.
    const auto retirees = std::erase_if(fiches_, [](const std::string& f) {
        // An empty record is tested before front(), which needs a character, and still goes since
        // its size 0 is under 15.
        return (!f.empty() && f.front() == SeparateurChamps) || f.size() < 15;
    });
    if (retirees > 0)
        aSauver_ = true;
}

std::optional<Refus> DebitsDifferes::RefusFiche(const std::vector<std::string>& champs) const
{
    // Two empty accounts are equal but pass; otherwise the refusal names B, index 1.
    if (!champs[DdfCompteA].empty() && champs[DdfCompteA] == champs[DdfCompteB])
        return Refus{DdfCompteB, "Le compte \xE0 d\xE9"
                                 "biter doit \xEAtre un autre compte que le compte \xE0 d\xE9"
                                 "bit diff\xE9r\xE9."};
    return std::nullopt;
}
