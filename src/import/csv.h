#pragma once

#include "import/fields.h"
#include "import/memory.h"
#include "import/statement.h"

#include <string>
#include <string_view>
#include <vector>

// A CSV statement as French banks write it: ";", "," or TAB between fields (the one whose rows
// hold dates and amounts in constant columns), quoted fields, lines before the table, a header
// line naming the columns (the banks' French titles, camelCase and English ones), decimal comma,
// dates dd/mm/yyyy or yyyy-mm-dd, one signed amount column or debit and credit columns. Balance
// lines ("Solde au ...") are left out; a text that is no table is refused as of an unknown
// format.
struct LectureCsv
{
    Releve releve;
    char separateur = ';';
    // The header's texts (empty when the table has none) and its key in the import's memory.
    std::vector<std::string> titres;
    std::string entete;
    int nbColonnes = 0;
    // The columns of the bank's own categories, the narrowest first, from the header.
    std::vector<int> colonnesPostes;
    ColonnesCsv colonnes;
    // For a table without a header: the columns its rows point to, offered to the user, and
    // read at once when they are sure (every row a date and an amount, in one column each).
    ColonnesCsv devinees;
    bool devineesSures = false;
    // The columns are known (from the header, the memory or `choisies`); otherwise no
    // transaction is read and the user picks them.
    bool connues = false;
};

// `choisies`, when given, take the place of the columns found in the header.
LectureCsv LitCsv(std::string_view octets, const MemoireImport& memoire,
                  const ColonnesCsv* choisies = nullptr);

// A date as banks write it: dd/mm/yyyy, dd/mm/yy, dd-mm-yyyy, dd.mm.yyyy, yyyy-mm-dd or
// yyyy/mm/dd. Sets `message` and returns false when it is not a date or not a real day.
bool LitDateReleve(std::string_view texte, Date& date, std::string& message);
