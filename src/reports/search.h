#pragma once

#include "common/date.h"
#include "ledger/store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "Rechercher": the entries of every account found by dates, category and amounts.

// The category choice that lets every category pass.
inline constexpr std::string_view TousLesPostes = "Tous les postes";

struct CriteresRecherche
{
    // yyyymmdd keys of the date texts (`CleDate`); both bounds included.
    std::string du, au;
    // `TousLesPostes`, or a category text matched exactly, letter case included.
    std::string poste{TousLesPostes};
    // Both bounds included.
    double bas = 0, haut = 9999999;
};

// The criteria fields as the user left them, Windows-1252 texts.
struct TextesRecherche
{
    std::string du, au, bas, haut;
};
// The empty fields with their defaults, which the window writes back so that the user sees
// them: today for a date whose first character is a space (the blank "  /  /    "), "0" and
// "9999999" for the amounts.
TextesRecherche CompleteTextes(TextesRecherche textes, const Date& aujourdhui);
// The criteria of completed texts and a category choice; throws the conversion error of the
// first amount that does not read.
CriteresRecherche LitCriteres(const TextesRecherche& textes, std::string poste);

// The result lines, in store order, in one buffer: there may be hundreds of thousands.
class ResultatsRecherche
{
public:
    std::size_t Taille() const { return fins_.size(); }
    std::string_view Ligne(std::size_t i) const;
    // The first stored amount text that did not read: its entry was left out.
    const std::optional<std::string>& TexteFautif() const { return fautif_; }

private:
    friend ResultatsRecherche Recherche(const Ecritures&, const CriteresRecherche&);
    std::string texte_;
    std::vector<std::size_t> fins_;
    std::optional<std::string> fautif_;
};

// Every row whose date cell's key lies in the date range, whose category passes, and whose
// spending or income, above 0, lies in the amount range. Each is listed as its date text (the
// first ten characters of the date cell), a space, the category text filled with spaces to 25
// characters and cut there (a name shorter than 4 characters gives fewer), then the spending
// and income texts as stored, an empty spending text standing as 15 spaces.
// The amounts are read only for rows that passed the date and category tests; a row whose
// amount does not read is left out, the scan goes on, and the first such text is kept.
ResultatsRecherche Recherche(const Ecritures& store, const CriteresRecherche& criteres);
