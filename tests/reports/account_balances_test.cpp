#include "reports/account_balances.h"

#include "common/amount.h"
#include "common/errors.h"
#include "common/text.h"
#include "ledger/balances.h"
#include "ledger/store.h"
#include "support/ledger_rows.h"

#include <gtest/gtest.h>

namespace {

// Banque and Livret in March and April 1998, pending postings and a row with a damaged date.
class SoldesDate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AjouteRangee(store, "Banque", 1998, 3, "000", {"10/03/1998", "Loyer", "", "     100,00", "", ""});
        AjouteRangee(store, "Banque", 1998, 3, "001", {"15/03/1998", "Eau", "", "      20,25", "", ""});
        AjouteRangee(store, "Banque", 1998, 3, "002", {"20/03/1998", "Salaire", "", "", "     500,00", ""});
        AjouteRangee(store, "Banque", 1998, 3, "999", {"12/03/1998", "Loyer", "virement", "30", ""});
        AjouteRangee(store, "Banque", 1998, 3, "999", {"25/03/1998", "Loyer", "virement", "40", ""});
        AjouteRangee(store, "Banque", 1998, 4, "000", {"02/04/1998", "Loyer", "", "      10,00", "", ""});
        AjouteRangee(store, "Banque", 1998, 2, "000", {"xx/02/1998", "Loyer", "", "       1,00", "", ""});
        AjouteRangee(store, "Livret", 1998, 3, "000", {"01/03/1998", "Loyer", "", "      20,00", "", ""});
    }
    Ecritures store;
    const std::vector<std::string> comptes = {"Banque\xA0\xA0"
                                              "1000,00",
                                              "Livret\xA0-50,00",
                                              "Vide\xA0"
                                              "7"};
};

TEST_F(SoldesDate, LesEcrituresApresLeJourSontLaissees)
{
    struct Cas
    {
        Date jour;
        std::vector<double> soldes;
    };
    const Cas cas[] = {
        {{1998, 1, 31}, {1000, -50, 7}},
        {{1998, 2, 1}, {999, -50, 7}}, // the row whose date does not read counts by its month
        {{1998, 3, 9}, {999, -70, 7}},
        {{1998, 3, 15}, {999 - 100 - 30 - 20.25, -70, 7}}, // the day itself counts
        {{1998, 3, 31}, {999 - 100 - 30 - 20.25 + 500 - 40, -70, 7}},
        {{2099, 12, 31}, {999 - 100 - 30 - 20.25 + 500 - 40 - 10, -70, 7}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(TexteDate(c.jour));
        const std::vector<double> s = SoldesAuJour(comptes, store, c.jour);
        ASSERT_EQ(s.size(), c.soldes.size());
        for (std::size_t k = 0; k < s.size(); ++k)
            EXPECT_NEAR(s[k], c.soldes[k], 1e-9) << k;
    }
}

TEST_F(SoldesDate, LoinDansLAvenirCommeLeSoldeDeToutesLesEcritures)
{
    std::vector<std::string> tout = comptes;
    Soldes(tout, store);
    const std::vector<double> s = SoldesAuJour(comptes, store, {9999, 12, 31});
    for (std::size_t k = 0; k < s.size(); ++k)
        EXPECT_EQ(tout[k].substr(tout[k].find('\0') + 1), FormatMontant(s[k])) << k;
}

TEST_F(SoldesDate, UneOuvertureIllisible)
{
    EXPECT_THROW(SoldesAuJour({"Banque\xA0"
                               "abc"},
                              store, {1998, 1, 1}),
                 ErreurConversion);
}

// The day's column: signed, right-aligned in 12, the sum in cents under the accounts.
TEST(ColonneSoldesAuJour, SigneesAligneesEtLeurSomme)
{
    EXPECT_EQ(ColonneSoldesAuJour({848.75, -70, 0.1, 0.2, -0.3}),
              (std::vector<std::string>{"      848,75", "      -70,00", "        0,10", "        0,20",
                                        "       -0,30", "      778,75"}));
    EXPECT_EQ(ColonneSoldesAuJour({0.1, -0.1}),
              (std::vector<std::string>{"        0,10", "       -0,10", "        0,00"}));
    EXPECT_EQ(ColonneSoldesAuJour({-123456789012.5}),
              (std::vector<std::string>{"-123456789012,50", "-123456789012,50"}));
    EXPECT_EQ(ColonneSoldesAuJour({}), std::vector<std::string>{"        0,00"});
}

} // namespace
