/*
 * Drives the calculator through its key entry point and checks the text it displays and the
 * messages of the errors it throws. Most cases are tables of key strings, each run on a new
 * calculator that is cleared first, so no case depends on the one before. The last two tests leave
 * the keys aside and check the decimal formatter and parser directly. Results are compared as text
 * because the limit that matters is the display's 16 characters, with sign, comma and exponent
 * counted in.
 */
#include "common/errors.h"
#include "desk/calculator.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Sequence
{
    std::string touches;
    std::string affichage;
    std::vector<std::string> erreurs;
};

// The keys typed one by one, as the window forwards them: a failed key shows its message and
// the next key goes on.
std::vector<std::string> Tape(Calculatrice& calc, const std::string& touches)
{
    // Messages are kept in the order of the keys that raised them, so a test can check both which
    // errors came and how many.
    std::vector<std::string> erreurs;
    for (const char t : touches) {
        // The try sits inside the loop: around it, the first error would drop the remaining keys,
        // and cases such as "1/0=5=" could not show that the calculator goes on.
        try {
            EXPECT_TRUE(calc.Frappe(t)) << t;
        } catch (const std::exception& e) {
            erreurs.emplace_back(e.what());
        }
    }
    return erreurs;
}

std::string Repete(const std::string& texte, int fois)
{
    std::string r;
    for (int i = 0; i < fois; ++i)
        r += texte;
    return r;
}

// The messages are code page 1252 bytes, compared with what() byte for byte.
const std::string Division = "Division par z\xE9ro";
const std::string Racine = "Op\xE9ration en virgule flottante incorrecte";
const std::string Depassement = "D\xE9passement de capacit\xE9";
// The largest whole number that fits in 16 characters; adding 1 needs 17 and forces an exponent.
const std::string Seize = "9999999999999999";

} // namespace

TEST(Calculatrice, SequencesDeTouches)
{
    // Operators apply from left to right without precedence: "1+2*3=" is (1+2)*3 = 9. An operator
    // typed right after another replaces it, so "1+*2=" gives 2. After an error the pending
    // operation survives: in "1/0=5=" the 1 and the division are kept, 5 replaces the 0, and 1/5
    // shows 0,2. The overflow case multiplies twenty factors close to 1E16; nineteen still fit at
    // about 1E304, the twentieth reaches 1E320 and fails, leaving the last operand on display.
    const Sequence cas[] = {
        {"12+5=", "17", {}},
        // The pending operator applies only to a new operand; "=" ends the chain.
        {"1+2*3=", "9", {}},
        {"1+2*3=*2=", "18", {}},
        {"12+5=*2=", "34", {}},
        {"12+5==", "17", {}},
        {"1+*2=", "2", {}},
        {"12+5=7+1=", "8", {}},
        // sqr and 1/x give the pending operator its operand, or replace the accumulator.
        {"2+9s=", "5", {}},
        {"9s+1=", "4", {}},
        {"4x", "0,25", {}},
        {"4X+1=", "1,25", {}},
        {"16S", "4", {}},
        {"0,1+0,2=", "0,3", {}},
        {"3-5=", "-2", {}},
        // Too long for the display: digits dropped with rounding, the exponent kept.
        {"1/3=", "0,33333333333333", {}},
        {"2/3=", "0,66666666666667", {}},
        {"2/3/" + Seize + "=", "6,6666666667E-17", {}},
        {Seize + "*" + Seize + "=", "1E32", {}},
        {Seize + "*" + Seize + "=,", "0,", {}},
        // Entry.
        {"=", "", {}},
        {"5=", "5", {}},
        // A comma that starts an entry starts "0,".
        {",,", "0,", {}},
        {",5+1=", "1,5", {}},
        {"12+5=,3", "0,3", {}},
        {"12+,5=", "12,5", {}},
        {"3C,25*4=", "1", {}},
        {"1,5,2", "1,52", {}},
        {"1.5", "1,5", {}},
        {"12345678901234567", "1234567890123456", {}},
        {"123456789012345,6", "123456789012345,", {}},
        {"12+5=,", "0,", {}},
        {"12+5c3=", "3", {}},
        {"12+C3=", "3", {}},
        // Errors: the display, the accumulator and the pending operator stay.
        {"1/0=", "0", {Division}},
        {"1/0=5=", "0,2", {Division}},
        {"1/0+2=", "0,5", {Division}},
        {"0x", "0", {Division}},
        {"5-9=s", "-4", {Racine}},
        {"x", "", {"'' n'est pas une valeur flottante correcte"}},
        {Seize + Repete("*" + Seize, 19) + "=", Seize, {Depassement}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.touches);
        Calculatrice calc;
        calc.Efface();
        EXPECT_EQ(Tape(calc, c.touches), c.erreurs);
        EXPECT_EQ(calc.Affichage(), c.affichage);
        // Holds after errors as well as after results, since the display is checked in whatever
        // state the keys left it.
        EXPECT_LE(calc.Affichage().size(), Calculatrice::Largeur);
    }
}

