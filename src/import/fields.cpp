#include "import/fields.h"

#include "common/cp1252.h"
#include "common/date.h"

#include <algorithm>
#include <cstring>

std::string AvecLigne(int ligne, std::string_view message)
{
    return "Ligne " + std::to_string(ligne) + " : " + std::string(message);
}

namespace {

// Line ends (CR LF, LF or CR) in a text, counted in passes the compiler can run many bytes at a time.
std::size_t FinsDeLigne(std::string_view t)
{
    std::size_t n = static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
    for (auto r = t.find('\r'); r != std::string_view::npos; r = t.find('\r', r + 1))
        n += r + 1 == t.size() || t[r + 1] != '\n';
    return n;
}

} // namespace

void VerifieContenu(std::string_view octets)
{
    if (octets.size() > TailleMaxReleve)
        throw ErreurReleve("Ce fichier est trop grand pour un relev\xE9 bancaire.");
    if (std::all_of(octets.begin(), octets.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
        throw ErreurReleve("Le fichier est vide.");
    if (const auto zero = octets.find('\0'); zero != std::string_view::npos)
        throw ErreurReleve(AvecLigne(static_cast<int>(FinsDeLigne(octets.substr(0, zero)) + 1),
                                     "ce fichier n'est pas un texte (fichier binaire ?)."));
    std::size_t controles = 0;
    for (const char c : octets) {
        const unsigned char u = static_cast<unsigned char>(c);
        controles += u < 32 && u != '\t' && u != '\n' && u != '\r' && u != '\f';
    }
    if (controles * 20 > octets.size())
        throw ErreurReleve("Ce fichier n'est pas un texte (fichier binaire ?).");
    if (const std::size_t lignes = FinsDeLigne(octets) + 1; lignes > LignesMaxReleve)
        throw ErreurReleve("Ce fichier a trop de lignes (" + std::to_string(lignes) +
                           ") pour un relev\xE9 bancaire.");
}

bool EstUtf8(std::string_view t)
{
    std::size_t i = 0;
    while (i < t.size()) {
        // Plain ASCII, eight bytes at a time.
        if (i + 8 <= t.size()) {
            std::uint64_t huit;
            std::memcpy(&huit, t.data() + i, 8);
            if ((huit & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = static_cast<unsigned char>(t[i]);
        std::size_t n;
        if (c < 0x80)
            n = 0;
        else if (c >= 0xC2 && c < 0xE0)
            n = 1;
        else if (c >= 0xE0 && c < 0xF0)
            n = 2;
        else if (c >= 0xF0 && c < 0xF5)
            n = 3;
        else
            return false;
        if (i + n >= t.size())
            return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

Encodage DetecteEncodage(std::string_view octets)
{
    Encodage e;
    if (octets.starts_with("\xEF\xBB\xBF")) {
        e.utf8 = true;
        e.debut = 3;
        return e;
    }
    e.utf8 = EstUtf8(octets);
    return e;
}

namespace {

char32_t Decode(std::string_view t, std::size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(t[i++]);
    if (c < 0x80)
        return c;
    const int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    char32_t p = c & (n == 3 ? 0x07 : n == 2 ? 0x0F : 0x1F);
    for (int k = 0; k < n && i < t.size(); ++k)
        p = (p << 6) | (static_cast<unsigned char>(t[i++]) & 0x3F);
    return p;
}

// The nearest Windows-1252 form of a character the code page lacks.
std::string Proche(char32_t p)
{
    // Latin Extended-A, two by two from U+0100, and the common letters beyond.
    static constexpr char etendu[] = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi"
                                     "JjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOo"
                                     "OoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
    if (p >= 0x100 && p < 0x100 + sizeof(etendu) - 1)
        return std::string(1, etendu[p - 0x100]);
    switch (p) {
    case 0x2000:
    case 0x2001:
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2007:
    case 0x2008:
    case 0x2009:
    case 0x200A:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return " ";
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return "";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2212:
        return "-";
    case 0x2032:
        return "'";
    case 0x2033:
        return "\"";
    case 0x2044:
        return "/";
    case 0x01CD:
    case 0x0200:
    case 0x0226:
        return "A";
    case 0x01CE:
    case 0x0201:
    case 0x0227:
        return "a";
    case 0x0218:
        return "S";
    case 0x0219:
        return "s";
    case 0x021A:
        return "T";
    case 0x021B:
        return "t";
    default:
        return "?";
    }
}

} // namespace

std::string Texte1252(std::string_view champ, bool utf8, bool& approche)
{
    std::string r;
    r.reserve(champ.size());
    if (!utf8) {
        for (char c : champ)
            r += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    } else {
        for (std::size_t i = 0; i < champ.size();) {
            const char32_t p = Decode(champ, i);
            if (p < 32 || (p >= 0x80 && p < 0xA0)) {
                r += ' ';
            } else if (const auto o = OctetDe1252(p)) {
                r += *o;
            } else {
                r += Proche(p);
                approche = true;
            }
        }
    }
    const auto debut = r.find_first_not_of(' ');
    if (debut == std::string::npos)
        return {};
    return r.substr(debut, r.find_last_not_of(' ') - debut + 1);
}

std::optional<std::int64_t> LitCentimes(std::string_view t)
{
    std::string s;
    bool negatif = false, signe = false;
    // Spaces of every kind, the euro sign and "EUR" are left out.
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == ' ' || c == 0xA0 || c == '\t' || c == 0x80)
            continue;
        // The euro sign and the spaces that mark thousands (no-break, narrow no-break, thin) in
        // UTF-8: bytes of the file, not texts of the program.
        static constexpr char EuroUtf8[] = {'\xE2', '\x82', '\xAC'};
        static constexpr char EspaceFineUtf8[] = {'\xE2', '\x80', '\xAF'};
        static constexpr char EspaceMinceUtf8[] = {'\xE2', '\x80', '\x89'};
        const std::string_view reste = t.substr(i);
        if (reste.starts_with(std::string_view(EuroUtf8, 3)) ||
            reste.starts_with(std::string_view(EspaceFineUtf8, 3)) ||
            reste.starts_with(std::string_view(EspaceMinceUtf8, 3))) {
            i += 2;
            continue;
        }
        if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xA0) {
            ++i;
            continue;
        }
        if (t.substr(i, 3) == "EUR") {
            i += 2;
            continue;
        }
        if (c == '-' || c == '+') {
            // One sign, before the digits or after them all.
            if (signe ||
                (!s.empty() && t.substr(i + 1).find_first_of("0123456789,.") != std::string_view::npos))
                return std::nullopt;
            signe = true;
            negatif = c == '-';
            continue;
        }
        if ((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '\'') {
            s += static_cast<char>(c);
            continue;
        }
        return std::nullopt;
    }
    if (s.empty())
        return std::nullopt;
    // The decimal separator is the last comma or point; the other marks thousands.
    const auto dernier = s.find_last_of(",.");
    std::string entier = s, decimales;
    if (dernier != std::string::npos) {
        const char sep = s[dernier];
        const bool memeAvant = s.find(sep) != dernier;
        decimales = s.substr(dernier + 1);
        entier = s.substr(0, dernier);
        if (memeAvant) {
            // "1.234.567" or "12,3,4": only groups of three with no decimals are thousands.
            return std::nullopt;
        }
        if (decimales.size() > 2 || decimales.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
    }
    // The integer part: digits, with groups of three after a thousands mark.
    std::string chiffres;
    const auto premierSep = entier.find_first_of(",.'");
    if (premierSep != std::string::npos) {
        const char sep = entier[premierSep];
        std::size_t debut = 0;
        bool premier = true;
        while (true) {
            const auto fin = entier.find(sep, debut);
            const std::string groupe =
                entier.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
            if (groupe.empty() || groupe.find_first_not_of("0123456789") != std::string::npos ||
                (premier ? groupe.size() > 3 : groupe.size() != 3))
                return std::nullopt;
            chiffres += groupe;
            premier = false;
            if (fin == std::string::npos)
                break;
            debut = fin + 1;
        }
    } else {
        chiffres = entier;
    }
    if (chiffres.empty() && decimales.empty())
        return std::nullopt;
    if (chiffres.size() > 13)
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : chiffres)
        v = v * 10 + (c - '0');
    while (decimales.size() < 2)
        decimales += '0';
    v = v * 100 + (decimales[0] - '0') * 10 + (decimales[1] - '0');
    return negatif ? -v : v;
}

std::string TexteCentimes(std::int64_t centimes)
{
    const std::uint64_t v =
        centimes < 0 ? static_cast<std::uint64_t>(-centimes) : static_cast<std::uint64_t>(centimes);
    std::string d = std::to_string(v % 100);
    if (d.size() < 2)
        d = "0" + d;
    return std::to_string(v / 100) + "," + d;
}

bool DateExiste(int annee, int mois, int jour)
{
    return annee >= 1 && annee <= 9999 && mois >= 1 && mois <= 12 && jour >= 1 &&
           jour <= JoursDuMois(annee, mois);
}

std::vector<std::string_view> DecoupeLignes(std::string_view texte)
{
    std::vector<std::string_view> lignes;
    std::size_t debut = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '\r' || texte[i] == '\n') {
            lignes.push_back(texte.substr(debut, i - debut));
            if (texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n')
                ++i;
            debut = i + 1;
        }
    }
    if (debut < texte.size())
        lignes.push_back(texte.substr(debut));
    return lignes;
}
