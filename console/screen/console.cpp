/*
 * Passes text to the in-memory screen and shows it on the terminal only at refresh. waitKey and
 * beep refresh first, so a question is visible before its answer is awaited; pollKey does not. The
 * waiting methods are loops or single tests built on those two.
 */
#include "console/screen/console.hpp"

#include <cmath>

#include "console/entry/picture_format.hpp"

namespace pyrelkin {

void Console::setScreenColours(int background) { screen_.setColours(15, background, 9); }

void Console::setPlainColours() { screen_.setColours(7, 0, 0); }

void Console::clearScreen() { screen_.clear(); }

void Console::printText(std::string_view text) { screen_.printText(text); }

void Console::printLine(std::string_view text) { screen_.printLine(text); }

void Console::endLine() { screen_.endLine(); }

void Console::write(std::string_view text) { screen_.write(text); }

// The blank is part of the fit test: five characters and their blank start a new row from column
// 76, though the five alone would fit.
void Console::printNumber(float value) { screen_.printText(formatPlainNumber(value) + " "); }

// Written without the fit test, so a long picture runs on across the row end.
void Console::printPicture(std::string_view picture, float value) {
  screen_.write(formatPicture(picture, value));
}

void Console::printPictureLine(std::string_view picture, float value) {
  printPicture(picture, value);
  endLine();
}

void Console::tabTo(int n) { screen_.tabTo(n); }

void Console::spaces(int n) { screen_.spaces(n); }

void Console::beep() {
  refresh();
  terminal_.bell();
}

Key Console::pollKey() { return terminal_.pollKey(); }

Key Console::waitKey() {
  refresh();
  return terminal_.waitKey();
}

void Console::refresh() {
  terminal_.show(screen_);
  // Shown: the next show hands over only what changes from here on.
  screen_.forgetDamage();
}

void Console::waitForEnter() {
  while (waitKey().front() != '\r') beep();
}

// One key of whatever kind ends the wait; Enter is merely the one that does not beep.
void Console::waitForAnyKey() {
  if (waitKey() != "\r") beep();
}

void Console::waitForSpace() {
  while (waitKey().front() != ' ') beep();
}

int Console::readChoiceKey(ChoiceForm form, int first, int last, std::string_view message,
                           std::string_view repeatedQuestion) {
  for (;;) {
    const Key key = waitKey();
    int value = 0;
    // Letters give their upper-case code, so 'b' is 66 and first and last are codes too; digits
    // give 0 to 9. A key that is no choice leaves 0, which is turned away as long as first is
    // above 0.
    if (form == ChoiceForm::letter) {
      // A letter beyond ASCII (a key of several bytes) is no choice, like an extended key.
      value = key.size() == 1 ? static_cast<unsigned char>(upperCase(key.front())) : 0;
    } else if (key.size() == 1 && key.front() >= '0' && key.front() <= '9') {
      value = key.front() - '0';
    }
    if (value >= first && value <= last) return value;
    beep();
    printLine();
    printLine(message);
    if (!repeatedQuestion.empty()) {
      printLine();
      printLine(repeatedQuestion);
    }
  }
}

}  // namespace pyrelkin
