#pragma once

#include "ledger/found_entry.h"

#include "common/date.h"
#include "export/table_export.h"
#include "ledger/month.h"
#include "ledger/store.h"
#include "reports/period.h"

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
    // Empty, or a text the description must contain, letter case and accents ignored.
    std::string description{};
    // The account codes whose entries pass; empty: every account.
    std::vector<std::string> codes{};
    // The category compared with only a to z folded to upper case, as the breakdown and the
    // forecast report match it.
    bool posteSansCasse = false;
    // Every amount but zero passes, below zero too (a correction), whatever the bounds: the
    // entries behind a report's total, which counts them.
    bool toutMontant = false;
};

// The entries behind a report's figure: its accounts (names; none: every account), its
// category, and its months.
struct DetailRapport
{
    std::vector<std::string> comptes;
    std::string poste;
    Periode debut{2000, 1};
    int nombreMois = 1;
    bool posteSansCasse = false;
};
// The search's criteria for them: every amount but zero, the first to the last day of the
// months.
CriteresRecherche CriteresDuDetail(const DetailRapport& detail);

// The criteria fields as the user left them, Windows-1252 texts.
struct TextesRecherche
{
    std::string du, au, bas, haut;
    // No default: an empty description lets every entry pass.
    std::string description{};
};
// The empty fields with their defaults, which the window writes back so that the user sees
// them: today for a date whose first character is a space (the blank "  /  /    "), "0" and
// "9999999" for the amounts.
TextesRecherche CompleteTextes(TextesRecherche textes, const Date& aujourdhui);
// The criteria of completed texts and a category choice; throws the conversion error of the
// first amount that does not read.
CriteresRecherche LitCriteres(const TextesRecherche& textes, std::string poste);

// The results, in store order: for each, its place in the store and its amounts read. They
// are read in place, so the store must outlive them unchanged.
class ResultatsRecherche
{
public:
    std::size_t Taille() const { return trouves_.size(); }
    // The result as one line: see Recherche.
    std::string Ligne(std::size_t i) const;
    // The first stored amount text that did not read: its entry was left out.
    const std::optional<std::string>& TexteFautif() const { return fautif_; }
    // The store position of result i's date cell, and its amounts read (0 for an empty cell).
    std::size_t Position(std::size_t i) const { return trouves_[i].position; }
    double Depense(std::size_t i) const { return trouves_[i].depense; }
    double Recette(std::size_t i) const { return trouves_[i].recette; }
    double TotalDepenses() const { return totalDepenses_; }
    double TotalRecettes() const { return totalRecettes_; }

private:
    friend ResultatsRecherche Recherche(const Ecritures&, const CriteresRecherche&);
    struct Trouve
    {
        std::size_t position;
        double depense, recette;
    };
    const Ecritures* store_ = nullptr;
    std::vector<Trouve> trouves_;
    double totalDepenses_ = 0, totalRecettes_ = 0;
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

// The text as the description criterion compares it: lower case, accents taken off the
// letters of Windows-1252 ("\xC9t\xE9" gives "ete").
std::string TexteSansAccents(std::string_view texte);

// The columns of a result, read in place from the store: the account code, the date, the
// category, the description and the two amount texts as stored.
struct ColonnesResultat
{
    std::string_view code, date, poste, description, depense, recette;
};
ColonnesResultat Colonnes(const Ecritures& store, std::size_t position);

// The entry of a result, as the ledger finds it again (see ledger/found_entry.h).
EcritureTrouvee Ecriture(const Ecritures& store, std::size_t position);

// The results' columns as a window shows them: "Compte", "Date", "Poste", "Description",
// "D\xE9penses", "Recettes". The account is named from its code through `comptes` (names);
// an unknown code is shown as it is.
class TableResultats
{
public:
    TableResultats(const Ecritures& store, const std::vector<std::string>& comptes);
    static constexpr int NombreColonnes = 6;
    // A view into the store or into the account names given.
    std::string_view Cellule(const ResultatsRecherche& r, std::size_t i, int colonne) const;
    // The order of the results sorted on a column (dates by day, amounts by value, texts as
    // the category list sorts its names: case and accents left out), equal ones in store
    // order.
    std::vector<std::size_t> Ordre(const ResultatsRecherche& r, int colonne, bool croissant) const;

    // The rows in the given order, their figures as numbers, for printing and export.
    TableauExport Tableau(const ResultatsRecherche& r, const std::vector<std::size_t>& ordre) const;

private:
    std::string_view Compte(std::string_view code) const;
    const Ecritures* store_;
    std::vector<std::pair<std::string, std::string>> noms_; // code, name, sorted by code
};
