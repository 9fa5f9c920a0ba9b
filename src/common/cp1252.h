#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows-1252, the encoding of every text the program keeps. The five bytes that the code
// page leaves undefined map to the C1 control of the same value, so all 256 bytes survive a
// round trip.
char32_t UnicodeDe1252(unsigned char octet);
std::optional<char> OctetDe1252(char32_t point);

std::string Utf8Depuis1252(std::string_view texte);
// Empty when the text holds a character Windows-1252 cannot hold (or is not valid UTF-8).
std::optional<std::string> Cp1252DepuisUtf8(std::string_view texte);
