#pragma once

#include <string>
#include <string_view>

#include "console/screen/console.hpp"

namespace pyrelkin {

// Writes the prompt and "? ", reads one line with the line editor, ends the line.
// Ctrl+C throws BreakRequested. The line starts with typed, shown after the prompt as if it had
// just been typed (Enter takes it, Backspace edits it); taken unchanged, typed is returned as
// given, with any character the line shows as '?'.
std::string readEntryLine(Console& console, std::string_view prompt, std::string_view typed = {});

// Asks until the line holds one number ("Redo from start" otherwise). typed starts the first
// line only: a line asked again starts empty.
float promptNumber(Console& console, std::string_view prompt, std::string_view typed = {});

// Asks until the line holds one text item; the text is returned as typed. typed starts the
// first line only.
std::string promptText(Console& console, std::string_view prompt, std::string_view typed = {});

// The answer to a refused value: a beep, an empty row and the message; the caller asks again.
void refuseValue(Console& console, std::string_view message);

// Asks until the number passes: refused(value) writes its own answer and returns true for a
// value that does not. typed starts the first line only.
template <typename Refusal>
float askNumberUntil(Console& console, std::string_view prompt, Refusal refused,
                     std::string_view typed = {}) {
  for (;;) {
    const float value = promptNumber(console, prompt, typed);
    typed = {};
    if (!refused(value)) return value;
  }
}

// Asks until the number is 1 or more, refusing a smaller one with refusal.
float askAtLeastOne(Console& console, std::string_view prompt, std::string_view refusal);

// Asks until the upper-cased answer is Y (true) or N (false); other answers beep. typed starts
// the first line only.
bool askYesNo(Console& console, std::string_view prompt, bool emptyRowFirst,
              std::string_view typed = {});

}  // namespace pyrelkin
