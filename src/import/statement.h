#pragma once

#include "common/date.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// The file as a whole cannot be read: nothing is imported.
class ErreurReleve : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A statement beyond these is not a bank's export: it is refused before it is read.
inline constexpr std::uint64_t TailleMaxReleve = 32u << 20;
inline constexpr std::size_t LignesMaxReleve = 400000;

// "Ligne 12 : ..." with the line.
std::string AvecLigne(int ligne, std::string_view message);

// Empty, binary (a zero byte or many control characters) or too many lines: throws ErreurReleve.
void VerifieContenu(std::string_view octets);

// The statement's text encoding: UTF-8 when every byte sequence is valid UTF-8 (a leading BOM is
// dropped), else Windows-1252.
struct Encodage
{
    bool utf8 = false;
    std::size_t debut = 0; // past the BOM
};
Encodage DetecteEncodage(std::string_view octets);
bool EstUtf8(std::string_view texte);

// A field of the statement in Windows-1252: UTF-8 characters the code page lacks become their
// nearest form (a letter without its accent, "?" when there is none) and `approche` is set;
// control characters become spaces; spaces around are removed.
std::string Texte1252(std::string_view champ, bool utf8, bool& approche);

// Amounts as banks write them: optional sign (or a trailing one), digits with spaces or a
// thousands separator, a decimal comma or point, at most two decimals, an optional euro sign.
// Nothing when the text is not such an amount ("12,3,4").
std::optional<std::int64_t> LitCentimes(std::string_view texte);
// "12,50" for 1250 cents, without sign.
std::string TexteCentimes(std::int64_t centimes);

// Whether a day exists in the calendar.
bool DateExiste(int annee, int mois, int jour);

// Splits a text at its line ends (CR LF, LF or CR).
std::vector<std::string_view> DecoupeLignes(std::string_view texte);
