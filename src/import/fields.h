#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The bytes of a statement file and its fields as banks write them: the pieces every reader
// (ofx.h, qif.h, csv.h) decodes its file with. Nothing here knows the statement it builds.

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
