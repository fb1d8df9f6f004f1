// Any line of OFFICE.TXT (every byte value, any length, UTF-8 or not) becomes an office line
// that the menu box can show: at most 40 characters, every one a printable code page 437 byte
// (no control code, no DEL), and a line of plain printable ASCII is kept as it is.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/office_lines.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::string line = pyrelkin::officeLineFrom(raw);

  if (line.size() > 40) std::abort();
  bool plainAscii = true;
  for (char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte >= 127) plainAscii = false;
  }
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) std::abort();
  }
  if (plainAscii && line != raw.substr(0, 40)) std::abort();

  // The indent centres the line in the 39 columns of the box and never pushes it past them.
  const int indent = pyrelkin::officeLineIndent(line);
  if (indent < 0 || indent + static_cast<int>(line.size()) > 40) std::abort();
  return 0;
}
