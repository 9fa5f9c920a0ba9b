#pragma once

#include "ledger/store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turns each account line (name, no-break spaces, opening balance) into the name, a
// character of code 0 and the balance "0.00": the opening balance minus every amount spent
// plus every amount received in all the account's store lines, pending postings included.
// Amounts that do not read are skipped; an opening balance that does not read throws the
// conversion error and leaves the list as it was.
// EssaieLitMontant, with the same result, but quick on the amounts the ledger writes
// ("   1234,56"): a balance or a report reads a million of them.
bool LitMontantLedger(std::string_view texte, double& valeur);

void Soldes(std::vector<std::string>& comptes, const Ecritures& store);

// --- one account's balances, as the ledger shows them under its totals

// The opening balance of the first account line of that name; nothing when there is none or
// when its balance does not read.
std::optional<double> SoldeOuverture(const std::vector<std::string>& comptes, std::string_view nom);

// What a month adds to a balance: every amount received less every amount spent, and the same
// for the rows marked as on a bank statement. Amounts in the ledger's form add up in cents.
class Mouvement
{
public:
    void Ajoute(std::string_view depense, std::string_view recette);
    void Ajoute(const Mouvement& autre);
    double Valeur() const { return static_cast<double>(cents_) / 100.0 + autres_; }

private:
    void AjouteCents(std::int64_t cents);
    std::int64_t cents_ = 0;
    double autres_ = 0;
};

// One account's movements by month, read from the store in one pass over its lines and kept
// until the store changes, so that a change of month or a mark reads nothing again. A row
// counts as pointed when its column 5 holds the mark; pending postings never are.
class MouvementsCompte
{
public:
    struct Mois
    {
        Mouvement tout;
        // Pointed rows by the key yyyymmdd of their date (0 when it does not read).
        std::map<int, Mouvement> pointes;
    };
    // The movements of the account `code`, by the key yyyymm of the month they are filed in.
    const std::map<int, Mois>& Pour(const Ecritures& store, std::string_view code);
    // A month of the store was written back, the store's generation being `avant` before it:
    // only that month is read again, when nothing else changed since the last pass.
    void ApresEcriture(const Ecritures& store, std::uint64_t avant, std::string_view cle);
    // How many passes over the store were made: one per change of the store or of account, a
    // write-back of one month aside.
    int Passes() const { return passes_; }

private:
    std::string code_;
    const Ecritures* store_ = nullptr;
    std::uint64_t generation_ = 0;
    std::map<int, Mois> parMois_;
    int passes_ = 0;
};

// The key yyyymmdd of a date text, 0 when it is no date.
int CleJour(std::string_view date);

// The balances of one month of one account: "Solde à la fin du mois" (the opening balance and
// every entry filed up to the month's end) and "Solde pointé" (the opening balance and every
// pointed entry). `auJour`, when not 0, keeps only the pointed entries dated up to that day
// (yyyymmdd): the pointed balance of a statement of that date.
struct SoldesMois
{
    double fin = 0, pointe = 0;
};
// `ecran`: the month's rows as shown, when they replace its store lines (changes not yet
// written back); each row is date, spent, received, mark.
struct RangeeSolde
{
    std::string_view date, depense, recette, pointage;
};
SoldesMois CalculeSoldes(const std::map<int, MouvementsCompte::Mois>& parMois, int annee, int mois,
                         double ouverture, const std::vector<RangeeSolde>* ecran, int auJour = 0);

// A statement checked against the ledger: its closing balance less the pointed balance, to the
// cent. Zero when the statement is reconciled.
double EcartReleve(double soldeReleve, double soldePointe);
bool ReleveRapproche(double soldeReleve, double soldePointe);
