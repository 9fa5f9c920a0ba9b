#pragma once

#include "import/statement.h"

#include <string_view>

// An OFX statement, 1.x (SGML) or 2.x (XML), or Quicken's QFX, read with libofx: the bank's
// account id, and for each transaction its date, amount, bank id (FITID) and name or memo.
Releve LitOfx(std::string_view octets);
// Whether the text looks like an OFX file (its header or its root tag near the start).
bool EstOfx(std::string_view octets);
