#include "common/amount.h"
#include "common/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

TEST(LitMontant, ReadsTheFrenchForms)
{
    const struct
    {
        const char* texte;
        double valeur;
    } cas[] = {{"12", 12},      {"12,5", 12.5}, {"12,", 12},    {",5", 0.5},     {"-3", -3},
               {"+4,25", 4.25}, {"1e3", 1000},  {"2E-2", 0.02}, {"1,5e+2", 150}, {" 7 ", 7}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_DOUBLE_EQ(LitMontant(c.texte), c.valeur);
    }
}

TEST(LitMontant, StoredAmountsReadExactlyAsTheirDecimalForm)
{
    // The value must be the correctly rounded one, bit for bit, as the general reading gives it.
    for (const char* texte :
         {"0,07", "     500,00", "-0,30", "0,1", "1234567,89", "-1234567900,00", "999999999999999",
          "99999999999999,9", "0,000000000000001", ",5", "12,", "-0", "+4,25", "9007199254,740993", "0,3",
          "2,675", "1234567890123456", "12345678901234,56", "1,5e+2"}) {
        SCOPED_TRACE(texte);
        std::string c(texte);
        c.erase(0, c.find_first_not_of(' '));
        if (c[0] == '+')
            c.erase(0, 1);
        std::replace(c.begin(), c.end(), ',', '.');
        double attendu = 0;
        std::from_chars(c.data(), c.data() + c.size(), attendu);
        double lu = 1;
        ASSERT_TRUE(EssaieLitMontant(texte, lu));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(lu), std::bit_cast<std::uint64_t>(attendu));
    }
}

TEST(LitMontant, RefusesAnythingElseWithTheConversionMessage)
{
    for (const char* texte :
         {"", " ", ",", "12.5", "1e", "12a", "1 000", "12,5,0", "--1", "e5", "1e+", "1e400"}) {
        SCOPED_TRACE(texte);
        try {
            LitMontant(texte);
            ADD_FAILURE() << "read";
        } catch (const ErreurConversion& e) {
            EXPECT_EQ(e.what(), "'" + std::string(texte) + "' n'est pas une valeur flottante correcte");
        }
        double v;
        EXPECT_FALSE(EssaieLitMontant(texte, v));
    }
}

// The typed text's own value to the cent, in decimal: equal to FormatMontant's as long as a
// double keeps the digits, different beyond.
TEST(MontantDecimal, IsTheTypedValueToTheCent)
{
    const struct
    {
        const char* texte;
        const char* decimal;
        bool garde; // FormatMontant of the double gives the same
    } cas[] = {
        {"12", "12,00", true},
        {"-0,005", "-0,01", true},
        {"0,004", "0,00", true},
        {"-0", "0,00", true},
        {"2,675", "2,68", true},
        {" 007,5 ", "7,50", true},
        {",05", "0,05", true},
        {"1,5e+2", "150,00", true},
        {"25E-3", "0,03", true},
        {"1234567890123,45", "1234567890123,45", true},
        {"999999999999999", "999999999999999,00", true},
        {"99999999999999999", "99999999999999999,00", false},
        {"1234567890123456,78", "1234567890123456,78", false},
        {"1e20", "100000000000000000000,00", true},
        {"123456789012345678e2", "12345678901234567800,00", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(MontantDecimal(c.texte), std::optional<std::string>(c.decimal));
        EXPECT_EQ(FormatMontant(LitMontant(c.texte)) == c.decimal, c.garde);
    }
    EXPECT_EQ(MontantDecimal("1,2,3"), std::nullopt);
    EXPECT_EQ(MontantDecimal("1e9999999"), std::optional<std::string>(""));
}

TEST(LitEntier, ReadsWholeNumbersOnly)
{
    EXPECT_EQ(LitEntier(" 42 "), 42);
    EXPECT_EQ(LitEntier("-7"), -7);
    EXPECT_EQ(LitEntier("+7"), 7);
    for (const char* texte : {"", "4,2", "12a", "+-1"}) {
        SCOPED_TRACE(texte);
        try {
            LitEntier(texte);
            ADD_FAILURE() << "read";
        } catch (const ErreurConversion& e) {
            EXPECT_EQ(e.what(), "'" + std::string(texte) + "' n'est pas une valeur enti\xE8re correcte");
        }
    }
}

TEST(FormatMontant, RoundsTheShortestFormHalfAwayFromZero)
{
    const struct
    {
        double valeur;
        const char* texte;
    } cas[] = {{12.345, "12,35"},
               {2.675, "2,68"},
               {0.125, "0,13"},
               {-9.5, "-9,50"},
               {1234.5, "1234,50"},
               {0, "0,00"},
               {0.004, "0,00"},
               {-0.004, "0,00"},
               {0.005, "0,01"},
               {99.995, "100,00"},
               {1e20, "100000000000000000000,00"},
               {12.5, "12,50"},
               {0.1 + 0.2, "0,30"},
               {-1234567.891, "-1234567,89"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(FormatMontant(c.valeur), c.texte);
    }
}

TEST(FormatMontant, TwoDecimalSumsShowExactly)
{
    // Amounts typed with two decimals, and their sums, always show as typed.
    auto texte = [](int centimes) {
        return std::to_string(centimes / 100) + "," + std::to_string(100 + centimes % 100).substr(1);
    };
    double total = 0;
    for (int centimes = 0; centimes < 100000; centimes += 7) {
        const double v = LitMontant(texte(centimes));
        total += v;
        ASSERT_EQ(FormatMontant(v), texte(centimes));
    }
    EXPECT_EQ(FormatMontant(total), "7142642,85");
}

TEST(FormatGeneral, FifteenDigitsNoTrailingZeros)
{
    const struct
    {
        double valeur;
        const char* texte;
    } cas[] = {{1.0 / 3, "0,333333333333333"},
               {100.0 * 100 / 650, "15,3846153846154"},
               {1e15, "1E15"},
               {1.5e-7, "1,5E-7"},
               {0.1 + 0.2, "0,3"},
               {0, "0"},
               {-2.5, "-2,5"},
               {1e14, "100000000000000"},
               {0.00001, "0,00001"},
               {123456789012345678.0, "1,23456789012346E17"},
               {6.55957, "6,55957"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(FormatGeneral(c.valeur), c.texte);
    }
}
