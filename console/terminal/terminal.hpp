#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/screen/cell_screen.hpp"

namespace pyrelkin {

// A key as the program reads it: one character for an ordinary key (in UTF-8: one byte for
// ASCII, two to four for a letter beyond it), two bytes ("\0" and the scan code) for an
// extended key. The empty text means that no key is waiting.
using Key = std::string;

// The terminal went away (end of input, a read error): the program cannot go on.
class TerminalGone : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one door between the program and the host's screen and keyboard. The real terminal
// (curses) and the scripted terminal of the tests implement it.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Mirror the cell screen onto the display.
  virtual void show(const CellScreen& screen) = 0;
  // Sound the bell once.
  virtual void bell() = 0;
  // The next key, or the empty key at once when none is waiting.
  virtual Key pollKey() = 0;
  // The next key, blocking without using the processor until one comes. Throws TerminalGone.
  virtual Key waitKey() = 0;
  // Drop every key typed so far.
  virtual void discardKeys() = 0;
  // Put keys taken with pollKey back in front of those waiting, in their order: a look at the
  // keys typed ahead that acts on none of them.
  virtual void putBackKeys(const std::vector<Key>& keys) = 0;
  // Let time pass without reading keys; keys typed meanwhile stay in the buffer.
  virtual void pause(std::chrono::milliseconds duration) = 0;

  // The descriptors that become readable when a key (or a resize) comes in, for waits that
  // watch other things too; none where keys do not come from a descriptor.
  virtual std::vector<int> inputDescriptors() { return {}; }

  // Hand the terminal over to a child process, and take it back. While it is handed over,
  // waitEnterHandedOver reads keys straight from the terminal (the program's screen is not
  // shown) until Enter comes, ringing the bell at any other key: the pause after a command
  // that failed.
  virtual void handOver() = 0;
  virtual void takeBack() = 0;
  virtual void waitEnterHandedOver() = 0;

  // The program ends on the cleared screen now shown: when the terminal is given back, its
  // cursor stands at the top left, where the shell's prompt then starts, as after clearing the
  // terminal (not on the bottom row).
  virtual void endWithCursorAtTop() {}
};

}  // namespace pyrelkin
