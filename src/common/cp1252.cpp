/*
 * Converts text between Windows-1252 and UTF-8, one code point at a time. Both directions use the
 * same table for bytes 0x80 to 0x9F, so a change there keeps them inverse. Decoding accepts every
 * byte; encoding gives up at the first character it cannot place.
 */
#include "common/cp1252.h"

namespace {

// Code points of bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr char32_t haut[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AjouteUtf8(std::string& dest, char32_t p)
{
    // Three bytes are enough because the page's highest code point is 0x2122. The euro sign,
    // 0x20AC, becomes E2 82 AC.
    if (p < 0x80) {
        dest += static_cast<char>(p);
    } else if (p < 0x800) {
        dest += static_cast<char>(0xC0 | (p >> 6));
        dest += static_cast<char>(0x80 | (p & 0x3F));
    } else {
        dest += static_cast<char>(0xE0 | (p >> 12));
        dest += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
        dest += static_cast<char>(0x80 | (p & 0x3F));
    }
}

} // namespace

char32_t UnicodeDe1252(unsigned char octet)
{
    if (octet >= 0x80 && octet < 0xA0)
        return haut[octet - 0x80];
    return octet;
}

std::optional<char> OctetDe1252(char32_t point)
{
    // Points 0x80 to 0x9F go to the table instead: 0x81 is found there, but 0x80 is not and gives
    // nothing.
    if (point < 0x80 || (point >= 0xA0 && point < 0x100))
        return static_cast<char>(point);
    for (int i = 0; i < 32; ++i)
        if (haut[i] == point)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

std::string Utf8Depuis1252(std::string_view texte)
{
    std::string dest;
    dest.reserve(texte.size());
    for (char c : texte)
        AjouteUtf8(dest, UnicodeDe1252(static_cast<unsigned char>(c)));
    return dest;
}

std::optional<std::string> Cp1252DepuisUtf8(std::string_view texte)
{
    std::string dest;
    dest.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size();) {
        const auto o = static_cast<unsigned char>(texte[i]);
        // The number of continuation bytes, read from the lead byte's high bits; a continuation
        // byte in lead position gives -1.
        int suite = o < 0x80 ? 0 : (o >> 5) == 6 ? 1 : (o >> 4) == 14 ? 2 : (o >> 3) == 30 ? 3 : -1;
        if (suite < 0)
            return std::nullopt;
        // The mask keeps the lead byte's payload. For C3 A9, 0xC3 & 0x1F is 3, and 3 shifted by
        // six bits with 0x29 added gives 0xE9.
        char32_t p = suite == 0 ? o : o & (0x3F >> suite);
        for (int k = 1; k <= suite; ++k) {
            if (i + k >= texte.size())
                return std::nullopt;
            const auto s = static_cast<unsigned char>(texte[i + k]);
            if ((s & 0xC0) != 0x80)
                return std::nullopt;
            p = (p << 6) | (s & 0x3F);
        }
        const auto octet = OctetDe1252(p);
        if (!octet)
            return std::nullopt;
        dest += *octet;
        i += suite + 1;
    }
    return dest;
}
