#pragma once

#include <optional>

#include "console/terminal/terminal.hpp"

namespace pyrelkin {

// The keys that the terminal reports by name rather than as a character (curses' function-key
// codes, translated by the terminal code so that decoding stays free of curses).
enum class NamedKey {
  up,
  down,
  left,
  right,
  home,
  end,
  pageUp,
  pageDown,
  insert,
  deleteKey,
  backspace,
  enter,    // the keypad's Enter
  backTab,  // Shift+Tab
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  other,  // any key the PC keyboard has no code for (F11, shifted arrows, ...)
};

// Scan codes of the PC's extended keys.
namespace scan {
inline constexpr unsigned char kNul = 3;  // Ctrl+2 / Ctrl+Space: the NUL character
inline constexpr unsigned char kBackTab = 15;
inline constexpr unsigned char kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr unsigned char kHome = 71;
inline constexpr unsigned char kUp = 72;
inline constexpr unsigned char kPageUp = 73;
inline constexpr unsigned char kLeft = 75;
inline constexpr unsigned char kRight = 77;
inline constexpr unsigned char kEnd = 79;
inline constexpr unsigned char kDown = 80;
inline constexpr unsigned char kPageDown = 81;
inline constexpr unsigned char kInsert = 82;
inline constexpr unsigned char kDelete = 83;
}  // namespace scan

// The PC key for a character typed on the terminal (a Unicode value as the wide-character read
// delivers it), or nothing when the key is refused (no code page 437 byte: the terminal beeps).
//   - Control characters are the PC's control keys: Ctrl+letter 1 to 26 (Ctrl+C is 3, Tab 9,
//     Enter 13), Escape 27, 28 to 31 as they come; DEL (127) is Backspace, 8, as on the PC.
//   - NUL (Ctrl+Space, Ctrl+@) becomes what the PC gives for it: the extended key "\0" + 3.
//     So a key of one character never holds code 0, and code 0 always starts an extended key.
//   - Everything else goes through code page 437.
std::optional<Key> decodeCharacter(char32_t character);

// The PC key for a named key: extended keys as "\0" + scan code, Backspace 8, the keypad's
// Enter 13; nothing for a key the PC has no code for.
std::optional<Key> decodeNamedKey(NamedKey key);

}  // namespace pyrelkin
