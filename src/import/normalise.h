#pragma once

#include <string>
#include <string_view>
#include <vector>

// A description as the import compares it: capitals without accents, digits (card numbers,
// dates) and punctuation left out, words of "X" or "*" (masked card numbers) dropped, one space
// between words. "CB Café 12/03 XXXX1234" and "CB CAFE 14/03" give "CB CAFE".
std::string NormaliseLibelle(std::string_view libelle);
std::vector<std::string_view> Mots(std::string_view normalise);
// Shared words over words of either, from 0 to 1.
double Ressemblance(std::string_view a, std::string_view b);
