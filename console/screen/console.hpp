#pragma once

#include <string>
#include <string_view>

#include "console/screen/cell_screen.hpp"
#include "console/terminal/terminal.hpp"
#include "console/text.hpp"

namespace pyrelkin {

inline constexpr int kNormalBackground = 1;
inline constexpr int kHeadingBackground = 12;

// The lines that tell which key goes on, as the screens word them: after a refused run and
// after a shell command that failed; after the title screen, a limits view and a refused price.
inline constexpr std::string_view kPressReturnToContinue = "   PRESS RETURN OR ENTER TO CONTINUE";
inline constexpr std::string_view kPressEnterToContinue =
    "   Press the enter or return key to continue.";

// Code page 437 box-drawing characters. The screens write them as a frame's line from its
// corner on, or one at a time: neither is UTF-8 (a corner byte followed by a line byte, or a
// lone box byte, is no UTF-8 character), so the screen reads such a text as code page 437 (see
// charactersOf). Letters beside them go in a write of their own.
namespace box {
inline constexpr char kTopLeft = static_cast<char>(218);
inline constexpr char kHorizontal = static_cast<char>(196);
inline constexpr char kTopRight = static_cast<char>(191);
inline constexpr char kVertical = static_cast<char>(179);
inline constexpr char kBottomLeft = static_cast<char>(192);
inline constexpr char kBottomRight = static_cast<char>(217);
inline constexpr char kDoubleTopLeft = static_cast<char>(201);
inline constexpr char kDoubleHorizontal = static_cast<char>(205);
inline constexpr char kDoubleTopRight = static_cast<char>(187);
inline constexpr char kDoubleVertical = static_cast<char>(186);
inline constexpr char kDoubleBottomLeft = static_cast<char>(200);
inline constexpr char kDoubleBottomRight = static_cast<char>(188);
}  // namespace box

// Which value readChoiceKey takes from a key.
enum class ChoiceForm {
  letter,  // the character code of the upper-cased first character
  number,  // the digit of a digit key, 0 for every other key
};

// The program's console: the cell screen with its colour settings and the key-wait idioms,
// over a Terminal that shows the screen and supplies the keys.
class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  CellScreen& screen() { return screen_; }
  const CellScreen& screen() const { return screen_; }
  Terminal& terminal() { return terminal_; }

  // Foreground 15, the given background, border 9: 1 gives the normal colours, 12 the heading
  // colours.
  void setScreenColours(int background);
  // Grey on black with a black border.
  void setPlainColours();
  void clearScreen();
  // The key-label line (row 25) is never shown; the call documents the start-up step.
  void hideKeyLabels() {}

  void printText(std::string_view text);
  void printLine(std::string_view text = {});
  void endLine();
  // Writes text character by character without the fit test (the text of a picture).
  void write(std::string_view text);
  // A number in the plain form with its trailing blank, fit test included.
  void printNumber(float value);
  // The text of formatPicture, written without the fit test.
  void printPicture(std::string_view picture, float value);
  // The same, then the line end.
  void printPictureLine(std::string_view picture, float value);
  void tabTo(int n);
  void spaces(int n);
  void beep();

  Key pollKey();
  // Mirrors the screen, then blocks until a key comes.
  Key waitKey();
  // Mirrors the screen onto the display.
  void refresh();

  void waitForEnter();
  void waitForAnyKey();
  void waitForSpace();
  // Waits for a key whose value lies in first..last; a wrong key beeps and writes an empty row
  // and the message, and, when repeatedQuestion is given, an empty row and that question again.
  // Returns the value: the upper-cased character code or the digit.
  int readChoiceKey(ChoiceForm form, int first, int last, std::string_view message,
                    std::string_view repeatedQuestion = {});

 private:
  Terminal& terminal_;
  CellScreen screen_;
};

}  // namespace pyrelkin
