#pragma once

#include "charts/series.h"
#include "forecast/comparison.h"

#include <vector>

// The forecast against actual's rows as figures: the planned amount (an empty cell is zero)
// and the net booked amount without its sign, on the side of that sign.
std::vector<BarreEtat> BarresEtat(const Etat& etat);
