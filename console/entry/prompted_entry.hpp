#pragma once

#include <string>
#include <string_view>

#include "console/screen/console.hpp"

namespace pyrelkin {

// Writes the prompt and "? ", reads one line with the line editor, ends the line.
// Ctrl+C throws BreakRequested.
std::string readEntryLine(Console& console, std::string_view prompt);

// Asks until the line holds one number ("Redo from start" otherwise).
float promptNumber(Console& console, std::string_view prompt);

// Asks until the line holds one text item; the text is returned as typed.
std::string promptText(Console& console, std::string_view prompt);

// The answer to a refused value: a beep, an empty row and the message; the caller asks again.
void refuseValue(Console& console, std::string_view message);

// Asks until the number passes: refused(value) writes its own answer and returns true for a
// value that does not.
template <typename Refusal>
float askNumberUntil(Console& console, std::string_view prompt, Refusal refused) {
  for (;;) {
    const float value = promptNumber(console, prompt);
    if (!refused(value)) return value;
  }
}

// Asks until the number is 1 or more, refusing a smaller one with refusal.
float askAtLeastOne(Console& console, std::string_view prompt, std::string_view refusal);

// Asks until the upper-cased answer is Y (true) or N (false); other answers beep.
bool askYesNo(Console& console, std::string_view prompt, bool emptyRowFirst);

}  // namespace pyrelkin
