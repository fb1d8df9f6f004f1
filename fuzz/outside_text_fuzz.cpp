// Any outside text (every byte value, UTF-8 or not), through each form of the one filter:
// nothing that comes out is a control character (C0, DEL, C1, a direction control), every form
// is well-formed UTF-8 of at most the longest characters asked for, every character of the
// screen form takes one column, and plain printable ASCII comes out as it went in.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/characters.hpp"
#include "console/outside_text.hpp"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

// The number of characters of well-formed UTF-8 text none of which is a control character;
// aborts on anything else.
std::size_t checkedCharacters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0x80) {
      check(lead >= 0xC2 && lead <= 0xF4);
      length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      check(i + length <= text.size());
      code = lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        check((next & 0xC0) == 0x80);
        code = (code << 6) | (next & 0x3F);
      }
      static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
      check(code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF));
    }
    check(code >= 0x20 && (code < 0x7F || code > 0x9F));
    check((code < 0x202A || code > 0x202E) && (code < 0x2066 || code > 0x2069));
    i += length;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the longest length, the rest is the text.
  const std::size_t longest = data[0];
  const std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string dropped = pyrelkin::utf8TextFrom(raw, longest);
  const std::string marked =
      pyrelkin::utf8TextFrom(raw, longest, pyrelkin::ControlCharacters::marked);
  const std::size_t droppedCount = checkedCharacters(dropped);
  const std::size_t markedCount = checkedCharacters(marked);
  check(droppedCount <= longest && markedCount <= longest && droppedCount <= markedCount);

  const std::string screen = pyrelkin::screenTextFrom(raw, longest);
  check(checkedCharacters(screen) <= longest);
  for (const char32_t c : pyrelkin::charactersOf(screen)) check(pyrelkin::takesOneColumn(c));

  bool plainAscii = true;
  for (const char c : raw) plainAscii = plainAscii && c >= 0x20 && c < 0x7F;
  if (plainAscii) {
    const std::string_view kept = raw.substr(0, longest);
    check(dropped == kept && marked == kept && screen == kept);
  }
  return 0;
}
