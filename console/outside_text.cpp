#include "console/outside_text.hpp"

#include <optional>

#include "console/terminal/code_page.hpp"

namespace pyrelkin {
namespace {

// Decodes text as UTF-8; no value when it is not well-formed UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string result;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return std::nullopt;
    }
    result.push_back(code);
    i += static_cast<std::size_t>(length);
  }
  return result;
}

bool isControl(unsigned char byte) { return byte < 32 || byte == 127; }

}  // namespace

std::string screenTextFrom(std::string_view raw, std::size_t longest) {
  std::string line;
  if (const auto decoded = decodeUtf8(raw)) {
    for (char32_t code : *decoded) {
      if (code < 0x80) {
        if (!isControl(static_cast<unsigned char>(code))) line.push_back(static_cast<char>(code));
      } else if (const auto byte = codePageByteOf(code)) {
        line.push_back(static_cast<char>(*byte));
      }
    }
  } else {
    for (char c : raw) {
      if (!isControl(static_cast<unsigned char>(c))) line.push_back(c);
    }
  }
  if (line.size() > longest) line.resize(longest);
  return line;
}

std::string firstScreenLineFrom(std::string_view raw, std::size_t longest) {
  const std::size_t end = raw.find('\n');
  return screenTextFrom(raw.substr(0, end), longest);
}

}  // namespace pyrelkin
