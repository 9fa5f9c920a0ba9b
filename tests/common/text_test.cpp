/*
 * Calls the text, date and code page helpers with literal input and compares their results. The
 * tests share no state, so they can run in any order. Accented letters are written as single code
 * page 1252 bytes, such as \xE9 for é; the last test turns such bytes into UTF-8 and back.
 */
#include "common/cp1252.h"
#include "common/date.h"
#include "common/text.h"

#include <gtest/gtest.h>

TEST(CodeCompte, SumsTheBytesInThreeHexDigits)
{
    EXPECT_EQ(CodeCompte(""), "000");
    // The bytes add up to 66+97+110+113+117+101 = 604, which is 25C in hexadecimal.
    EXPECT_EQ(CodeCompte("Banque"), "25C");
    EXPECT_EQ(CodeCompte("Compte courant"), "584");
    EXPECT_EQ(CodeCompte("\xC9pargne"), CodeCompte("\xC9pargne"));
    // Same letters, same code: such accounts share their lines.
    EXPECT_EQ(CodeCompte("ab"), CodeCompte("ba"));
    // Three hex digits hold at most 4095. Past that the code grows to a fourth digit instead of
    // being cut.
    EXPECT_TRUE(CodeCompteTientSurTrois(std::string(16, '\xFF')));  // 4080
    EXPECT_FALSE(CodeCompteTientSurTrois(std::string(17, '\xFF'))); // 4335
    EXPECT_EQ(CodeCompte(std::string(17, '\xFF')), "10EF");
}

TEST(MajAZ, ChangesOnlyAToZ)
{
    EXPECT_EQ(MajAZ("abc xyz \xE9\xE0 123 ABC"), "ABC XYZ \xE9\xE0 123 ABC");
}

TEST(NomFichier, KeepsTheBaseUpToItsFirstDot)
{
    EXPECT_EQ(NomFichier("Budget.bgt", ".cpt"), "Budget.cpt");
    EXPECT_EQ(NomFichier("a.b.c", ".pst"), "a.pst");
    EXPECT_EQ(NomFichier("Budget", ".bgt"), "Budget.bgt");
}

TEST(Texte, AlignsAndTrims)
{
    EXPECT_EQ(AligneDroite("12,50", 15), "          12,50");
    EXPECT_EQ(AligneDroite("1234567890123456", 15), "1234567890123456");
    EXPECT_EQ(Rogne("  a b  "), "a b");
    EXPECT_EQ(Rogne("   "), "");
}

TEST(Dates, KeysValidityAndNames)
{
    EXPECT_EQ(TexteDate({1998, 3, 5}), "05/03/1998");
    EXPECT_EQ(CleDate("05/03/1998"), "19980305");
    EXPECT_TRUE(DateValide("29/02/2000"));
    for (const char* faux :
         {"29/02/1900", "31/04/1998", "00/01/1998", "  /  /    ", "5 /03/1998", "05/13/1998", "05/03/98  "}) {
        SCOPED_TRACE(faux);
        EXPECT_FALSE(DateValide(faux));
    }
    EXPECT_EQ(NomMois(2), "F\xE9vrier");
    EXPECT_EQ(NomMois(8), "Ao\xFBt");
    // Split because a hex escape takes in every hex digit that follows it: unsplit, the c would
    // become part of the number.
    EXPECT_EQ(NomMois(12), "D\xE9"
                           "cembre");
    EXPECT_EQ(AbregeMois(12), "D\xE9"
                              "c");
}

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf8)
{
    std::string tous;
    // Zero and the bytes that code page 1252 leaves unassigned, such as 0x81, are included and
    // have to come back too.
    for (int i = 0; i < 256; ++i)
        tous += static_cast<char>(i);
    EXPECT_EQ(Cp1252DepuisUtf8(Utf8Depuis1252(tous)), tous);
    EXPECT_EQ(Utf8Depuis1252("\x80\xE9\xA0"), "\u20AC\u00E9\u00A0");
    EXPECT_FALSE(Cp1252DepuisUtf8("\u4E2D")); // not in the code page
    EXPECT_FALSE(Cp1252DepuisUtf8("\xC3"));   // cut UTF-8
}
