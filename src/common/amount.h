#pragma once

#include <optional>
#include <string>
#include <string_view>

// Amounts the French way whatever the host's locale: decimal comma, no thousands separator.

// Surrounding spaces ignored, optional sign, digits with at most one decimal comma (at least
// one digit in all), optional exponent. Anything else throws ErreurConversion::Flottant.
double LitMontant(std::string_view texte);
// Same grammar; false instead of an exception, for the scans that skip bad values.
bool EssaieLitMontant(std::string_view texte, double& valeur);

// Whole number: surrounding spaces ignored, optional sign, digits. Else ErreurConversion::Entier.
long long LitEntier(std::string_view texte);

// "0.00": at least one integer digit, exactly two decimals. The number's shortest decimal form
// is rounded half away from zero, so 2,675 gives 2,68.
std::string FormatMontant(double valeur);

// The typed amount rounded to the cent in decimal, exactly, as FormatMontant writes it: what the
// text stands for, to tell whether a double keeps it (at most 15 significant digits always
// do). Nothing when the text does not read; an empty text for an exponent out of all reach.
std::optional<std::string> MontantDecimal(std::string_view texte);

// The general form: at most 15 significant digits, no trailing zeros, fixed while the decimal
// exponent is from -5 to 14, else mantissa, "E" and exponent.
std::string FormatGeneral(double valeur);
