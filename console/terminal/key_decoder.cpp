/*
 * Turns terminal input into the PC keys the program reads: a plain key is its character in UTF-8,
 * an extended key is a zero byte followed by a scan code, and an empty optional is input that has
 * no PC key. CursesKeyboard passes curses' key codes to decodeNamedKey and, in UTF-8 mode, single
 * bytes to Utf8Assembly, whose finished characters go on to decodeCharacter. Behind an Escape
 * byte, EscapeSequence takes the bytes instead until it reports the end. Both assemblers keep
 * their progress between calls, so bytes must reach them one at a time and in order.
 */
#include "console/terminal/key_decoder.hpp"

#include "console/characters.hpp"
#include "console/utf8.hpp"

namespace pyrelkin {
namespace {

constexpr char32_t kNul = 0;
constexpr char32_t kLineFeed = 10;
constexpr char32_t kDel = 127;

// One key may stand here under several sequences, since terminals differ in what they send.
// CursesKeyboard::start defines a sequence only where key_defined returns 0, so bindings curses
// already has win.
constexpr KeySequence kExtraSequences[] = {
    {"\033[A", NamedKey::up},      {"\033[B", NamedKey::down},
    {"\033[C", NamedKey::right},   {"\033[D", NamedKey::left},
    {"\033OA", NamedKey::up},      {"\033OB", NamedKey::down},
    {"\033OC", NamedKey::right},   {"\033OD", NamedKey::left},
    {"\033[H", NamedKey::home},    {"\033[F", NamedKey::end},
    {"\033OH", NamedKey::home},    {"\033OF", NamedKey::end},
    {"\033[1~", NamedKey::home},   {"\033[4~", NamedKey::end},
    {"\033[7~", NamedKey::home},   {"\033[8~", NamedKey::end},
    {"\033[2~", NamedKey::insert}, {"\033[3~", NamedKey::deleteKey},
    {"\033[5~", NamedKey::pageUp}, {"\033[6~", NamedKey::pageDown},
    {"\033OP", NamedKey::f1},      {"\033OQ", NamedKey::f2},
    {"\033OR", NamedKey::f3},      {"\033OS", NamedKey::f4},
    {"\033[11~", NamedKey::f1},    {"\033[12~", NamedKey::f2},
    {"\033[13~", NamedKey::f3},    {"\033[14~", NamedKey::f4},
    {"\033[15~", NamedKey::f5},    {"\033[17~", NamedKey::f6},
    {"\033[18~", NamedKey::f7},    {"\033[19~", NamedKey::f8},
    {"\033[20~", NamedKey::f9},    {"\033[21~", NamedKey::f10},
    {"\033[[A", NamedKey::f1},     {"\033[[B", NamedKey::f2},
    {"\033[[C", NamedKey::f3},     {"\033[[D", NamedKey::f4},
    {"\033[[E", NamedKey::f5},     {"\033OM", NamedKey::enter},
    {"\033[Z", NamedKey::backTab},
};

// The braces matter: they list two characters, where parentheses would mean zero copies of the
// second.
Key extended(unsigned char scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }

}  // namespace

std::optional<Key> decodeCharacter(char32_t character) {
  // A lone zero byte would look like the start of an extended key, so this character gets a scan
  // code. It must be tested before the general control-character case, as must line feed.
  if (character == kNul) return extended(scan::kNul);
  if (character == kLineFeed) return Key(1, '\r');
  if (character == kDel) return Key(1, '\b');
  if (character < 0x20) return Key(1, static_cast<char>(character));
  if (!takesOneColumn(character)) return std::nullopt;
  Key key;
  appendUtf8(key, character);
  return key;
}

// An empty result makes CursesKeyboard refuse the key with a beep.
std::optional<Key> decodeNamedKey(NamedKey key) {
  switch (key) {
    case NamedKey::up:
      return extended(scan::kUp);
    case NamedKey::down:
      return extended(scan::kDown);
    case NamedKey::left:
      return extended(scan::kLeft);
    case NamedKey::right:
      return extended(scan::kRight);
    case NamedKey::home:
      return extended(scan::kHome);
    case NamedKey::end:
      return extended(scan::kEnd);
    case NamedKey::pageUp:
      return extended(scan::kPageUp);
    case NamedKey::pageDown:
      return extended(scan::kPageDown);
    case NamedKey::insert:
      return extended(scan::kInsert);
    case NamedKey::deleteKey:
      return extended(scan::kDelete);
    case NamedKey::backTab:
      return extended(scan::kBackTab);
    case NamedKey::backspace:
      return Key(1, '\b');
    case NamedKey::enter:
      return Key(1, '\r');
    case NamedKey::f1:
    case NamedKey::f2:
    case NamedKey::f3:
    case NamedKey::f4:
    case NamedKey::f5:
    case NamedKey::f6:
    case NamedKey::f7:
    case NamedKey::f8:
    case NamedKey::f9:
    case NamedKey::f10:
      // Needs f1 to f10 to be consecutive in NamedKey, and their scan codes too: f4 gives kF1 + 3.
      return extended(static_cast<unsigned char>(
          scan::kF1 + (static_cast<int>(key) - static_cast<int>(NamedKey::f1))));
    case NamedKey::other:
      break;
  }
  return std::nullopt;
}

// The span views a static array, so it stays valid for the whole run.
std::span<const KeySequence> extraKeySequences() { return kExtraSequences; }

// A result with neither a character nor a broken count means more bytes are due. Example: E2 82 AC
// starts with value 2 and two bytes remaining, becomes 0x82, then 0x20AC, the euro sign.
Utf8Assembly::Result Utf8Assembly::add(unsigned char byte) {
  Result result;
  const bool continuation = (byte & 0xC0) == 0x80;
  if (remaining_ > 0) {
    if (continuation) {
      value_ = (value_ << 6) | (byte & 0x3F);
      if (--remaining_ > 0) return result;
      // Checked only once the last byte is in, so an overlong form (C0 80 gives 0, below 0x80), a
      // surrogate or a value past Unicode's end counts as one broken character.
      if (value_ < smallest_ || (value_ >= 0xD800 && value_ <= 0xDFFF) || value_ > 0x10FFFF) {
        result.broken = 1;
      } else {
        result.character = value_;
      }
      return result;
    }
    // Cut short: the character begun is broken, and this byte starts afresh.
    remaining_ = 0;
    result.broken = 1;
  }
  if (byte < 0x80) {
    result.character = byte;
  } else if (byte >= 0xC0 && byte <= 0xDF) {
    value_ = byte & 0x1F;
    smallest_ = 0x80;
    remaining_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    value_ = byte & 0x0F;
    smallest_ = 0x800;
    remaining_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    value_ = byte & 0x07;
    smallest_ = 0x10000;
    remaining_ = 3;
  } else {
    // Added to, not set: E2 followed by F5 breaks two characters in one call.
    ++result.broken;  // a stray continuation byte, or one that begins nothing (F5 to FF)
  }
  return result;
}

// Returns true when this byte ends the sequence. The caller then queues a single refusal, so the
// tail of an unknown sequence is not taken for typed characters.
bool EscapeSequence::add(unsigned char byte) {
  constexpr int kLongestSequence = 4096;
  constexpr unsigned char kBell = 0x07;
  constexpr unsigned char kCancel = 0x18;
  constexpr unsigned char kSubstitute = 0x1A;
  constexpr unsigned char kEscape = 0x1B;
  if (state_ == State::idle) return true;
  // Tested before the state, so these end even a string; the length limit keeps an unterminated
  // one from swallowing keys without end.
  if (++length_ > kLongestSequence || byte == kCancel || byte == kSubstitute) return complete();
  const bool intermediate = byte >= 0x20 && byte <= 0x2F;
  switch (state_) {
    case State::escape:
      switch (byte) {
        case '[':
          state_ = State::controlSequence;
          return false;
        case 'O':
          state_ = State::singleShift;
          return false;
        case ']':
        case 'P':
        case 'X':
        case '^':
        case '_':
          state_ = State::string;
          return false;
        default:
          break;
      }
      if (intermediate) {
        state_ = State::intermediate;
        return false;
      }
      if (byte >= 0xC0 && byte <= 0xF4) {
        // Alt with a character of several bytes: its continuation bytes belong to it.
        continuationBytes_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        state_ = State::character;
        return false;
      }
      return complete();  // Alt with a key, Escape twice
    case State::controlSequence:
      // Parameter and intermediate bytes go on; a final byte (or anything else) ends it.
      if (byte >= 0x20 && byte <= 0x3F) return false;
      return complete();
    // One byte behind ESC O ends it, whatever it is.
    case State::singleShift:
      return complete();
    case State::string:
      if (byte == kBell) return complete();
      // May be the first half of the terminator ESC \, so the next byte decides.
      if (byte == kEscape) state_ = State::stringEscape;
      return false;
    case State::stringEscape:
      if (byte == '\\') return complete();
      state_ = byte == kEscape ? State::stringEscape : State::string;
      return false;
    case State::intermediate:
      if (intermediate) return false;
      return complete();
    case State::character:
      // ESC C3 A9 ends at A9, when the count reaches 0. A byte that is no continuation also ends
      // the sequence and is used up with it.
      if ((byte & 0xC0) == 0x80 && --continuationBytes_ > 0) return false;
      return complete();
    case State::idle:
      break;
  }
  return complete();
}

}  // namespace pyrelkin
