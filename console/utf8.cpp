/*
 * Converts between code points and UTF-8 bytes by shifting six bits per continuation byte. The
 * validity check walks a text by repeated decoding, so both accept exactly the same forms.
 */
#include "console/utf8.hpp"

namespace pyrelkin {

void appendUtf8(std::string& text, char32_t character) {
  if (character < 0x80) {
    text.push_back(static_cast<char>(character));
    return;
  }
  if (character < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (character >> 6)));
  } else {
    if (character < 0x10000) {
      text.push_back(static_cast<char>(0xE0 | (character >> 12)));
    } else {
      text.push_back(static_cast<char>(0xF0 | (character >> 18)));
      text.push_back(static_cast<char>(0x80 | ((character >> 12) & 0x3F)));
    }
    // Shared by the three- and four-byte forms: U+20AC gives E2 above, 82 here and AC below.
    text.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
  }
  text.push_back(static_cast<char>(0x80 | (character & 0x3F)));
}

std::optional<DecodedCharacter> decodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return DecodedCharacter{lead, 1};
  if ((lead & 0xE0) == 0xC0) {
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
  // Must precede the loop, which reads up to length bytes; a character cut short is refused.
  if (length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length, the smallest code needing that many bytes: C0 80 decodes to 0, below 0x80,
  // so it is refused.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  return DecodedCharacter{code, length};
}

bool isUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto decoded = decodeUtf8(text);
    if (!decoded) return false;
    // The length is at least 1, so the loop ends; an empty text counts as well-formed.
    text.remove_prefix(decoded->length);
  }
  return true;
}

}  // namespace pyrelkin
