#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pyrelkin {

// What the line editor makes of one key.
enum class KeyAnswer {
  entered,    // the key's character was added at the end of the line
  erased,     // Backspace took the last character away
  refused,    // nothing changed; the key is answered with a beep
  accept,     // Enter: the line is complete
  interrupt,  // Ctrl+C: the program is to stop
};

// The entry line as typed so far. Keys are the console's keys: one character (in UTF-8) for an
// ordinary key, "\0" and the scan code for an extended key. Every character that takes one
// column (takesOneColumn) enters the line; one that takes two or none is refused like a wrong
// key, so the line's length is the columns it takes on the screen.
//
// The insertion point is always the end of the line: the console writes typewriter-fashion and
// cannot show a cursor inside text it has written, so the cursor keys, Home, End, Insert and
// Delete are refused like every other extended key, and so are the control keys (Escape, Tab,
// Delete 127 and the rest), which keeps control codes out of the line and off the screen.
class LineEditor {
 public:
  // In characters.
  static constexpr std::size_t kMaxLength = 255;

  LineEditor() = default;
  // A line that starts with a text, as if it had been typed key by key; a character that does
  // not take one column shows as '?', as in any text read from a file.
  explicit LineEditor(std::string_view typed);

  KeyAnswer handleKey(std::string_view key);
  // The line in UTF-8.
  std::string text() const;

 private:
  std::u32string text_;
};

}  // namespace pyrelkin
