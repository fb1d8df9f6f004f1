#include "console/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace pyrelkin {
namespace {

Key extended(int scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }

TEST(KeyDecoderTest, CharactersBecomePcKeys) {
  const std::pair<char32_t, Key> cases[] = {
      {U'a', "a"},
      {U'Z', "Z"},
      {U' ', " "},
      {U'7', "7"},
      {U'\r', "\r"},
      {U'\t', "\t"},
      {U'\x1B', "\x1B"},
      {U'\x03', "\x03"},  // Ctrl+C
      {U'\x01', "\x01"},
      {U'\x1A', "\x1A"},
      {U'\n', "\r"},
      {U'\x1C', "\x1C"},  // Ctrl+\ .
      {U'\b', "\b"},
      {U'\x7F', "\b"},  // DEL is the Backspace key; line feed (Ctrl+J) Enter
      // Letters and signs of one column, in or beyond code page 437, are keys in UTF-8.
      {U'é', "\xC3\xA9"},
      {U'È', "\xC3\x88"},
      {U'Ł', "\xC5\x81"},
      {U'ı', "\xC4\xB1"},
      {U'’', "\xE2\x80\x99"},
      {U'€', "\xE2\x82\xAC"},
      {U'─', "\xE2\x94\x80"},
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

TEST(KeyDecoderTest, CharactersOfTwoColumnsOrNoneAreRefused) {
  // Wide, combining, zero-width, direction-reversing, soft hyphen, C1, emoji, a surrogate.
  for (char32_t c : {U'中', U'\u0301', U'\u200B', U'\u202E', U'\u00AD', U'\x9B', U'\U0001F600',
                     char32_t{0xDC00}}) {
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

// The bytes fed one at a time; each broken character shows as U+FFFD.
std::u32string assemble(Utf8Assembly& assembly, std::string_view bytes) {
  std::u32string out;
  for (char byte : bytes) {
    const Utf8Assembly::Result result = assembly.add(static_cast<unsigned char>(byte));
    out.append(static_cast<std::size_t>(result.broken), U'\uFFFD');
    if (result.character) out += *result.character;
  }
  return out;
}

TEST(KeyDecoderTest, Utf8BytesBecomeCharactersAndBrokenOnesAreCountedOnce) {
  const std::pair<std::string_view, std::u32string_view> cases[] = {
      {"aZ7", U"aZ7"},
      {"\xC3\xA9", U"\u00E9"},              // é
      {"\xE2\x82\xAC", U"\u20AC"},          // €
      {"\xF0\x9F\x98\x80", U"\U0001F600"},  // four bytes
      {"\x80", U"\uFFFD"},                  // a stray continuation byte
      {"\xA9\xA9x", U"\uFFFD\uFFFDx"},      // each stray byte on its own
      {"\xC3"
       "A",
       U"\uFFFD"
       "A"},  // a lead byte cut short by a plain character
      {"\xE2\x82"
       "A",
       U"\uFFFD"
       "A"},                              // the same two bytes in
      {"\xC3\xC3\xA9", U"\uFFFD\u00E9"},  // cut short by the lead of the next character
      {"\xFF", U"\uFFFD"},                // begins nothing
      {"\xE2\x82\xFF", U"\uFFFD\uFFFD"},  // cut short, and the byte itself
      {"\xC0\x80", U"\uFFFD"},            // NUL in two bytes
      {"\xE0\x80\xAF", U"\uFFFD"},        // '/' in three bytes
      {"\xED\xA0\x80", U"\uFFFD"},        // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD"},    // above U+10FFFF
  };
  for (const auto& [bytes, expected] : cases) {
    Utf8Assembly assembly;
    EXPECT_EQ(assemble(assembly, bytes), expected) << testing::PrintToString(std::string(bytes));
    EXPECT_FALSE(assembly.pending());
  }
}

TEST(KeyDecoderTest, Utf8CharacterMayArriveInPiecesAndBeDropped) {
  Utf8Assembly assembly;
  EXPECT_EQ(assemble(assembly, "\xE2"), U"");
  EXPECT_TRUE(assembly.pending());
  EXPECT_EQ(assemble(assembly, "\x82"), U"");
  EXPECT_EQ(assemble(assembly, "\xAC"), U"\u20AC");
  EXPECT_FALSE(assembly.pending());

  // A character begun and dropped (a named key came) leaves nothing behind.
  EXPECT_EQ(assemble(assembly, "\xC3"), U"");
  assembly.reset();
  EXPECT_FALSE(assembly.pending());
  EXPECT_EQ(assemble(assembly,
                     "\xA9"
                     "b"),
            U"\uFFFD"
            "b");
}

TEST(KeyDecoderTest, EveryExtraSequenceGivesItsPcKey) {
  const std::map<std::string_view, Key> expected = {
      {"\033[A", extended(72)},   {"\033[B", extended(80)},   {"\033[C", extended(77)},
      {"\033[D", extended(75)},   {"\033OA", extended(72)},   {"\033OB", extended(80)},
      {"\033OC", extended(77)},   {"\033OD", extended(75)},   {"\033[H", extended(71)},
      {"\033[F", extended(79)},   {"\033OH", extended(71)},   {"\033OF", extended(79)},
      {"\033[1~", extended(71)},  {"\033[4~", extended(79)},  {"\033[7~", extended(71)},
      {"\033[8~", extended(79)},  {"\033[2~", extended(82)},  {"\033[3~", extended(83)},
      {"\033[5~", extended(73)},  {"\033[6~", extended(81)},  {"\033OP", extended(59)},
      {"\033OQ", extended(60)},   {"\033OR", extended(61)},   {"\033OS", extended(62)},
      {"\033[11~", extended(59)}, {"\033[12~", extended(60)}, {"\033[13~", extended(61)},
      {"\033[14~", extended(62)}, {"\033[15~", extended(63)}, {"\033[17~", extended(64)},
      {"\033[18~", extended(65)}, {"\033[19~", extended(66)}, {"\033[20~", extended(67)},
      {"\033[21~", extended(68)}, {"\033[[A", extended(59)},  {"\033[[B", extended(60)},
      {"\033[[C", extended(61)},  {"\033[[D", extended(62)},  {"\033[[E", extended(63)},
      {"\033OM", "\r"},           {"\033[Z", extended(15)},
  };
  std::map<std::string_view, int> seen;
  for (const KeySequence& sequence : extraKeySequences()) {
    const std::string printable = testing::PrintToString(std::string(sequence.bytes));
    EXPECT_EQ(++seen[sequence.bytes], 1) << printable << " listed twice";
    const auto wanted = expected.find(sequence.bytes);
    if (wanted == expected.end()) {
      ADD_FAILURE() << printable << " is not expected";
      continue;
    }
    EXPECT_EQ(decodeNamedKey(sequence.key), wanted->second) << printable;
  }
  EXPECT_EQ(seen.size(), expected.size());
}

// The bytes after an Escape, fed one by one: the sequence is complete at its last byte and not
// before, so none of its bytes is left over to act as a key.
TEST(KeyDecoderTest, EscapeSequencesAreTakenWholeUpToTheirLastByte) {
  const std::string_view cases[] = {
      "h",                    // Alt+H
      "H",                    // Alt+Shift+H
      "\x1B",                 // Escape twice
      "[999;999H",            // cursor position: its final H is no menu choice
      "[?1049h",              // private mode
      "[1;5A",                // Ctrl+Up
      "[200~",                // start of a bracketed paste
      "OP",                   // SS3 form
      "]0;title\a",           // window title, ended by BEL
      "]52;c;aGk=\x1B\\",     // clipboard, ended by ESC backslash
      "P1$r0m\x1B\\",         // device control string
      "_hidden\x1B[x\x1B\\",  // a string with an Escape inside that is not its end
      "(B",                   // character set designation: an intermediate, then the final
      "\xC3\xA9",             // Alt with a character of two bytes
  };
  for (std::string_view bytes : cases) {
    EscapeSequence sequence;
    sequence.start();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool complete = sequence.add(static_cast<unsigned char>(bytes[i]));
      EXPECT_EQ(complete, i + 1 == bytes.size())
          << testing::PrintToString(std::string(bytes)) << " at byte " << i;
    }
    EXPECT_FALSE(sequence.active()) << testing::PrintToString(std::string(bytes));
  }
}

TEST(KeyDecoderTest, EscapeSequenceIsCutOffByCancelOrWhenTooLong) {
  EscapeSequence cancelled;
  cancelled.start();
  EXPECT_FALSE(cancelled.add('['));
  EXPECT_FALSE(cancelled.add('1'));
  EXPECT_TRUE(cancelled.add(0x18));  // CAN

  EscapeSequence endless;
  endless.start();
  EXPECT_FALSE(endless.add(']'));
  int goingOn = 0;
  while (!endless.add('x')) ++goingOn;
  // ']' and 4,095 more bytes make the 4,096 a sequence may have; the next byte ends it.
  EXPECT_EQ(goingOn, 4095);
}

}  // namespace
}  // namespace pyrelkin
