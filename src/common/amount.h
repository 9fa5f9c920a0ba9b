#pragma once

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

// The general form: at most 15 significant digits, no trailing zeros, fixed while the decimal
// exponent is from -5 to 14, else mantissa, "E" and exponent.
std::string FormatGeneral(double valeur);
