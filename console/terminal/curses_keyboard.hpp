#pragma once

#include <deque>
#include <vector>

#include "console/terminal/key_decoder.hpp"
#include "console/terminal/terminal.hpp"

namespace pyrelkin {

class ResizeWatch;

// What the keyboard has for the program.
struct KeyboardEvent {
  enum class Kind {
    none,     // no key waiting (only when not waiting)
    key,      // a PC key
    refused,  // a key the PC keyboard cannot type, or a broken character: a beep
    resized,  // the terminal has a new size
  };
  Kind kind = Kind::none;
  Key key;
};

// The terminal's input through curses, turned into PC keys: curses' function-key codes by
// name, other bytes put together into characters and decoded. Waits without a time limit and
// without using the processor, for a key or a resize; the end of the terminal ends the wait
// with TerminalGone.
class CursesKeyboard {
 public:
  CursesKeyboard(int inputFd, const ResizeWatch& resizes) : inputFd_(inputFd), resizes_(resizes) {}

  // Curses has started: teaches it the sequences its description may lack.
  void start(bool utf8);

  // The next event; when blocking, never none.
  KeyboardEvent next(bool blocking);
  // Drops every key typed so far and any character begun.
  void discard();
  // Puts keys already taken back in front of those waiting, in their order.
  void putBack(const std::vector<Key>& keys);
  // Forgets a character begun (the terminal was handed over in between).
  void forgetCharacter();

 private:
  void take(int input);

  int inputFd_;
  const ResizeWatch& resizes_;
  bool utf8_ = true;
  Utf8Assembly characters_;
  // An escape sequence being taken whole, and whether the wait for its rest has been spent.
  EscapeSequence escape_;
  bool escapeRestAwaited_ = false;
  std::deque<KeyboardEvent> ready_;
  // Bytes the terminal has reported and curses has not read yet, at the least: each plain key
  // read takes one, a named key an unknown number (then 0).
  int unreadBytes_ = 0;
};

// Waits for Enter on a terminal that curses has handed over (shell modes), reading straight
// from it in raw mode, ringing the bell at every other key, and puts the shell modes back.
void waitEnterOnShellTerminal(int inputFd);

}  // namespace pyrelkin
