// Any line of OFFICE.TXT (every byte value, any length, UTF-8 or not) becomes an office line
// that the menu box can show: UTF-8 of at most 40 characters, every one of one column (no
// control code, no DEL), and a line of plain printable ASCII is kept as it is.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/characters.hpp"
#include "console/utf8.hpp"
#include "reference/office_lines.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::string line = pyrelkin::officeLineFrom(raw);

  if (!pyrelkin::isUtf8(line)) std::abort();
  const std::u32string characters = pyrelkin::charactersOf(line);
  if (characters.size() > 40) std::abort();
  bool plainAscii = true;
  for (char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte >= 127) plainAscii = false;
  }
  for (const char32_t c : characters) {
    if (!pyrelkin::takesOneColumn(c)) std::abort();
  }
  if (plainAscii && line != raw.substr(0, 40)) std::abort();

  // The indent centres the line in the 39 columns of the box and never pushes it past them.
  const int indent = pyrelkin::officeLineIndent(line);
  if (indent < 0 || indent + static_cast<int>(characters.size()) > 40) std::abort();
  return 0;
}
