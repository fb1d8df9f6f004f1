#include "console/outside_text.hpp"

#include <optional>

#include "console/terminal/code_page.hpp"
#include "console/utf8.hpp"

namespace pyrelkin {
namespace {

// One UTF-8 character at the start of text: its code and its length in bytes, or no value when
// text does not start with a well-formed UTF-8 character.
struct Decoded {
  char32_t code;
  std::size_t length;
};

std::optional<Decoded> decodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return Decoded{lead, 1};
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
  if (length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  return Decoded{code, length};
}

bool isUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto decoded = decodeUtf8(text);
    if (!decoded) return false;
    text.remove_prefix(decoded->length);
  }
  return true;
}

// C0, DEL and C1: the characters a terminal may take as (the start of) a command.
bool isControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// The characters of raw as the program may pass them on, in order: UTF-8 decoded, or else each
// byte as its code page 437 character; control characters dropped or marked. take(character)
// returns false when no more is wanted.
template <typename Take>
void forEachShownCharacter(std::string_view raw, ControlCharacters controls, Take&& take) {
  const auto pass = [&](char32_t character, bool control) {
    if (!control) return take(character);
    if (controls == ControlCharacters::marked) return take(U'?');
    return true;
  };
  if (isUtf8(raw)) {
    while (!raw.empty()) {
      const Decoded decoded = *decodeUtf8(raw);
      raw.remove_prefix(decoded.length);
      if (!pass(decoded.code, isControl(decoded.code))) return;
    }
    return;
  }
  // Code page 437: its bytes below 0x20 and 0x7F are control codes in a text file, whatever
  // pictures the screen shows for them; 0x80 to 0xFF are all letters and signs.
  for (const char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    const bool control = byte < 0x20 || byte == 0x7F;
    if (!pass(control ? byte : glyphOf(byte), control)) return;
  }
}

}  // namespace

std::string screenTextFrom(std::string_view raw, std::size_t longest) {
  std::string line;
  forEachShownCharacter(raw, ControlCharacters::dropped, [&](char32_t character) {
    if (character < 0x80) {
      line.push_back(static_cast<char>(character));
    } else if (const auto byte = codePageByteOf(character)) {
      line.push_back(static_cast<char>(*byte));
    }
    return line.size() < longest;
  });
  if (line.size() > longest) line.resize(longest);
  return line;
}

std::string firstScreenLineFrom(std::string_view raw, std::size_t longest) {
  // A line ends at CR LF, LF or CR alone, as in every text file the program reads.
  const std::size_t end = raw.find_first_of("\r\n");
  return screenTextFrom(raw.substr(0, end), longest);
}

std::string utf8TextFrom(std::string_view raw, std::size_t longest, ControlCharacters controls) {
  std::string text;
  std::size_t count = 0;
  if (longest == 0) return text;
  forEachShownCharacter(raw, controls, [&](char32_t character) {
    appendUtf8(text, character);
    return ++count < longest;
  });
  return text;
}

}  // namespace pyrelkin
