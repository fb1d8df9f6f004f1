#include "console/entry/prompted_entry.hpp"

#include <string>
#include <utility>

#include "console/entry/entry_readers.hpp"
#include "console/entry/line_editor.hpp"
#include "console/stop/program_error.hpp"

namespace pyrelkin {

std::string readEntryLine(Console& console, std::string_view prompt, std::string_view typed) {
  // The question mark and its blank belong to the prompt: the fit test is made for the three
  // together, so "? " is never split from a prompt that starts inside a row. From column 1 no
  // fit test applies: a 78-character prompt fills the row with its "? " in columns 79 and 80,
  // and the answer begins on the next row.
  std::string shown(prompt);
  shown += "? ";
  console.printText(shown);

  // Typed characters are echoed at the cursor in the current colours and wrap like any text.
  LineEditor editor(typed);
  const std::string shownTyped = editor.text();
  if (!typed.empty()) console.screen().write(shownTyped);
  for (;;) {
    const Key key = console.waitKey();
    switch (editor.handleKey(key)) {
      case KeyAnswer::entered:
        console.screen().write(key);
        break;
      case KeyAnswer::erased:
        console.screen().eraseBack();
        break;
      case KeyAnswer::refused:
        console.beep();
        break;
      case KeyAnswer::accept:
        // A text handed in and taken unchanged keeps the letters it shows as '?'.
        console.endLine();
        if (!typed.empty() && editor.text() == shownTyped) return std::string(typed);
        return editor.text();
      case KeyAnswer::interrupt:
        // The cursor stays right after the typed text, where "*Break*" goes.
        throw BreakRequested{};
    }
  }
}

namespace {

// The answer to a refused line: an empty row below it, the message, the prompt on the next row.
void redoFromStart(Console& console, bool overflow) {
  console.endLine();
  if (overflow) console.printLine("Overflow");
  console.printLine("Redo from start");
}

}  // namespace

float promptNumber(Console& console, std::string_view prompt, std::string_view typed) {
  for (;;) {
    const NumberReading reading = readNumber(readEntryLine(console, prompt, typed));
    typed = {};
    if (reading.status == NumberStatus::accepted) return reading.value;
    redoFromStart(console, reading.status == NumberStatus::overflow);
  }
}

std::string promptText(Console& console, std::string_view prompt, std::string_view typed) {
  for (;;) {
    auto item = readTextItem(readEntryLine(console, prompt, typed));
    typed = {};
    if (item) return *std::move(item);
    redoFromStart(console, false);
  }
}

void refuseValue(Console& console, std::string_view message) {
  console.beep();
  console.printLine();
  console.printLine(message);
}

float askAtLeastOne(Console& console, std::string_view prompt, std::string_view refusal) {
  return askNumberUntil(console, prompt, [&](float value) {
    if (value >= 1) return false;
    refuseValue(console, refusal);
    return true;
  });
}

bool askYesNo(Console& console, std::string_view prompt, bool emptyRowFirst,
              std::string_view typed) {
  for (;;) {
    if (emptyRowFirst) console.printLine();
    const std::string answer = upperCase(promptText(console, prompt, typed));
    typed = {};
    if (answer == "Y") return true;
    if (answer == "N") return false;
    console.beep();
  }
}

}  // namespace pyrelkin
