#include "console/outside_text.hpp"

#include "console/characters.hpp"
#include "console/terminal/code_page.hpp"
#include "console/utf8.hpp"

namespace pyrelkin {
namespace {

// C0, DEL and C1: the characters a terminal may take as (the start of) a command; and the
// embeddings, overrides and isolates that reverse the direction of the text around them.
bool isControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F) ||
         (character >= 0x202A && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069);
}

// Whether every byte is printable ASCII: such a text (an id, a name of plain letters, the
// common case of a long buyer list) passes the filter as it stands.
bool printableAscii(std::string_view raw) {
  for (const char c : raw) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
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
      const DecodedCharacter decoded = *decodeUtf8(raw);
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
  std::size_t count = 0;
  if (longest == 0) return line;
  forEachShownCharacter(raw, ControlCharacters::dropped, [&](char32_t character) {
    appendUtf8(line, takesOneColumn(character) ? character : U'?');
    return ++count < longest;
  });
  return line;
}

std::string firstScreenLineFrom(std::string_view raw, std::size_t longest) {
  // A line ends at CR LF, LF or CR alone, as in every text file the program reads.
  const std::size_t end = raw.find_first_of("\r\n");
  return screenTextFrom(raw.substr(0, end), longest);
}

std::string utf8TextFrom(std::string_view raw, std::size_t longest, ControlCharacters controls) {
  if (printableAscii(raw)) return std::string(raw.substr(0, longest));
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
