#pragma once

#include "import/statement.h"

#include <string_view>

// An OFX statement, 1.x (SGML) or 2.x (XML), or Quicken's QFX, read with libofx: the bank's
// account id, and for each transaction its date, amount, bank id (FITID) and name or memo.
Releve LitOfx(std::string_view octets);
// Whether the text looks like an OFX file (its header or its root tag near the start).
bool EstOfx(std::string_view octets);

// The test seam: the child processes that read a long statement's parts fail at once, so that
// the program reads the parts itself.
void OfxEnfantsEnPanne(bool panne);
