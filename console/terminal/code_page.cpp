/*
 * Translates between code page 437 bytes and Unicode through a table built once, on first use. Its
 * constructor takes the control bytes' pictures from a fixed list and asks iconv for the rest,
 * filling a byte-indexed array and a sorted reverse list together. glyphOf indexes the former;
 * codePageByteOf searches the latter and touches the table only for characters above 0x7F.
 */
#include "console/terminal/code_page.hpp"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace pyrelkin {
namespace {

// The PC shows the bytes below 0x20 as pictures; iconv gives them back as control codes.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t kHouse = U'\u2302';  // 0x7F
constexpr char32_t kUnknown = U'?';     // shown when the system cannot convert a byte

// One byte through iconv, or nothing when the conversion fails.
std::optional<char32_t> convertByte(iconv_t converter, unsigned char byte) {
  char in = static_cast<char>(byte);
  std::array<unsigned char, 8> out{};
  char* inPointer = &in;
  std::size_t inLeft = 1;
  char* outPointer = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  // A result counts only if it fills exactly one UTF-32 unit, four bytes.
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
          static_cast<std::size_t>(-1) ||
      out.size() - outLeft != 4) {
    return std::nullopt;
  }
  // Lowest byte first, as UTF-32LE delivers it: 0xC4 comes back as 00 25 00 00 and gives 0x2500.
  // The top byte is widened to unsigned so that its shift cannot reach a sign bit.
  return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                               (static_cast<std::uint32_t>(out[3]) << 24));
}

struct CodePage {
  std::array<char32_t, 256> glyphs{};
  // The printable bytes by their Unicode character, sorted for binary search.
  std::array<std::pair<char32_t, unsigned char>, 256> reverse{};
  // Entries from here on are unused zero pairs, so sorting and searching must stop at this count.
  std::size_t reverseSize = 0;

  CodePage() {
    for (int b = 0; b < 32; ++b) glyphs[b] = kLowGlyphs[b];
    glyphs[0x7F] = kHouse;
    const iconv_t converter = iconv_open("UTF-32LE", "CP437");
    for (int b = 0x20; b <= 0xFF; ++b) {
      if (b == 0x7F) continue;
      std::optional<char32_t> glyph;
      if (converter != reinterpret_cast<iconv_t>(-1)) {
        glyph = convertByte(converter, static_cast<unsigned char>(b));
      } else if (b < 0x7F) {
        glyph = static_cast<char32_t>(b);  // ASCII is the same in both
      }
      glyphs[b] = glyph.value_or(kUnknown);
      // A byte shown as '?' for want of a conversion gets no reverse entry, so '?' itself still
      // maps to 0x3F alone.
      if (glyph) reverse[reverseSize++] = {*glyph, static_cast<unsigned char>(b)};
    }
    if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
    std::sort(reverse.begin(), reverse.begin() + static_cast<std::ptrdiff_t>(reverseSize));
  }
};

const CodePage& codePage() {
  static const CodePage table;
  return table;
}

}  // namespace

char32_t glyphOf(unsigned char byte) { return codePage().glyphs[byte]; }

std::optional<unsigned char> codePageByteOf(char32_t character) {
  if (character < 0x20 || character == 0x7F) return std::nullopt;
  if (character < 0x7F) return static_cast<unsigned char>(character);
  const CodePage& table = codePage();
  const auto end = table.reverse.begin() + static_cast<std::ptrdiff_t>(table.reverseSize);
  // Byte 0 sorts before every real entry of the same character, so the search lands on that entry,
  // or on the next larger character when there is none.
  const auto found = std::lower_bound(table.reverse.begin(), end,
                                      std::pair<char32_t, unsigned char>{character, 0});
  if (found == end || found->first != character) return std::nullopt;
  return found->second;
}

}  // namespace pyrelkin
