#include "console/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

namespace pyrelkin {
namespace {

Key extended(int scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }

TEST(KeyDecoderTest, CharactersBecomePcKeys) {
  const std::pair<char32_t, Key> cases[] = {
      {U'a', "a"},       {U'Z', "Z"},       {U' ', " "},       {U'7', "7"},
      {U'\r', "\r"},     {U'\t', "\t"},     {U'\x1B', "\x1B"}, {U'\x03', "\x03"},  // Ctrl+C
      {U'\x01', "\x01"}, {U'\x1A', "\x1A"}, {U'\n', "\n"},     {U'\x1C', "\x1C"},  // Ctrl+\ .
      {U'\b', "\b"},     {U'\x7F', "\b"},  // DEL is the Backspace key
      {U'é', "\x82"},    {U'ñ', "\xA4"},    {U'½', "\xAB"},
  };
  for (const auto& [character, key] : cases) {
    EXPECT_EQ(decodeCharacter(character), key) << static_cast<std::uint32_t>(character);
  }
}

TEST(KeyDecoderTest, NulIsAnExtendedKeyLikeThePcsCtrl2) {
  // A one-character key never holds code 0: code 0 always starts a two-character key.
  EXPECT_EQ(decodeCharacter(U'\0'), extended(3));
  for (char32_t c = 1; c < 0x30000; ++c) {
    const auto key = decodeCharacter(c);
    if (key) {
      ASSERT_NE(key->front(), '\0') << static_cast<std::uint32_t>(c);
    }
  }
}

TEST(KeyDecoderTest, CharactersOutsideTheCodePageAreRefused) {
  for (char32_t c : {U'€', U'中', U'☺', U'\x9B', U'\U0001F600', char32_t{0xDC00}}) {
    EXPECT_EQ(decodeCharacter(c), std::nullopt) << static_cast<std::uint32_t>(c);
  }
}

TEST(KeyDecoderTest, NamedKeysBecomeScanCodes) {
  const std::pair<NamedKey, Key> cases[] = {
      {NamedKey::up, extended(72)},      {NamedKey::down, extended(80)},
      {NamedKey::left, extended(75)},    {NamedKey::right, extended(77)},
      {NamedKey::home, extended(71)},    {NamedKey::end, extended(79)},
      {NamedKey::pageUp, extended(73)},  {NamedKey::pageDown, extended(81)},
      {NamedKey::insert, extended(82)},  {NamedKey::deleteKey, extended(83)},
      {NamedKey::backTab, extended(15)}, {NamedKey::f1, extended(59)},
      {NamedKey::f5, extended(63)},      {NamedKey::f10, extended(68)},
      {NamedKey::backspace, "\b"},       {NamedKey::enter, "\r"},
  };
  for (const auto& [named, key] : cases) {
    EXPECT_EQ(decodeNamedKey(named), key) << static_cast<int>(named);
  }
  EXPECT_EQ(decodeNamedKey(NamedKey::other), std::nullopt);
}

}  // namespace
}  // namespace pyrelkin
