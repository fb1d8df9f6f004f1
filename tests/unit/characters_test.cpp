// The characters of one column, and how a text handed to the console is read as characters.
#include "console/characters.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pyrelkin {
namespace {

// The edges of the rule: each range's first and last character against its neighbours.
TEST(TakesOneColumn, KeepsTheAlphabetsAndSignsOfOneColumnOnly) {
  const std::pair<char32_t, bool> cases[] = {
      {U' ', true},     {U'~', true},     {0x7F, false},   {0x9F, false},   {0xA0, true},
      {0xAD, false},    {U'®', true},     {U'È', true},    {U'Ł', true},    {U'ı', true},
      {U'ş', true},     {0x2FF, true},    {0x300, false},  {0x36F, false},  {0x370, true},
      {0x378, false},   {U'Ω', true},     {0x482, true},   {0x483, false},  {0x489, false},
      {0x48A, true},    {0x52F, true},    {0x530, false},  {0x5D0, false},  {U'ệ', true},
      {0x200A, true},   {0x200B, false},  {0x200F, false}, {U'‘', true},    {U'’', true},
      {U'…', true},     {0x2028, false},  {0x202A, false}, {0x202E, false}, {0x202F, true},
      {0x205F, true},   {0x2060, false},  {0x2066, false}, {U'€', true},    {U'™', true},
      {U'→', true},     {U'≤', true},     {U'⌂', true},    {U'⌐', true},    {U'⌠', true},
      {0x231A, false},  {U'─', true},     {U'╬', true},    {U'█', true},    {0x25FC, true},
      {0x25FD, false},  {U'☺', true},     {U'♫', true},    {0x2614, false}, {U'中', false},
      {0x3000, false},  {0xFE0F, false},  {0xFEFF, false}, {0xFF21, false}, {0xFFFD, false},
      {0x1F600, false}, {0xE0001, false},
  };
  for (const auto& [character, oneColumn] : cases) {
    EXPECT_EQ(takesOneColumn(character), oneColumn) << std::hex << std::uint32_t{character};
  }
}

// UTF-8 is read as UTF-8; a text that is not (anywhere in it) is code page 437 throughout.
TEST(CharactersOf, ReadsUtf8OrElseCodePage437) {
  EXPECT_EQ(charactersOf("L\xE2\x80\x99\xC3\x89GLISE"), U"L’ÉGLISE");
  EXPECT_EQ(columnsOf("L\xE2\x80\x99\xC3\x89GLISE"), 8u);
  // A line of a frame: 0xDA cannot begin a UTF-8 character before 0xC4.
  EXPECT_EQ(charactersOf("\xDA\xC4\xC4\xBF"), U"┌──┐");
  EXPECT_EQ(columnsOf("\xDA\xC4\xC4\xBF"), 4u);
  // C3 A9 would be é in UTF-8, but the lone 0x82 makes the whole text code page 437.
  EXPECT_EQ(charactersOf("\xC3\xA9\x82"), U"├⌐é");
  EXPECT_EQ(charactersOf(std::string("\x00\x1B\x7F", 3)), std::u32string(U"\0\x1B\x7F", 3));
  EXPECT_EQ(utf8Of(U"ÀÂ ş中"), "\xC3\x80\xC3\x82 \xC5\x9F\xE4\xB8\xAD");
}

}  // namespace
}  // namespace pyrelkin
