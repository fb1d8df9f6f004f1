#pragma once

#include <memory>
#include <stdexcept>

#include "console/screen/cell_screen.hpp"
#include "console/terminal/terminal.hpp"

namespace pyrelkin {

// The program cannot run on this terminal (not a terminal at all, or a terminal type that cannot
// show it). what() is the reason in one line, for standard error after the program's name.
class UnusableTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The real terminal, through ncursesw, on the main screen (not the alternate one): the display
// (curses_display.hpp) and the keyboard (curses_keyboard.hpp) over one curses screen, the resize
// watch, the hand-over to a child, and the terminal given back as it was found. While the
// terminal is too small for the screen, keys are refused with a beep. Only one can be open.
class CursesTerminal final : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Throws UnusableTerminal.
  static std::unique_ptr<CursesTerminal> open();
  // Gives the terminal back as it was found.
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void show(const CellScreen& screen) override;
  void bell() override;
  Key pollKey() override;
  Key waitKey() override;
  void discardKeys() override;
  void pause(std::chrono::milliseconds duration) override;
  void handOver() override;
  void takeBack() override;
  void waitEnterHandedOver() override;
  void putBackKeys(const std::vector<Key>& keys) override;
  std::vector<int> inputDescriptors() override;
  void endWithCursorAtTop() override;

 private:
  struct State;
  explicit CursesTerminal(std::unique_ptr<State> state);

  Key readKey(bool blocking);
  void adoptTerminalSize();

  std::unique_ptr<State> state_;
};

}  // namespace pyrelkin
