#pragma once

#include "recurring/records.h"

// Deferred-debit accounts: the account A whose spending is taken in one sum, the account B
// that pays it, the closing date of the period and the debit date.
inline constexpr std::size_t NbChampsDebit = 4;
enum ChampDebit { DdfCompteA = 0, DdfCompteB, DdfCloture, DdfDebit };

// The ".ddf" list, checked after every load: with no file it ends empty.
class DebitsDifferes : public ListeFiches
{
public:
    DebitsDifferes();
    // The closing date, a space, A, " <-- ", B; nothing padded or cut.
    std::string LigneListe(std::string_view fiche) const override;
    // Drops every record that starts with a TAB (no account A) or is shorter than 15
    // characters; each drop marks the list.
    void Verif();

protected:
    void ApresChargement() override { Verif(); }
    // The same account on both sides would post its spending back to itself every month.
    std::optional<Refus> RefusFiche(const std::vector<std::string>& champs) const override;
};
