#include "recurring/deferred_debits.h"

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
    std::size_t i = 0;
    while (i < fiches_.size()) {
        const std::string& f = fiches_[i];
        if ((!f.empty() && f.front() == SeparateurChamps) || f.size() < 15) {
            fiches_.erase(fiches_.begin() + static_cast<std::ptrdiff_t>(i));
            aSauver_ = true;
        } else {
            ++i;
        }
    }
}

std::optional<Refus> DebitsDifferes::RefusFiche(const std::vector<std::string>& champs) const
{
    if (!champs[DdfCompteA].empty() && champs[DdfCompteA] == champs[DdfCompteB])
        return Refus{DdfCompteB, "Le compte \xE0 d\xE9"
                                 "biter doit \xEAtre un autre compte que le compte \xE0 d\xE9"
                                 "bit diff\xE9r\xE9."};
    return std::nullopt;
}
