#pragma once

#include <optional>
#include <span>
#include <string_view>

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

// The PC key for a character typed on the terminal (a Unicode value), or nothing when the key is
// refused (the terminal beeps).
//   - Control characters are the PC's control keys: Ctrl+letter 1 to 26 (Ctrl+C is 3, Tab 9,
//     Enter 13), Escape 27, 28 to 31 as they come; DEL (127) is Backspace, 8, as on the PC.
//   - Line feed (10, Ctrl+J) is Enter, 13: an Enter typed before the program has set the
//     terminal up arrives as a line feed (the terminal still turns return into line feed then),
//     and Ctrl+J has no other use.
//   - NUL (Ctrl+Space, Ctrl+@) becomes what the PC gives for it: the extended key "\0" + 3.
//     So a key of one character never holds code 0, and code 0 always starts an extended key.
//   - Every other character that takes one column (takesOneColumn) is the key of that
//     character, in UTF-8; one that takes two columns or none (a wide character, a combining
//     mark, a zero-width one) and a C1 control are refused.
std::optional<Key> decodeCharacter(char32_t character);

// The PC key for a named key: extended keys as "\0" + scan code, Backspace 8, the keypad's
// Enter 13; nothing for a key the PC has no code for.
std::optional<Key> decodeNamedKey(NamedKey key);

// A byte sequence that terminals send for a key and that their terminal description may not
// name: the normal (CSI) and application (SS3) cursor forms, the VT220 and rxvt Home/End forms,
// the Linux console's function keys, the keypad's Enter, Shift+Tab.
struct KeySequence {
  std::string_view bytes;
  NamedKey key;
};
std::span<const KeySequence> extraKeySequences();

// The terminal's bytes put together into characters (UTF-8), one byte at a time, so that the
// bytes of one character may come apart and a broken character costs only its own bytes.
class Utf8Assembly {
 public:
  // What one byte made: how many broken characters it ended (0 to 2: the character it cut short
  // and the byte itself when that cannot begin one), and the character it completed, if any.
  struct Result {
    int broken = 0;
    std::optional<char32_t> character;
  };

  // A byte that cannot go on the character begun ends it as broken and is then taken afresh.
  // Also broken: a stray continuation byte, a byte that never begins a character (F5 to FF),
  // and, once its bytes are in, a character written in too many bytes (C0 80 for NUL), a
  // surrogate, or a value above U+10FFFF.
  Result add(unsigned char byte);

  // Whether the bytes of a character have begun to come.
  bool pending() const { return remaining_ > 0; }
  // Drops a character begun (cut short by a named key, or by input thrown away).
  void reset() { remaining_ = 0; }

 private:
  char32_t value_ = 0;
  char32_t smallest_ = 0;  // below this the character was written in too many bytes
  int remaining_ = 0;      // continuation bytes still to come
};

// What follows an Escape byte when other bytes follow it at once: a control sequence (CSI),
// a single-shift form (SS3), a string (OSC, DCS, APC, PM, SOS, ended by BEL or ESC \), an
// Escape with intermediates, or Alt with a key. Terminals send these for keys and reports that
// the PC keyboard has no code for and that curses does not know; each is taken whole and
// refused as one key, so that no byte of it acts as a key of its own (the last byte of
// ESC [ 9 ; 9 H would otherwise be the menu's H).
class EscapeSequence {
 public:
  // The Escape byte has come.
  void start() {
    state_ = State::escape;
    length_ = 0;
  }
  bool active() const { return state_ != State::idle; }
  // Only the Escape byte so far.
  bool onlyEscape() const { return state_ == State::escape; }
  // Takes the next byte of the sequence; true when the sequence is complete (and no longer
  // active). A sequence that grows beyond any a terminal sends, or that CAN or SUB cuts off,
  // is complete too.
  bool add(unsigned char byte);
  void reset() { state_ = State::idle; }

 private:
  enum class State {
    idle,
    escape,
    controlSequence,
    singleShift,
    string,
    stringEscape,
    intermediate,
    character
  };
  bool complete() {
    state_ = State::idle;
    return true;
  }

  State state_ = State::idle;
  int length_ = 0;
  int continuationBytes_ = 0;  // of Alt with a UTF-8 character
};

}  // namespace pyrelkin
