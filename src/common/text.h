#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small text rules shared by every part. Texts are Windows-1252 bytes.

inline constexpr char EspaceInsecable = '\xA0';
inline constexpr char MarquePointage = '\xD7'; // "×"

// Upper case where keys are compared or stored: only a to z change.
char MajAZ(char c);
std::string MajAZ(std::string_view texte);
// Hash and equality that read a to z as A to Z, so that a store line's category cell is looked
// up in place, without an upper-cased copy.
struct HachageAZ
{
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
};
struct EgalAZ
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
inline bool EstMajusculeAZ(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Spaces (character 32 only) removed from both ends.
std::string_view Rogne(std::string_view texte);
// The number the digits write (a store line's year, month, row), or -1 when any character is not
// a digit.
int NombreEcrit(std::string_view chiffres);

// The text preceded by as many spaces as bring it to `largeur`; a longer text is kept whole.
std::string AligneDroite(std::string_view texte, std::size_t largeur);

// The account code of a name: the sum of its bytes as a 16-bit signed integer, in upper-case
// hexadecimal with at least three digits.
std::string CodeCompte(std::string_view nom);
// This computer's name as the system gives it, control characters made "?": what the lock, the
// seal and the recovery file say of where they were written.
std::string NomHote();
// Whether the name's code fits the three characters of the ledger's account field.
bool CodeCompteTientSurTrois(std::string_view nom);

// A data file's name: the base up to its first "." (excluded), then the extension.
std::string NomFichier(std::string_view base, std::string_view extension);
