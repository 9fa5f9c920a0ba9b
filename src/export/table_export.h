#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A table as a window shows it, ready to be printed, written out or copied. Every text is
// Windows-1252, as the core keeps it.
struct TableauExport
{
    std::string titre;
    std::string periode;
    std::vector<std::string> entetes;
    std::vector<std::vector<std::string>> rangees;
    // Per column: it holds figures (written as numbers, added up in the totals).
    std::vector<bool> chiffres;
    // The rows printed under the last one, in the columns' form; none: the figures' sums.
    std::vector<std::vector<std::string>> totaux{};
    // The name a saved file is offered under, without its extension: NomFichierRapport.
    std::string nomFichier{};
};

// The report, the account, the period as one file name: each part without accents, its
// spaces as "_" and any character a file name should not hold left out, the parts joined by
// "-" ("R\xE9partition", "Compte courant", "2025-03" gives "Repartition-Compte_courant-2025-03").
std::string NomFichierRapport(const std::vector<std::string>& parties);

// The columns whose every non-empty cell reads as an amount, with at least one such cell.
std::vector<bool> ColonnesChiffres(const std::vector<std::vector<std::string>>& rangees,
                                   std::size_t colonnes);

// The sum of each figure column; nothing for a text column. A cell that does not read adds
// nothing.
std::vector<std::optional<double>> Totaux(const TableauExport& tableau);

// The table as French spreadsheets read a CSV file: UTF-8 with a byte order mark, ";"
// between fields, CR LF after every line, one header line, its titles without the spaces
// that align them on screen. A text is written as shown,
// between double quotes (doubled inside) when it holds a ";", a quote or a line end, and
// behind an apostrophe when it starts like a formula ("=", "+", "-", "@", a tab or CR); a
// figure is written as a number with a decimal comma and no padding.
std::string Csv(const TableauExport& tableau);

// The header line and the rows, fields separated by a tab, lines by LF, Windows-1252: what the
// clipboard receives. A tab or line end inside a text becomes a space; a text that starts like
// a formula gets its apostrophe, as in the CSV.
std::string TexteTabule(const TableauExport& tableau);

// A figure cell's number as a spreadsheet reads it: the text without its padding spaces.
std::string_view TexteChiffre(std::string_view cellule);