TEST(Calculatrice, AutresTouchesSansEffet)
{
    Calculatrice calc;
    calc.Efface();
    Tape(calc, "12+");
    // An unknown key is reported by a false return, not by an exception.
    for (const char t : std::string("aqz \r\x1B%"))
        EXPECT_FALSE(calc.Frappe(t)) << static_cast<int>(t);
    // The 12 and its pending + must have survived the ignored keys, or this would not give 15.
    Tape(calc, "3=");
    EXPECT_EQ(calc.Affichage(), "15");
}

// Chains of keys against their exact decimal results: + - * exact on the display's 16 digits,
// / and sqr rounded to the digits it shows.
TEST(Calculatrice, CalculeEnDecimal)
{
    // Each operation works on the rounded value shown, not on hidden digits: 1/3 shows fourteen
    // 3s, and three times that is 0,99999999999999, not 1. The sign takes a place too:
    // -100000000000000 fills the 16 characters exactly, while -1000000000000000 would need 17 and
    // becomes -1E15. On a half the last digit decides: 1234567890123456,5 stays at the even 6, and
    // 1234567890123457,5 goes up to 8.
    const std::pair<std::string, std::string> cas[] = {
        {"100,1-100=", "0,1"},
        {"1234,56-1234,5=", "0,06"},
        {"0,1+0,2-0,3=", "0"},
        {Seize + "-9999999999999998=", "1"},
        {"9999999999999998+1=", Seize},
        {"1234567890123456+1=", "1234567890123457"},
        {Seize + "+1=", "1E16"},
        {"0-999999999999999-1=", "-1E15"},
        {"0-99999999999999-1=", "-100000000000000"},
        {"0-" + Seize + "=", "-1E16"},
        {"0-1234567890123456=", "-1,2345678901E15"},
        {"1,1*1,1=", "1,21"},
        {"0,1*3=", "0,3"},
        {"99999999*99999999=", "9999999800000001"},
        {"12345678*123456789=", "1524157763907942"},
        {"1,5*1,5*1,5=", "3,375"},
        {"19,99*3=", "59,97"},
        {"0,07*100=", "7"},
        {"1/8=", "0,125"},
        {"10/4=", "2,5"},
        {"1/3*3=", "0,99999999999999"},
        {"2/3=", "0,66666666666667"},
        {"100/7=", "14,2857142857143"},
        {"1/7/1000000=", "1,42857142857E-7"},
        {"0,00001*1=", "0,00001"},
        {"0,00001/10=", "1E-6"},
        {"2s", "1,4142135623731"},
        {"0,04s", "0,2"},
        {"1,21s", "1,1"},
        {"3x", "0,33333333333333"},
        {"8x", "0,125"},
        {"1234567890123456*10=", "1,23456789012E16"},
        // Halves round to even.
        {"1234567890123456+0,5=", "1234567890123456"},
        {"1234567890123457+0,5=", "1234567890123458"},
        {"0,1+" + Seize + "=", Seize},
        {Seize + "+0,6=", "1E16"},
    };
    for (const auto& [touches, affichage] : cas) {
        SCOPED_TRACE(touches);
        Calculatrice calc;
        calc.Efface();
        std::vector<std::string> erreurs;
        for (const char t : touches) {
            // Caught so that an unexpected error is reported with its case and the rest of the
            // table still runs.
            try {
                calc.Frappe(t);
            } catch (const std::exception& e) {
                erreurs.emplace_back(e.what());
            }
        }
        EXPECT_TRUE(erreurs.empty());
        EXPECT_EQ(calc.Affichage(), affichage);
    }
}

