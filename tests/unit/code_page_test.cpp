#include "console/terminal/code_page.hpp"

#include <gtest/gtest.h>

#include <set>

namespace pyrelkin {
namespace {

TEST(CodePageTest, PrintableBytesRoundTrip) {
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
    EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F) << "byte " << b;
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
  for (int b = 179; b <= 218; ++b) {
    const char32_t glyph = glyphOf(static_cast<unsigned char>(b));
    EXPECT_TRUE(glyph >= U'\u2500' && glyph <= U'\u257F') << "byte " << b;
  }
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
