/*
 * Checks the ASCII-only text helpers: trimming, skipping blanks, comparing without case and
 * matching prefixes and suffixes without case. Bytes above 127 are never taken as letters or
 * space.
 */
#include "os/asciiText.h"

#include "os/tests/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Bytes above 127 are Windows-1252 letters and the no-break space in stored
// texts; the helpers leave them alone whatever the locale says.
constexpr char kARing = '\xC5', kSmallARing = '\xE5', kNoBreakSpace = '\xA0';

struct TrimCase {
    std::string text, blanks, space;
};

TEST(AsciiText, TrimsBlanksAndWhiteSpaceOfAsciiOnly) {
    const std::string nbsp(1, kNoBreakSpace);
    // trimBlanks removes only spaces and tabs; trimSpace also removes CR, LF, vertical tab and
    // form feed; neither removes the no-break space.
    const TrimCase cases[] = {
        {"", "", ""},
        {" \t ", "", ""},
        {" COM2:4800 \t", "COM2:4800", "COM2:4800"},
        {"\r\nkey = value\n", "\r\nkey = value\n", "key = value"},
        {"\v\fx\v", "\v\fx\v", "x"},
        {nbsp + "x" + nbsp, nbsp + "x" + nbsp, nbsp + "x" + nbsp},
        {" a b ", "a b", "a b"},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(os::trimBlanks(c.text), c.blanks);
        EXPECT_EQ(os::trimSpace(c.text), c.space);
    }
    // skipBlanks drops the leading blanks only, so the trailing one stays.
    EXPECT_EQ(os::skipBlanks(" \tx "), "x ");
}

TEST(AsciiText, ComparesWithoutTheCaseOfAsciiLettersOnly) {
    // The pairs '@' and '`', '[' and '{', and Å and å each differ by 0x20, as ASCII case pairs do,
    // yet each must compare unequal.
    const std::string aRing(1, kARing), smallARing(1, kSmallARing);
    struct Case {
        std::string a, b;
        bool equal;
    } const cases[] = {
        {"Comport1", "COMPORT1", true},
        {"", "", true},
        {"[Vessel]", "[VESSEL]", true},
        {"com1", "com12", false},
        {"@", "`", false}, // next to 'A' and 'a' but not letters
        {"[", "{", false},
        {aRing, smallARing, false},
        {"Hj" + smallARing + "lp", "HJ" + smallARing + "LP", true},
    };
    // The answers hold in a locale whose classification knows Latin-1 letters.
    const ostest::ScopedLocale latin1({"de_DE.ISO-8859-1", "de_DE", "nb_NO.ISO-8859-1"});
    // The locale is switched without an assertion, so the table must hold both with and without a
    // Latin-1 locale; each pair is checked in both orders.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(os::equalNoCase(c.a, c.b), c.equal);
        EXPECT_EQ(os::equalNoCase(c.b, c.a), c.equal);
    }
    EXPECT_EQ(os::upperAscii(kSmallARing), kSmallARing);
    EXPECT_EQ(os::lowerAscii(kARing), kARing);
    EXPECT_FALSE(os::isAsciiLetter(kARing));
    EXPECT_FALSE(os::isAsciiSpace(kNoBreakSpace));
}

TEST(AsciiText, PrefixesAndSuffixesWithoutCase) {
    EXPECT_TRUE(os::startsWithNoCase("com12", "COM"));
    EXPECT_FALSE(os::startsWithNoCase("CO", "COM"));
    // The whole suffix must sit at the end, so a text shorter than it, such as "lnk", gives false.
    EXPECT_TRUE(os::endsWithNoCase("D5ARER.DLL", ".dll"));
    EXPECT_TRUE(os::endsWithNoCase(".lnk", ".LNK"));
    EXPECT_FALSE(os::endsWithNoCase("lnk", ".lnk"));
    EXPECT_FALSE(os::endsWithNoCase("x.dll.bak", ".dll"));
}

} // namespace