TEST(Calculatrice, ResultatAjuste)
{
    // Digits are rounded to the room left by the sign, the comma and the exponent, then trailing
    // zeros go: 0,000012345678901234 rounds to 0,00001234567890 and loses its last 0. Below
    // 0,00001 the exponent form takes over. The range is checked after rounding: 9,99999999999E308
    // has twelve digits, rounds to eleven as 10E308 and overflows. A value that is too small
    // becomes 0 instead of an error.
    const struct
    {
        const char* valeur;
        const char* texte;
    } cas[] = {
        {"0,5", "0,5"},
        {"17", "17"},
        {"-0,333333333333333333333", "-0,3333333333333"},
        {"123456789012345", "123456789012345"},
        {"-999999999999999", "-999999999999999"},
        {"0,99999999999999999", "1"},
        {"3,3333333333333333E-201", "3,333333333E-201"},
        {"-6,6666666666666667E299", "-6,666666667E299"},
        {"0,000012345678901234", "0,0000123456789"},
        {"0,0000012345678901234", "1,23456789012E-6"},
        {"9,99999999999999999E308", "D\xE9passement de capacit\xE9"},
        {"1E309", "D\xE9passement de capacit\xE9"},
        {"9,9999999999E308", "9,9999999999E308"},
        // Four characters of exponent leave room for 11 digits: these round up past the range.
        {"9,99999999999E308", "D\xE9passement de capacit\xE9"},
        {"1E-309", "0"},
        {"-0", "0"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeur);
        std::string texte;
        try {
            // A result or an overflow message ends up in the same string, so one column of the
            // table covers both outcomes.
            texte = ResultatAjuste(LitDecimal(c.valeur), 16);
        } catch (const ErreurCalculatrice& e) {
            texte = e.what();
        }
        EXPECT_EQ(texte, c.texte);
    }
}

TEST(Calculatrice, LitDecimal)
{
    // A trailing comma is accepted because the display shows "0," during entry, but a comma alone
    // is not a number. The exponent mark must be a capital E, and spaces are refused.
    const struct
    {
        const char* texte;
        bool lu;
        const char* relu; // as a result shows it
    } cas[] = {
        {"0,", true, "0"},
        {"12,50", true, "12,5"},
        {"-4", true, "-4"},
        {"1E32", true, "1E32"},
        {"6,6666666667E-17", true, "6,6666666667E-17"},
        {"0012", true, "12"},
        {"", false, ""},
        {",", false, ""},
        {"1,2,3", false, ""},
        {"1E", false, ""},
        {"1e5", false, ""},
        {" 1", false, ""},
        {"--1", false, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        NombreDecimal n;
        // Both ways of parsing must agree on what is a number: this one returns false where
        // LitDecimal throws. The value read is checked only on success.
        EXPECT_EQ(EssaieLitDecimal(c.texte, n), c.lu);
        if (c.lu)
            EXPECT_EQ(ResultatAjuste(n, 16), c.relu);
        else
            EXPECT_THROW(LitDecimal(c.texte), ErreurConversion);
    }
}
