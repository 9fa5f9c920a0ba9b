/*
 * Builds a synthetic ledger and writes it with its accounts and categories. GenereLedger walks
 * years, then months, then accounts, and pushes lines made of a month key, a row number, a column
 * digit and the cell, until the requested entries are used up. It and EcritDonnees both take the
 * accounts from ComptesBench, so the ledger's codes match the accounts file.
 */
#include "generator.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/list_file.h"
#include "common/text.h"
#include "ledger/store.h"
#include "tables/accounts.h"

#include <random>

namespace {

constexpr int PremiereAnnee = 1987, Annees = 40;

// GenereLedger picks with rang % 8, so that 8 must follow the number of names. The last name is
// cut in two because the b after \xE9 would be read as part of the hex escape.
const char* const Postes[] = {"Alimentation",
                              "Loyer",
                              "Essence",
                              "Salaire",
                              "Loisirs",
                              "Sant\xE9",
                              "Imp\xF4ts",
                              "D\xE9"
                              "bit diff\xE9r\xE9"};

} // namespace

std::vector<std::string> ComptesBench()
{
    // Names whose codes all differ: one letter apart.
    std::vector<std::string> noms;
    for (char c = 'A'; c < 'A' + 21; ++c)
        noms.push_back(std::string("Banque ") + c);
    return noms;
}

std::vector<std::string> GenereLedger(std::size_t entrees)
{
    const auto comptes = ComptesBench();
    std::vector<std::string> codes;
    for (const auto& c : comptes)
        codes.push_back(CodeCompte(c));
    const std::size_t mois = comptes.size() * Annees * 12;
    // Rows per account and month, rounded up: 500,000 entries over 21 * 40 * 12 = 10,080 months
    // give 50. The cap of 120 means a very large request yields fewer entries than asked.
    const int rangees = static_cast<int>(std::min<std::size_t>(120, (entrees + mois - 1) / mois));
    std::mt19937 hasard(42);
    std::uniform_int_distribution<int> centimes(1, 150000);

    std::vector<std::string> r;
    // An entry takes six lines at most, so the vector never has to grow.
    r.reserve(entrees * 6 + 16);
    std::size_t faites = 0;
    for (int a = PremiereAnnee; a < PremiereAnnee + Annees; ++a)
        for (int m = 1; m <= 12; ++m)
            for (std::size_t k = 0; k < codes.size(); ++k) {
                const std::string cle = CleMois(codes[k], a, m);
                for (int rang = 0; rang < rangees && faites < entrees; ++rang, ++faites) {
                    const std::string prefixe = cle + NumeroRangee(rang);
                    // Rows 0, 7, 14 and so on put their amount in column 4, the others in column
                    // 3.
                    const bool depense = rang % 7 != 0;
                    const std::string montant = AligneDroite(FormatMontant(centimes(hasard) / 100.0), 15);
                    // The day rises with the row and stays within 28, valid in every month: with
                    // 50 rows, row 0 falls on day 1 and row 49 on 1 + 1372 / 50 = 28.
                    const std::string cellules[6] = {TexteDate({a, m, 1 + rang * 28 / std::max(rangees, 1)}),
                                                     Postes[rang % 8],
                                                     "op\xE9ration " + std::to_string(rang),
                                                     depense ? montant : "",
                                                     depense ? "" : montant,
                                                     rang % 3 == 0 ? "\xD7" : ""};
                    for (int c = 0; c < 6; ++c)
                        r.push_back(prefixe + static_cast<char>('0' + c) + cellules[c]);
                }
                // A pending posting in one month of eleven, written as the posting does.
                if ((a * 12 + m + static_cast<int>(k)) % 11 == 0 && faites < entrees) {
                    // It counts as one entry though it has five lines, and its amount is not
                    // padded.
                    const std::string prefixe = cle + std::string(RangeeAttente);
                    r.push_back(prefixe + "0" + TexteDate({a, m, 5}));
                    r.push_back(prefixe + "1Loyer");
                    r.push_back(prefixe + "2Virement automatique");
                    r.push_back(prefixe + "3" + FormatMontant(centimes(hasard) / 100.0));
                    r.push_back(prefixe + "4");
                    ++faites;
                }
            }
    return r;
}

void EcritDonnees(const std::string& base, const std::vector<std::string>& lignes)
{
    SauveListe(NomFichier(base, ".bgt"), lignes);
    std::vector<std::string> comptes;
    for (const auto& c : ComptesBench())
        comptes.push_back(LigneCompte(c, "1000,00"));
    SauveListe(NomFichier(base, ".cpt"), comptes);
    std::vector<std::string> postes(std::begin(Postes), std::end(Postes));
    SauveListe(NomFichier(base, ".pst"), postes);
}
