#include "console/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pyrelkin {
namespace {

// Each length's first and last character, and letters the program's texts carry.
TEST(AppendUtf8, EachCharacterTakesTheShortestForm) {
  struct Case {
    char32_t character;
    std::string bytes;
  };
  const Case cases[] = {
      {U'\0', std::string(1, '\0')},
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {U'é', "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {U'€', "\xE2\x82\xAC"},
      {U'─', "\xE2\x94\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {U'😀', "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string text = "x";
    appendUtf8(text, c.character);
    EXPECT_EQ(text, "x" + c.bytes) << std::hex << static_cast<std::uint32_t>(c.character);
  }
}

}  // namespace
}  // namespace pyrelkin
