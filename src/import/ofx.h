#pragma once

#include "import/fields.h"
#include "import/statement.h"

#include <string>
#include <string_view>
#include <vector>

// An OFX statement, 1.x (SGML) or 2.x (XML), or Quicken's QFX, read with libofx: the bank's
// account ids, and for each transaction its date, amount, bank id (FITID), account, and name,
// else memo, else cheque number. A header whose character set disagrees with the bytes is
// overruled by the bytes; an investment statement is refused.
Releve LitOfx(std::string_view octets);
// Whether the text looks like an OFX file (its header or its root tag near the start).
bool EstOfx(std::string_view octets);

// The test seam: the child processes that read a long statement's parts fail at once, so that
// the program reads the parts itself.
void OfxEnfantsEnPanne(bool panne);

// What libofx hands over for one file: the (first) account id, and each transaction's bank id,
// name, memo and account, in the file's order.
struct OfxLu
{
    struct Transaction
    {
        std::string id, nom, memo;
        std::string compte; // the bank account it belongs to, when libofx says
    };
    std::string compte;
    std::vector<Transaction> transactions;
};

// The fuzz seam: a reader in libofx's place (nullptr: libofx again). libofx compiles the whole
// OFX DTD for every file, some 12 ms, so a fuzz run reaches this program's own side of the
// import (the scan, the parts, the children's replies, the checks) at the fuzzer's pace.
using LecteurOfx = void (*)(std::string_view fichier, OfxLu& lu);
void OfxLecteur(LecteurOfx lecteur);
