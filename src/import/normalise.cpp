/*
 * Reduces bank descriptions to comparable words and measures how alike two of them are.
 * NormaliseLibelle works byte by byte on Windows-1252 text and gives words parted by single
 * spaces, the form Mots splits on. Ressemblance relies on Mots returning its words sorted and
 * without duplicates.
 */
#include "import/normalise.h"

#include <algorithm>

namespace {

// Windows-1252 letters 0xC0 to 0xFF without their accent, as capitals; 0 for a non-letter.
constexpr char Base[64 + 1] = "AAAAAAACEEEEIIII"
                              "DNOOOOO\0OUUUUYTS"
                              "AAAAAAACEEEEIIII"
                              "DNOOOOO\0OUUUUYTY";

char Lettre(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c);
    // 0xE9 (e acute) is index 41 and gives E. The multiplication and division signs, 0xD7 and
    // 0xF7, give 0 and so end a word.
    if (c >= 0xC0)
        return Base[c - 0xC0];
    switch (c) {
    case 0x8A:
    case 0x9A:
        return 'S';
    case 0x8E:
    case 0x9E:
        return 'Z';
    case 0x9F:
        return 'Y';
    case 0x8C:
    case 0x9C:
        return 'O'; // the first letter of the ligature is enough to compare
    default:
        return 0;
    }
}

} // namespace

std::string NormaliseLibelle(std::string_view libelle)
{
    std::string r;
    r.reserve(libelle.size());
    std::size_t debutMot = 0;
    // Closes the word that began at debutMot. A word made only of X is cut off again, and no space
    // is added at the start or after another space, so runs of punctuation leave one space.
    auto finMot = [&] {
        const std::string_view mot = std::string_view(r).substr(debutMot);
        if (!mot.empty() && (mot.size() >= 2 || mot == "X") &&
            mot.find_first_not_of("X") == std::string_view::npos)
            r.resize(debutMot);
        if (!r.empty() && r.back() != ' ')
            r += ' ';
        debutMot = r.size();
    };
    for (char c : libelle) {
        const unsigned char u = static_cast<unsigned char>(c);
        // A digit is skipped without ending the word: "AB12CD" gives "ABCD".
        if (u >= '0' && u <= '9')
            continue; // "CB1234" and "CB" compare equal
        if (const char l = Lettre(u)) {
            r += l;
        } else if (u == '*') {
            // "****1234" becomes "XXXX" and is dropped by finMot, while "CB*1234" stays as "CBX".
            r += 'X';
        } else {
            finMot();
        }
    }
    finMot();
    while (!r.empty() && r.back() == ' ')
        r.pop_back();
    return r;
}

// The views point into n, whose text must outlive them.
std::vector<std::string_view> Mots(std::string_view n)
{
    std::vector<std::string_view> mots;
    std::size_t debut = 0;
    while (debut < n.size()) {
        auto fin = n.find(' ', debut);
        if (fin == std::string_view::npos)
            fin = n.size();
        if (fin > debut)
            mots.push_back(n.substr(debut, fin - debut));
        debut = fin + 1;
    }
    std::sort(mots.begin(), mots.end());
    mots.erase(std::unique(mots.begin(), mots.end()), mots.end());
    return mots;
}

double Ressemblance(std::string_view a, std::string_view b)
{
    const auto ma = Mots(a), mb = Mots(b);
    if (ma.empty() || mb.empty())
        return 0;
    std::size_t communs = 0;
    // Both lists are sorted, so the smaller word cannot occur later in the other list and is
    // passed over.
    for (std::size_t i = 0, j = 0; i < ma.size() && j < mb.size();) {
        if (ma[i] == mb[j]) {
            ++communs;
            ++i;
            ++j;
        } else if (ma[i] < mb[j]) {
            ++i;
        } else {
            ++j;
        }
    }
    // Shared words are counted once in the total: "CB CAFE PARIS" and "CB CAFE LYON" share 2 of 3
    // + 3 - 2 = 4 words, which gives 0.5.
    return static_cast<double>(communs) / static_cast<double>(ma.size() + mb.size() - communs);
}
