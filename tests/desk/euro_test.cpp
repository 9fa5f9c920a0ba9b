#include "desk/euro.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

constexpr auto FE = Sens::FrancsEnEuros;
constexpr auto EF = Sens::EurosEnFrancs;

} // namespace

TEST(Convertisseur, Conversions)
{
    const struct
    {
        const char* montant;
        Sens sens;
        std::int64_t taux;
        std::optional<std::string> resultat;
    } cas[] = {
        {"100", FE, 650, "15,38"},
        {"1", FE, 650, "0,15"},
        {"10", EF, 650, "65"},
        {"1", EF, 650, "6,5"},
        {"0,01", EF, 650, "0,1"},
        {"0", FE, 650, "0"},
        {",5", EF, 650, "3,2"},
        {"0001,50", FE, 650, "0,23"},
        // Ties to the even figure, decided exactly.
        {"0,5", EF, 650, "3,2"},
        {"0,7", EF, 650, "4,6"},
        {"0,3", EF, 650, "2"},
        {"0,5000001", EF, 650, "3,3"},
        {"0,04", FE, 800, "0"},
        {"0,12", FE, 800, "0,02"},
        {"0,00015", FE, 3, "0"},
        {"0,00045", FE, 3, "0,02"},
        {"0,000451", FE, 3, "0,02"},
        {"0,000449", FE, 3, "0,01"},
        {"0,0000000000000000000000000000000000000001", EF, 650, "0"},
        // The result in cents or tenths must fit a signed 32-bit integer.
        {"139586437", FE, 650, "21474836,46"},
        {"139586438", FE, 650, std::nullopt},
        {"33038209", EF, 650, "214748358,5"},
        {"33038210", EF, 650, std::nullopt},
        {"2147483647", EF, 10, "214748364,7"},
        {"2147483648", EF, 10, std::nullopt},
        {"2147483646,5", EF, 10, "214748364,6"},
        {"2147483647,5", EF, 10, std::nullopt},
        {"123456789012345678901234567890", FE, 2147483647, std::nullopt},
        // Not a number.
        {"", FE, 650, std::nullopt},
        {",", FE, 650, std::nullopt},
        {"1,2,3", EF, 650, std::nullopt},
        {"1a", EF, 650, std::nullopt},
        {"1", EF, 0, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.montant) + (c.sens == FE ? " F" : " E") + " at " + std::to_string(c.taux));
        EXPECT_EQ(Convertit(c.montant, c.sens, c.taux), c.resultat);
    }
}

TEST(Convertisseur, Taux)
{
    EXPECT_EQ(TexteTaux(650), "6,5");
    EXPECT_EQ(TexteTaux(700), "7");
    EXPECT_EQ(TexteTaux(1), "0,01");

    Convertisseur conv;
    EXPECT_EQ(conv.Taux(), 650);
    conv.Monte();
    EXPECT_EQ(TexteTaux(conv.Taux()), "6,51");
    for (int i = 0; i < 700; ++i)
        conv.Descend();
    EXPECT_EQ(conv.Taux(), 1);
    conv.Monte();
    EXPECT_EQ(conv.Taux(), 2);
}

TEST(Convertisseur, Saisie)
{
    Convertisseur conv;
    for (const char t : std::string("1a0.5"))
        conv.Frappe(t);
    EXPECT_EQ(conv.Montant(), "10,5");
    EXPECT_FALSE(conv.Frappe('a'));

    // Enter twice converts the same amount twice; the next digit starts a new one.
    conv.Convertir();
    EXPECT_EQ(conv.Resultat(), "1,62");
    conv.Convertir();
    EXPECT_EQ(conv.Montant(), "10,5");
    EXPECT_EQ(conv.Resultat(), "1,62");
    conv.Chiffre(2);
    EXPECT_EQ(conv.Montant(), "2");
    EXPECT_EQ(conv.Resultat(), "");

    // Switching the direction empties the result; Enter converts the same amount the other way.
    conv.Convertir();
    conv.ChoisitSens(EF);
    EXPECT_EQ(conv.Resultat(), "");
    conv.Convertir();
    EXPECT_EQ(conv.Montant(), "2");
    EXPECT_EQ(conv.Resultat(), "13");

    // So does stepping the rate.
    conv.Monte();
    EXPECT_EQ(conv.Resultat(), "");
    conv.Convertir();
    EXPECT_EQ(conv.Resultat(), "13");

    // After an opening the first digit goes on with the amount, and the old result goes.
    conv.Active();
    conv.Frappe('5');
    EXPECT_EQ(conv.Montant(), "25");
    EXPECT_EQ(conv.Resultat(), "");

    // A conversion that fails keeps the amount, empties the result and says why; the next digit
    // starts a new amount.
    conv.Frappe(',');
    conv.Frappe(',');
    conv.Convertir();
    EXPECT_EQ(conv.Montant(), "25,,");
    EXPECT_EQ(conv.Resultat(), "");
    EXPECT_EQ(conv.Refus(), "'25,,' n'est pas une valeur flottante correcte");
    conv.Frappe('4');
    EXPECT_EQ(conv.Refus(), "");
    conv.Convertir();
    EXPECT_EQ(conv.Montant(), "4");
    EXPECT_EQ(conv.Resultat(), "26");
    EXPECT_EQ(conv.Refus(), "");
    // Too large for the exact conversion: the amount is readable, the reason says so.
    for (const char t : std::string("4000000000"))
        conv.Frappe(t);
    conv.Convertir();
    EXPECT_EQ(conv.Montant(), "4000000000");
    EXPECT_EQ(conv.Refus(), "Le montant 4000000000 est trop grand pour \xEAtre converti.");
}
