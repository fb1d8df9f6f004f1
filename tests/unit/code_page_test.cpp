#include "console/terminal/code_page.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>

namespace pyrelkin {
namespace {

TEST(CodePageTest, PrintableBytesRoundTrip) {
  // Starts at 0x20 because the pictures of lower bytes have no way back. The counter is an int,
  // since an unsigned char would wrap from 0xFF to 0 and the loop would never end.
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b == 0x7F) continue;  // DEL is a control code, typed as Backspace
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_EQ(codePageByteOf(glyphOf(byte)), byte) << "byte " << b;
  }
}

TEST(CodePageTest, EveryByteShowsItsOwnPrintableGlyph) {
  std::set<char32_t> seen;
  for (int b = 0; b <= 0xFF; ++b) {
    const char32_t glyph = glyphOf(static_cast<unsigned char>(b));
    // Nothing that reaches the terminal may be a control character.
    EXPECT_GE(glyph, U' ') << "byte " << b;
    // DEL and the C1 range count as controls as well; a terminal may take U+009B, for one, as the
    // start of a control sequence.
    EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F) << "byte " << b;
    // Byte 0xFF also looks blank, but it is the no-break space U+00A0 and so counts as a glyph of
    // its own.
    if (b != 0x00 && b != 0x20) {
      EXPECT_TRUE(seen.insert(glyph).second) << "byte " << b;  // 0x00 and 0x20 are both blank
    }
  }
}

TEST(CodePageTest, FrameCharactersAreTheUnicodeBoxShapes) {
  const std::pair<unsigned char, char32_t> frames[] = {
      {218, U'┌'}, {196, U'─'}, {191, U'┐'}, {179, U'│'}, {192, U'└'}, {217, U'┘'},
      {201, U'╔'}, {205, U'═'}, {187, U'╗'}, {186, U'║'}, {200, U'╚'}, {188, U'╝'}};
  for (const auto& [byte, shape] : frames) EXPECT_EQ(glyphOf(byte), shape) << int{byte};
  // Bytes 179 to 218 are one unbroken run of line-drawing shapes; the solid blocks start at 219
  // and lie outside this Unicode range.
  for (int b = 179; b <= 218; ++b) {
    const char32_t glyph = glyphOf(static_cast<unsigned char>(b));
    EXPECT_TRUE(glyph >= U'\u2500' && glyph <= U'\u257F') << "byte " << b;
  }
}

// The built-in table against the C library's own code page 437 converter, byte by byte. The
// converter gives control codes for 0x00 to 0x1F and 0x7F, where the screen shows pictures.
TEST(CodePageTest, TableAgreesWithTheSystemConverter) {
  // UTF-32LE gives four bytes for each character, lowest first and without a byte order mark,
  // which the length check and the assembly below rely on.
  const iconv_t converter = iconv_open("UTF-32LE", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 converter here";
  for (int b = 0; b <= 0xFF; ++b) {
    char in = static_cast<char>(b);
    std::array<unsigned char, 8> out{};
    char* inPointer = &in;
    std::size_t inLeft = 1;
    char* outPointer = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size();
    // A call without input puts the converter back into its initial state, so one byte cannot
    // influence the next.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // iconv advances both pointers and lowers both counts, so they are set up anew for each byte.
    ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft),
              static_cast<std::size_t>(-1))
        << "byte " << b;
    ASSERT_EQ(out.size() - outLeft, 4u) << "byte " << b;
    // The top byte is widened to an unsigned type first, because shifting it by 24 as an int could
    // run into the sign bit.
    const auto expected = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                                (static_cast<std::uint32_t>(out[3]) << 24));
    if (b < 0x20 || b == 0x7F) {
      EXPECT_EQ(expected, static_cast<char32_t>(b)) << "byte " << b;  // a control code there
    } else {
      EXPECT_EQ(glyphOf(static_cast<unsigned char>(b)), expected) << "byte " << b;
    }
  }
  iconv_close(converter);
}

// What the spooler gets: UTF-8, the system converter's bytes for the upper half, and the lower
// half, line ends and control codes included, as it is.
TEST(CodePageTest, TextForTheSpoolerIsUtf8) {
  EXPECT_EQ(utf8FromCodePage("CAF\x90 \x82t\xE9 \xC4\xFF\r\n"),
            "CAF\xC3\x89 \xC3\xA9t\xCE\x98 \xE2\x94\x80\xC2\xA0\r\n");
  EXPECT_EQ(utf8FromCodePage(std::string("\x00\x1B[0m\x7F", 6)), std::string("\x00\x1B[0m\x7F", 6));
  // Text that is UTF-8 already (what the screen and the reports hold) stays as it is.
  EXPECT_EQ(utf8FromCodePage("CAF\xC3\x89 \xC3\x88\xE2\x80\x99 \xE2\x94\x80\r\n"),
            "CAF\xC3\x89 \xC3\x88\xE2\x80\x99 \xE2\x94\x80\r\n");

  const iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 converter here";
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in = static_cast<char>(b);
    std::array<char, 8> out{};
    char* inPointer = &in;
    std::size_t inLeft = 1;
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft),
              static_cast<std::size_t>(-1));
    EXPECT_EQ(utf8FromCodePage(std::string(1, in)), std::string(out.data(), out.size() - outLeft))
        << "byte " << b;
  }
  iconv_close(converter);
}

TEST(CodePageTest, ControlBytesShowThePcPictures) {
  const std::pair<unsigned char, char32_t> pictures[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'},
      {0x08, U'◘'}, {0x0A, U'◙'}, {0x0D, U'♪'}, {0x10, U'►'}, {0x1A, U'→'},
      {0x1B, U'←'}, {0x1F, U'▼'}, {0x7F, U'⌂'}};
  for (const auto& [byte, picture] : pictures) EXPECT_EQ(glyphOf(byte), picture) << int{byte};
}

TEST(CodePageTest, TypedCharactersGiveTheirBytes) {
  const std::pair<char32_t, unsigned char> typed[] = {
      {U'A', 'A'}, {U'~', '~'}, {U'é', 130}, {U'ñ', 164}, {U'Ç', 128},
      {U'ß', 225}, {U'£', 156}, {U'½', 171}, {U'°', 248}, {U'\u00A0', 255}};
  for (const auto& [character, byte] : typed) {
    EXPECT_EQ(codePageByteOf(character), byte) << static_cast<std::uint32_t>(character);
  }
}

TEST(CodePageTest, ControlAndForeignCharactersHaveNoByte) {
  // U+D800 is half of a surrogate pair and 0x110000 lies just past the last code point, so neither
  // is a character. Accepting the picture of a control byte would let a typed symbol enter the
  // text as a control code.
  const char32_t refused[] = {
      U'\0',   U'\a',   U'\r',         U'\x1B',          U'\x1F',
      U'\x7F', U'\x85',        // C0, DEL, C1
      U'☺',    U'♥',    U'⌂',  // pictures of control bytes
      U'€',    U'中',   U'\U0001F600', char32_t{0xD800}, char32_t{0x110000}};
  for (char32_t character : refused) {
    EXPECT_EQ(codePageByteOf(character), std::nullopt) << static_cast<std::uint32_t>(character);
  }
}

}  // namespace
}  // namespace pyrelkin
