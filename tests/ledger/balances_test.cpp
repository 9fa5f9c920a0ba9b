#include "common/amount.h"
#include "common/text.h"
#include "ledger/balances.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace {

void Compare(std::string_view texte)
{
    SCOPED_TRACE(std::string(texte));
    double rapide = -1, general = -1;
    const bool lu = LitMontantLedger(texte, rapide);
    ASSERT_EQ(lu, EssaieLitMontant(texte, general));
    if (lu) { // the very same double, not merely the same cents
        EXPECT_EQ(std::bit_cast<std::uint64_t>(rapide), std::bit_cast<std::uint64_t>(general));
    }
}

} // namespace

TEST(MontantLedger, ReadsEveryTextAsTheGeneralReadingDoes)
{
    for (const char* t : {"         500,00",
                          "0,10",
                          "12,",
                          "12,5",
                          "-3,25",
                          "  -0,01",
                          "7",
                          "+4",
                          ",5",
                          "1e2",
                          "1,5e1",
                          "12,345",
                          "1234567890123,45",
                          "12345678901234,56",
                          "99999999999999999999",
                          "",
                          " ",
                          "-",
                          "abc",
                          "12,a",
                          "1 2",
                          "  40,00  ",
                          "1,0,0",
                          "\xA0"
                          "5"})
        Compare(t);
    // Fifteen characters, as the ledger pads them.
    for (const char* t : {"         500,00",
                          "        -500,00",
                          "       - 500,00",
                          "        5-00,00",
                          "      --500,00",
                          "-        500,00",
                          "        5 0,00",
                          "       12345678,90",
                          "      123456789,01",
                          "12345678901,23",
                          "    99999999,99",
                          "   -99999999,99",
                          "           ,50",
                          "          -,50",
                          "\t        50,00",
                          "         500.00",
                          "         500,0x",
                          "         5:0,00",
                          "         5/0,00",
                          "         \xB5"
                          "0,00",
                          "         -0,00"})
        Compare(t);
    // The amounts the ledger writes: every cents value looks alike, and 0.1 + 0.2 does not
    // make 0.3, so a reading by multiplication would differ here and there.
    std::mt19937_64 hasard(5);
    for (int i = 0; i < 200000; ++i) {
        const auto cents = static_cast<long long>(hasard() % (i % 2 ? 100000ull : 100000000000000ull));
        const std::string texte =
            std::to_string(cents / 100) + "," + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
        Compare(i % 3 ? AligneDroite(i % 5 ? texte : "-" + texte, 15) : "-" + texte);
    }
}
