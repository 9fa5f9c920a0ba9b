#pragma once

#include "import/fields.h"
#include "import/statement.h"

#include <string_view>

// A QIF statement of a bank or card account ("!Type:Bank", "!Type:CCard", also "!Type:Cash"):
// records ended by "^", fields D (date), T or U (amount), P (payee), M (memo), L (category),
// split lines S / E / $ taken as their record's total. Dates in the French (dd/mm/yyyy) or the
// US form (mm/dd/yy, m/d'yy); the form is the one every date of the file agrees with, French
// when both would do.
Releve LitQif(std::string_view octets);
