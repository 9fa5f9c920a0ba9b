#pragma once

#include "recurring/records.h"

// Automatic transfers: account, category, next due date, label, spending, income.
inline constexpr std::size_t NbChampsVirement = 6;
enum ChampVirement { VirCompte = 0, VirPoste, VirDate, VirLibelle, VirDepense, VirRecette };

// The ".vrt" list. With no file it stays one blank record.
class Virements : public ListeFiches
{
public:
    Virements();
    // The date and a space, the account cut or padded to 25, then the spending (the income when
    // the spending is empty) right-aligned in 6, a longer amount whole.
    std::string LigneListe(std::string_view fiche) const override;
};
