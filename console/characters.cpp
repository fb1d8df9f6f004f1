#include "console/characters.hpp"

#include <algorithm>
#include <array>

#include "console/terminal/code_page.hpp"
#include "console/utf8.hpp"

namespace pyrelkin {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// The characters from U+00A0 on that take one column, besides code page 437's signs; sorted.
constexpr std::array<Range, 21> kOneColumn = {{
    {0x00A0, 0x00AC},  // Latin-1 signs (without the soft hyphen, U+00AD)
    {0x00AE, 0x02FF},  // Latin-1 letters, Latin Extended-A and -B, IPA, spacing modifiers
    {0x0370, 0x0377},  // Greek
    {0x037A, 0x037F}, {0x0384, 0x038A}, {0x038C, 0x038C},
    {0x038E, 0x03A1}, {0x03A3, 0x0482},  // Greek, Coptic, Cyrillic (without its combining marks)
    {0x048A, 0x052F},                    // Cyrillic and its supplement
    {0x1E00, 0x1EFF},                    // Latin Extended Additional (Vietnamese, Welsh, ...)
    {0x2000, 0x200A},  // spaces of typography (not the zero-width ones from U+200B)
    {0x2010, 0x2027},  // dashes, quotation marks, bullets, ellipsis
    {0x202F, 0x205F},  // narrow space, per mille, primes, guillemets (not U+2028 to U+202E)
    {0x2070, 0x2071},  // superscripts and subscripts
    {0x2074, 0x208E}, {0x2090, 0x209C}, {0x20A0, 0x20C0},  // currency signs
    {0x2100, 0x218B},                                      // letterlike signs, number forms
    {0x2190, 0x22FF},                                      // arrows, mathematical operators
    {0x2500, 0x259F},                                      // box drawing, blocks
    {0x25A0, 0x25FC},  // geometric shapes (U+25FD and U+25FE are wide)
}};

}  // namespace

bool takesOneColumn(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return true;
  if (character < 0xA0) return false;  // C0, DEL, C1
  const auto found =
      std::lower_bound(kOneColumn.begin(), kOneColumn.end(), character,
                       [](const Range& range, char32_t c) { return range.last < c; });
  if (found != kOneColumn.end() && found->first <= character) return true;
  return isCodePageSign(character);
}

std::u32string charactersOf(std::string_view text) {
  std::u32string characters;
  characters.reserve(text.size());
  if (isUtf8(text)) {
    while (!text.empty()) {
      const DecodedCharacter decoded = *decodeUtf8(text);
      characters.push_back(decoded.code);
      text.remove_prefix(decoded.length);
    }
    return characters;
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    characters.push_back(byte < 0x80 ? byte : glyphOf(byte));
  }
  return characters;
}

std::size_t columnsOf(std::string_view text) {
  if (!isUtf8(text)) return text.size();
  // Each character's first byte: every byte but the continuation bytes.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string utf8Of(std::u32string_view characters) {
  std::string text;
  text.reserve(characters.size());
  for (const char32_t c : characters) appendUtf8(text, c);
  return text;
}

}  // namespace pyrelkin
