#pragma once

#include "common/date.h"

// The host's clock, in local time.
class HorlogeSysteme : public Horloge
{
public:
    Date Aujourdhui() const override;
    Heure HeureDuJour() const override;
    Instant Maintenant() const override;
};
