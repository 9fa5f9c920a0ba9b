#pragma once

#include "common/date.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// What a reader (ofx.h, qif.h, csv.h) makes of a statement file: its transactions and the lines
// it could not take. The readers decode the file's fields with fields.h; the statement they give
// is checked once, as a whole, by VerifieReleve.

// One transaction read from a bank's statement file. Texts are Windows-1252 bytes.
struct Operation
{
    Date date;
    std::string libelle;
    std::int64_t centimes = 0; // below zero: spent
    std::string id;            // the bank's own transaction id (OFX), else empty
    // The categories the file gives (a QIF `L`, a CSV's category columns), the narrowest first,
    // a TAB between them; else empty.
    std::string posteFichier;
    std::string compteBanque; // the bank account it belongs to (OFX), else empty
    int ligne = 0;            // where it starts in the file, from 1
    bool approche = false;    // a character had to be replaced by its nearest Windows-1252 form
};

// A line the reader could not take, and why.
struct LigneRefusee
{
    int ligne = 0;
    std::string message;
};

struct Releve
{
    std::string format;       // "OFX", "QIF" or "CSV"
    std::string compteBanque; // the bank's account id when the file gives one (the first)
    // Every bank account of the file, in its order, when there are transactions of several.
    std::vector<std::string> comptes;
    // A deque: a long statement grows without copies and is let go block by block as the
    // preview takes its lines.
    std::deque<Operation> operations;
    std::vector<LigneRefusee> refusees;
    // The balance the bank gives at the statement's end (an OFX's LEDGERBAL), when the file
    // holds one account and says it.
    struct Solde
    {
        Date date;
        std::int64_t centimes = 0;
    };
    std::optional<Solde> solde;
};

// A statement its reader gave no transaction: throws ErreurReleve, saying why from the first
// line refused when there is one.
void VerifieReleve(const Releve& releve);
