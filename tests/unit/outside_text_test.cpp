// The one filter of outside text: what each form of it keeps of hostile and of ordinary text.
#include "console/outside_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pyrelkin {
namespace {

struct Case {
  const char* name;
  std::string raw;
  std::string screen;  // UTF-8, each character of one column
  std::string utf8;    // control characters dropped
  std::string marked;  // control characters as '?'
};

// Expected forms worked out by hand. Code page 437: 0x80 Ç, 0x82 é, 0x9B ¢, 0x9C £, 0xC0 └,
// 0xC2 ┬, 0xFF no-break space; in UTF-8 Ç C3 87, é C3 A9, ¢ C2 A2, £ C2 A3, └ E2 94 94, ┬ E2 94
// AC, no-break space C2 A0, € E2 82 AC.
const Case kCases[] = {
    {"EscapeSequence", "A\x1b[31mB", "A[31mB", "A[31mB", "A?[31mB"},
    {"OscRetitle", "\x1b]0;T\x07X", "]0;TX", "]0;TX", "?]0;T?X"},
    // U+009B, the one-character control sequence introducer, and the other C1 codes.
    {"C1Csi",
     "\xc2\x9b"
     "31mR",
     "31mR", "31mR", "?31mR"},
    {"C1Codes",
     "a\xc2\x80"
     "b\xc2\x85"
     "c\xc2\x9d"
     "d\xc2\x9f",
     "abcd", "abcd", "a?b?c?d?"},
    {"Nul", std::string("N\0U", 3), "NU", "NU", "N?U"},
    {"Del",
     "D\x7f"
     "E",
     "DE", "DE", "D?E"},
    {"LineEndsTabBellBackspace",
     "a\r\n\t\x07\x08"
     "b",
     "ab", "ab", "a?????b"},
    // The direction overrides, embeddings and isolates: "abc" must not show as "cba".
    {"DirectionControls", "1\u202Ecba\u202C2\u2066x\u2069\u202A\u202B\u202D\u2067\u2068", "1cba2x",
     "1cba2x", "1?cba?2?x??????"},
    // Not UTF-8: every byte is a code page 437 character; from 0x80 on they are letters.
    {"LoneCsiByte",
     "\x9b"
     "31mR",
     "\xc2\xa2"
     "31mR",
     "\xc2\xa2"
     "31mR",
     "\xc2\xa2"
     "31mR"},
    {"LoneStringTerminatorByte", "x\x9c", "x\xc2\xa3", "x\xc2\xa3", "x\xc2\xa3"},
    {"CodePageLetters", "\x80t\x82", "\xc3\x87t\xc3\xa9", "\xc3\x87t\xc3\xa9", "\xc3\x87t\xc3\xa9"},
    {"CodePageFrame", "\xda\xc4\xbf\xb3\xdb", "┌─┐│█", "┌─┐│█", "┌─┐│█"},
    {"EscapeInCodePageText", "\x1b[2J\x82", "[2J\xc3\xa9", "[2J\xc3\xa9", "?[2J\xc3\xa9"},
    // A C1 code written in UTF-8 beside a byte that is not: the whole text is code page 437.
    {"C1BesideABadByte", "\xc2\x9b\xff", "\xe2\x94\xac\xc2\xa2\xc2\xa0",
     "\xe2\x94\xac\xc2\xa2\xc2\xa0", "\xe2\x94\xac\xc2\xa2\xc2\xa0"},
    // ESC written overlong (C0 9B) is no UTF-8 either.
    {"OverlongEscape", "\xc0\x9b", "\xe2\x94\x94\xc2\xa2", "\xe2\x94\x94\xc2\xa2",
     "\xe2\x94\x94\xc2\xa2"},
    // Every letter of one column is kept, in code page 437 or not.
    {"Utf8Letters", "Caf\xc3\xa9", "Caf\xc3\xa9", "Caf\xc3\xa9", "Caf\xc3\xa9"},
    {"FrenchLetters", "IMMOBILIÈRE DUPRÉ, L’ÉGLISE, CÔTE, À Â Ê Î Û",
     "IMMOBILIÈRE DUPRÉ, L’ÉGLISE, CÔTE, À Â Ê Î Û", "IMMOBILIÈRE DUPRÉ, L’ÉGLISE, CÔTE, À Â Ê Î Û",
     "IMMOBILIÈRE DUPRÉ, L’ÉGLISE, CÔTE, À Â Ê Î Û"},
    {"PolishAndTurkishLetters", "Łódź żółw ıİşŞğĞ", "Łódź żółw ıİşŞğĞ", "Łódź żółw ıİşŞğĞ",
     "Łódź żółw ıİşŞğĞ"},
    {"QuotesDashesEuro", "“5 €” – ‘x’…", "“5 €” – ‘x’…", "“5 €” – ‘x’…", "“5 €” – ‘x’…"},
    // A character of two columns or none shows as '?' on the screen; the UTF-8 outputs keep it.
    {"WideCharacters", "a中文b\U0001F600", "a??b?", "a中文b\U0001F600", "a中文b\U0001F600"},
    {"CombiningAndZeroWidth", "e\u0301x\u200By\u00ADz", "e?x?y?z", "e\u0301x\u200By\u00ADz",
     "e\u0301x\u200By\u00ADz"},
    {"Plain", "J. SMITH, 12/24/26", "J. SMITH, 12/24/26", "J. SMITH, 12/24/26",
     "J. SMITH, 12/24/26"},
};

TEST(OutsideText, EachFormDropsOrMarksEveryControlCharacterAndKeepsTheLetters) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(screenTextFrom(c.raw, 80), c.screen);
    EXPECT_EQ(utf8TextFrom(c.raw, 80), c.utf8);
    EXPECT_EQ(utf8TextFrom(c.raw, 80, ControlCharacters::marked), c.marked);
  }
}

// The length counts characters as passed on: dropped controls take no place, a mark one, and
// a UTF-8 character is never cut inside.
TEST(OutsideText, LongestCountsTheCharactersPassedOn) {
  EXPECT_EQ(screenTextFrom("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9");
  EXPECT_EQ(screenTextFrom("\u202E\u202Ea\u4E2Dbc", 2), "a?");
  EXPECT_EQ(utf8TextFrom("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9");
  EXPECT_EQ(utf8TextFrom("\x1b\x1b"
                         "abc",
                         2),
            "ab");
  EXPECT_EQ(utf8TextFrom("\x1b"
                         "abc",
                         2, ControlCharacters::marked),
            "?a");
  EXPECT_EQ(utf8TextFrom("abc", 0), "");
  EXPECT_EQ(screenTextFrom("abc", 0), "");
}

// The first line ends at CR LF, LF or CR alone, as every text file's lines do.
TEST(OutsideText, FirstLineEndsAtAnyLineEnd) {
  EXPECT_EQ(firstScreenLineFrom("lp: error\nmore\n", 80), "lp: error");
  EXPECT_EQ(firstScreenLineFrom("lp: error\r\nmore", 80), "lp: error");
  EXPECT_EQ(firstScreenLineFrom("lp: error\rmore", 80), "lp: error");
  EXPECT_EQ(firstScreenLineFrom("\x1b[31mlp\xc2\x9b: x", 80), "[31mlp: x");
  EXPECT_EQ(firstScreenLineFrom("", 80), "");
}

}  // namespace
}  // namespace pyrelkin
