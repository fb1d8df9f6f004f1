// Arbitrary pictures and float bit patterns: the first four bytes are the value's bits, the rest
// is the picture. Nothing may crash, the text may grow only by a bounded amount over the
// picture, and no control character may come out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/entry/picture_format.hpp"

namespace {

// The widest field growth: the exponent form of a one-character field, "%-$3E+38", or the plain
// number after a picture without a field.
constexpr std::size_t kMaxGrowth = 16;

void check(bool ok) {
  if (!ok) std::abort();
}

bool printable(std::string_view text) {
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t bits = 0;
  std::memcpy(&bits, data, sizeof bits);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  const std::string_view picture(reinterpret_cast<const char*>(data + 4), size - 4);

  const std::string text = pyrelkin::formatPicture(picture, value);
  check(text.size() <= picture.size() + kMaxGrowth);
  check(printable(text));

  const std::string plain = pyrelkin::formatPlainNumber(value);
  check(!plain.empty() && plain.size() <= 14);  // "-1.234567E-45"
  check(plain[0] == ' ' || plain[0] == '-');
  check(printable(plain));
  return 0;
}
