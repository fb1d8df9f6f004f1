// Any sequence of keys reaches the line editor: the bytes are cut into keys as the keyboard
// delivers them (0 and the next byte make an extended key, any other byte is a key of its own).
// The line never outgrows 255 characters, never takes a control code or an extended key, and
// every answer matches what happened to the line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/entry/line_editor.hpp"

namespace {

bool printable(unsigned char byte) { return (byte >= 32 && byte <= 126) || byte >= 128; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pyrelkin::KeyAnswer;
  pyrelkin::LineEditor editor;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = data[at] == 0 && at + 1 < size ? 2 : 1;
    const std::string key(reinterpret_cast<const char*>(data + at), length);
    at += length;

    const std::string before = editor.text();
    const KeyAnswer answer = editor.handleKey(key);
    const std::string& after = editor.text();
    switch (answer) {
      case KeyAnswer::entered:
        if (key.size() != 1 || !printable(static_cast<unsigned char>(key[0])) ||
            after != before + key) {
          std::abort();
        }
        break;
      case KeyAnswer::erased:
        if (before.empty() || after != before.substr(0, before.size() - 1)) std::abort();
        break;
      case KeyAnswer::accept:
        if (key != "\r" || after != before) std::abort();
        break;
      case KeyAnswer::interrupt:
        if (key != "\x03" || after != before) std::abort();
        break;
      case KeyAnswer::refused:
        if (after != before) std::abort();
        break;
    }
    if (after.size() > pyrelkin::LineEditor::kMaxLength) std::abort();
    for (char c : after) {
      if (!printable(static_cast<unsigned char>(c))) std::abort();
    }
  }
  return 0;
}
