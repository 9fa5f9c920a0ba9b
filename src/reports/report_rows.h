#pragma once

#include <array>
#include <cstddef>
#include <string>

// One data row of a report grid: its three cell texts, Windows-1252.
using RangeeRapport = std::array<std::string, 3>;

// A total of a report grid: "0.00" right-aligned in `largeur` characters (a longer text is
// kept whole), or the empty text when it reads "0,00", so that a zero total, or a binary
// residue of additions that cancel out, leaves its cell empty.
std::string TexteTotal(double total, std::size_t largeur);
