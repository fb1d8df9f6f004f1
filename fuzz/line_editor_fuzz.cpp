// Any sequence of keys reaches the line editor: the bytes are cut into keys as the keyboard
// delivers them (0 and the next byte make an extended key, a well-formed UTF-8 character is
// one key, any other byte is a key of its own). The line never outgrows 255 characters, is
// always UTF-8, never takes a control code, an extended key or a character that does not take
// one column, and every answer matches what happened to the line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/characters.hpp"
#include "console/entry/line_editor.hpp"
#include "console/utf8.hpp"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

// The length of the key that starts bytes.
std::size_t keyLength(std::string_view bytes) {
  if (bytes[0] == '\0') return bytes.size() > 1 ? 2 : 1;
  const auto decoded = pyrelkin::decodeUtf8(bytes);
  return decoded ? decoded->length : 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pyrelkin::KeyAnswer;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  pyrelkin::LineEditor editor;
  std::size_t at = 0;
  while (at < input.size()) {
    const std::string key(input.substr(at, keyLength(input.substr(at))));
    at += key.size();

    const std::u32string before = pyrelkin::charactersOf(editor.text());
    const KeyAnswer answer = editor.handleKey(key);
    const std::string text = editor.text();
    check(pyrelkin::isUtf8(text));
    const std::u32string after = pyrelkin::charactersOf(text);
    switch (answer) {
      case KeyAnswer::entered:
        check(key.front() != '\0' && after.size() == before.size() + 1 &&
              after.substr(0, before.size()) == before);
        // The key's own character (a lone byte beyond ASCII is its code page 437 letter).
        check(pyrelkin::charactersOf(key) == after.substr(before.size()));
        break;
      case KeyAnswer::erased:
        check(!before.empty() && after == before.substr(0, before.size() - 1));
        break;
      case KeyAnswer::accept:
        check(key == "\r" && after == before);
        break;
      case KeyAnswer::interrupt:
        check(key == "\x03" && after == before);
        break;
      case KeyAnswer::refused:
        check(after == before);
        break;
    }
    check(after.size() <= pyrelkin::LineEditor::kMaxLength);
    for (const char32_t c : after) check(c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0));
  }
  return 0;
}
