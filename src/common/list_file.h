#pragma once

#include <bit>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Text files read and written whole, one item per line.

bool FichierExiste(const std::string& nom);

// A whole file in one buffer. Two zero bytes follow the content, so that a reader may look one
// past a line's end without a bounds check.
struct Octets
{
    std::unique_ptr<char[]> donnees;
    std::size_t taille = 0;
    std::string_view Vue() const { return {donnees.get(), taille}; }
};
// Throws ErreurFichier::Ouverture when the file cannot be read.
Octets ChargeOctets(const std::string& nom);

// Calls f(debut, longueur) for each line of the text, in order: CR LF, LF or a lone CR ends a
// line, and a last line may have none. Looks at sixteen bytes at a time where it can: a ledger
// of decades is millions of short lines.
template <class F> void PourChaqueLigne(std::string_view texte, F&& f)
{
    const char* d = texte.data();
    const std::size_t n = texte.size();
    std::size_t debut = 0, i = 0;
    auto fin = [&](std::size_t p) {
        f(debut, p - debut);
        debut = p + 1 + (d[p] == '\r' && p + 1 < n && d[p + 1] == '\n' ? 1 : 0);
    };
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i bloc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        auto masque = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bloc, cr), _mm_cmpeq_epi8(bloc, lf))));
        while (masque != 0) {
            const std::size_t p = i + static_cast<std::size_t>(std::countr_zero(masque));
            masque &= masque - 1;
            if (p >= debut) // else the LF of a CR LF already taken
                fin(p);
        }
    }
#endif
    for (; i < n; ++i)
        if (i >= debut && (d[i] == '\r' || d[i] == '\n'))
            fin(i);
    if (debut < n)
        f(debut, n - debut);
}

// Accepts CR LF, LF or a lone CR as a line end, and a last line without one.
// Throws ErreurFichier::Ouverture when the file cannot be read.
std::vector<std::string> ChargeListe(const std::string& nom);

// A file's bytes handed over in pieces and written without being joined first.
class EcritureGroupee
{
public:
    virtual void Ajoute(const char* debut, std::size_t longueur) = 0;

protected:
    ~EcritureGroupee() = default;
};

// Writes the bytes that `produit` hands over to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old file, so a failed save leaves the old file
// whole. The pieces must stay valid until the function returns. Throws ErreurFichier::Creation.
void SauveGroupe(const std::string& nom, const std::function<void(EcritureGroupee&)>& produit);

// CR LF after every line, saved as SauveGroupe does. Throws ErreurFichier::Creation.
void SauveListe(const std::string& nom, const std::vector<std::string>& lignes);
