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

// Asks until the upper-cased answer is "Y" or "N"; other answers beep.
std::string askYesNo(Console& console, std::string_view prompt, bool emptyRowFirst);

}  // namespace pyrelkin
