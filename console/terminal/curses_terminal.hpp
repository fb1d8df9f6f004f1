#pragma once

#include <memory>
#include <stdexcept>

#include "console/screen/cell_screen.hpp"
#include "console/terminal/terminal.hpp"

namespace pyrelkin {

// The program cannot run on this terminal (not a terminal at all, or a terminal type that cannot
// show it). what() is the one-line message for standard error.
class UnusableTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The real terminal, through ncursesw: the 80 x 25 cell screen centred in the terminal on the
// main screen (not the alternate one), the keyboard decoded into PC keys. Only one can be open.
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
  void waitKeyHandedOver() override;

 private:
  struct State;
  explicit CursesTerminal(std::unique_ptr<State> state);

  Key readKey(bool blocking);
  void repaint();
  void adoptTerminalSize();

  std::unique_ptr<State> state_;
};

}  // namespace pyrelkin
