#pragma once

#include "import/fields.h"
#include "import/memory.h"
#include "import/statement.h"
#include "ledger/store.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class Budget;
class Postes;

// The ledger's description field holds this many characters; a longer one is cut.
inline constexpr std::size_t LongueurLibelle = 242;

// One transaction of the statement as the preview shows it and the import files it. A statement
// of hundreds of thousands of lines is held once: the transaction's description is moved here, and
// the texts of its date and amount are made when they are shown.
struct LigneApercu
{
    Operation op;        // its description moved to `libelle`
    std::string libelle; // as it will be filed: cut to the field
    std::string normalise;
    std::string propose; // the category proposed, empty when none
    std::string poste;   // the category it will be filed under; the user may change it
    std::string doublon; // why it is left out, empty when it is not a duplicate
    // Why a line its month cannot take (the ledger's rows are full) is left out, else empty.
    std::string horsMois;
    bool coupe = false;
    bool coche = false;
    // The category proposed is not sure: shown "à vérifier", unticked until the user confirms.
    bool aVerifier = false;

    std::string Jour() const;    // dd/mm/yyyy
    std::string Depense() const; // "12,50", empty for a receipt
    std::string Recette() const;
};

struct Apercu
{
    std::string format, compteBanque;
    // A deque: built from the statement's transactions as they are let go, in their place.
    std::deque<LigneApercu> lignes;
    std::vector<LigneRefusee> refusees;
};

// Proposes a category for each transaction and leaves the duplicates unticked; a line without
// a category, or whose category is not sure ("à vérifier"), is unticked too. `postes`: the categories list,
// `nomCompte`: the account the entries go to.
Apercu Prepare(Releve releve, const Ecritures& store, const std::vector<std::string>& postes,
               const MemoireImport& memoire, const std::string& nomCompte);
// Prepare's lines before anything is proposed: the statement's transactions moved in.
Apercu LignesDuReleve(Releve releve);
// The same again for the lines of a preview, for another account or after the rules changed:
// the categories, duplicates and ticks of Prepare, the user's changes forgotten.
void Repropose(Apercu& apercu, const Ecritures& store, const std::vector<std::string>& postes,
               const MemoireImport& memoire, const std::string& nomCompte);

// Unticks, with their reason, the ticked lines beyond the free rows of their month in the
// account; called again after the user ticks lines, so that the preview says what "Importer"
// would refuse.
void MarqueHorsMois(Apercu& apercu, const Ecritures& store, const std::string& nomCompte);

struct BilanImport
{
    int importees = 0, doublons = 0, sansPoste = 0, horsMois = 0, aVerifier = 0;
};

// Files the ticked lines into their months of the account, as typed entries are (sorted by day,
// the category's first letter raised, marked "×" when `pointe`), and remembers their bank ids,
// the account and the categories the user changed. Throws, with nothing changed, when a ticked
// line has no category or a month cannot take its lines.
BilanImport Importe(const Apercu& apercu, Ecritures& store, Postes& postes, MemoireImport& memoire,
                    const std::string& nomCompte, bool pointe);

struct LectureCsv;

struct OptionsImport
{
    bool pointe = false; // the entries are marked "\xD7" (pointed)
    // A CSV statement: the header and columns it was read with, remembered for that header.
    const LectureCsv* csv = nullptr;
    // The test seam: runs once the entries are filed, before anything is remembered; what it
    // throws stops the import there.
    std::function<void()> apresClassement;
};

// "Importer": the ticked lines of the preview filed into the account, one step of the ledger's
// undo list holding the month on screen, every month filed into, the categories' marks and the
// import's memory. The step is kept only when everything went through: anything thrown (a bad
// account name, a line without a category, a full month) leaves the data and the list as they
// were, and goes on to the caller. The month on screen is read again afterwards.
BilanImport ImporteReleve(Budget& budget, Postes& postes, MemoireImport& memoire, const Apercu& apercu,
                          const std::string& nomCompte, const OptionsImport& options);

// The summary shown after an import.
std::string TexteBilan(const BilanImport& bilan);

// The transactions of one of the file's bank accounts, for a file that holds several: each
// account is previewed and imported on its own, into its own account of the ledger.
Releve DuCompte(const Releve& releve, const std::string& compteBanque);

// Reads a statement of any of the three formats, told apart by their content. For a CSV file
// whose columns are not known, `csv` says so and the statement has no transaction yet; `csv`
// receives the layout, its `releve` left empty (the statement is the result).
Releve LitReleve(std::string_view octets, const MemoireImport& memoire, LectureCsv* csv = nullptr,
                 const ColonnesCsv* colonnes = nullptr);
// The same from a file, refused by its size before anything is read.
std::string LitFichierReleve(const std::string& chemin);
