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
    std::vector<std::string> erreurs;
    for (const char t : touches) {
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

const std::string Division = "Division par z\xE9ro";
const std::string Racine = "Op\xE9ration en virgule flottante incorrecte";
const std::string Depassement = "D\xE9passement de capacit\xE9";
const std::string Seize = "9999999999999999";

} // namespace

TEST(Calculatrice, SequencesDeTouches)
{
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
        {Seize + "*" + Seize + "=,", "1E32", {}},
        // Entry.
        {"=", "", {}},
        {"5=", "5", {}},
        {",,", ",", {}},
        {"1,5,2", "1,52", {}},
        {"1.5", "1,5", {}},
        {"12345678901234567", "1234567890123456", {}},
        {"123456789012345,6", "123456789012345,", {}},
        {"12+5=,", "17,", {}},
        {"12+5=,3", "3", {}},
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
        EXPECT_LE(calc.Affichage().size(), Calculatrice::Largeur);
    }
}

TEST(Calculatrice, AutresTouchesSansEffet)
{
    Calculatrice calc;
    calc.Efface();
    Tape(calc, "12+");
    for (const char t : std::string("aqz \r\x1B%"))
        EXPECT_FALSE(calc.Frappe(t)) << static_cast<int>(t);
    Tape(calc, "3=");
    EXPECT_EQ(calc.Affichage(), "15");
}

TEST(Calculatrice, ResultatAjuste)
{
    const struct
    {
        double valeur;
        const char* texte;
    } cas[] = {
        {0.5, "0,5"},
        {17, "17"},
        {-1.0 / 3, "-0,3333333333333"},
        {123456789012345.0, "123456789012345"},
        {-999999999999999.0, "-999999999999999"},
        {0.99999999999999999, "1"},
        {1.0 / 3 * 1e-200, "3,333333333E-201"},
        {-2.0 / 3 * 1e300, "-6,666666667E299"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(ResultatAjuste(c.valeur, 16), c.texte);
    }
}
