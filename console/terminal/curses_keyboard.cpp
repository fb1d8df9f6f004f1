#include "console/terminal/curses_keyboard.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cwchar>
#include <string>

#include "console/host/write_all.hpp"
#include "console/terminal/resize_watch.hpp"

// Last, and without its function-like macros (clear, move, refresh, timeout, ...), which would
// otherwise rewrite ordinary member calls.
#define NCURSES_NOMACROS
#include <curses.h>

namespace pyrelkin {
namespace {

constexpr unsigned char kEscapeByte = 27;
// How long the rest of an escape sequence cut off in the middle is waited for (a terminal
// sends a sequence in one write; only a very busy line splits it).
constexpr int kSequenceRestMs = 100;

NamedKey namedKeyOf(int code) {
  switch (code) {
    case KEY_UP:
      return NamedKey::up;
    case KEY_DOWN:
      return NamedKey::down;
    case KEY_LEFT:
      return NamedKey::left;
    case KEY_RIGHT:
      return NamedKey::right;
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return NamedKey::home;  // VT220 "Find" is ESC [ 1 ~, Home on a PC keyboard
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return NamedKey::end;  // VT220 "Select" is ESC [ 4 ~, End
    case KEY_PPAGE:
    case KEY_A3:
      return NamedKey::pageUp;
    case KEY_NPAGE:
    case KEY_C3:
      return NamedKey::pageDown;
    case KEY_IC:
      return NamedKey::insert;
    case KEY_DC:
      return NamedKey::deleteKey;
    case KEY_BACKSPACE:
      return NamedKey::backspace;
    case KEY_ENTER:
      return NamedKey::enter;
    case KEY_BTAB:
      return NamedKey::backTab;
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + (code - KEY_F(1)));
  }
  return NamedKey::other;
}

// The curses code that define_key gives a sequence of a named key.
int cursesCodeOf(NamedKey key) {
  switch (key) {
    case NamedKey::up:
      return KEY_UP;
    case NamedKey::down:
      return KEY_DOWN;
    case NamedKey::left:
      return KEY_LEFT;
    case NamedKey::right:
      return KEY_RIGHT;
    case NamedKey::home:
      return KEY_HOME;
    case NamedKey::end:
      return KEY_END;
    case NamedKey::pageUp:
      return KEY_PPAGE;
    case NamedKey::pageDown:
      return KEY_NPAGE;
    case NamedKey::insert:
      return KEY_IC;
    case NamedKey::deleteKey:
      return KEY_DC;
    case NamedKey::backspace:
      return KEY_BACKSPACE;
    case NamedKey::enter:
      return KEY_ENTER;
    case NamedKey::backTab:
      return KEY_BTAB;
    case NamedKey::other:
      return 0;
    default:
      return KEY_F(1) + (static_cast<int>(key) - static_cast<int>(NamedKey::f1));
  }
}

KeyboardEvent keyOrRefusal(const std::optional<Key>& key) {
  if (!key) return {KeyboardEvent::Kind::refused, {}};
  return {KeyboardEvent::Kind::key, *key};
}

int pollRetrying(pollfd* fds, nfds_t count, int timeoutMs) {
  int ready = 0;
  do {
    ready = ::poll(fds, count, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  return ready;
}

// After a read that gave no key although the terminal had input: whether the input has ended.
// A terminal at its end (hung up, closed) stays readable with nothing to read; one whose bytes
// were only taken up without making a key (a broken character) is no longer readable.
bool inputHasEnded(int fd) {
  pollfd input{fd, POLLIN, 0};
  if (pollRetrying(&input, 1, 0) <= 0) return false;
  int waiting = 0;
  return ::ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0;
}

}  // namespace

void CursesKeyboard::start(bool utf8) {
  utf8_ = utf8;
  for (const KeySequence& sequence : extraKeySequences()) {
    const std::string bytes(sequence.bytes);
    if (key_defined(bytes.c_str()) == 0) define_key(bytes.c_str(), cursesCodeOf(sequence.key));
  }
}

void CursesKeyboard::take(int input) {
  if (input >= KEY_MIN) {
    if (input != KEY_RESIZE && escape_.active()) {
      // A key that curses knows, right behind an Escape (Alt with an arrow): one key that the
      // PC keyboard has no code for.
      escape_.reset();
      ready_.push_back({KeyboardEvent::Kind::refused, {}});
      return;
    }
    if (characters_.pending()) {
      characters_.reset();
      ready_.push_back({KeyboardEvent::Kind::refused, {}});  // a character cut short by a key
    }
    if (input == KEY_RESIZE) {
      ready_.push_back({KeyboardEvent::Kind::resized, {}});
      return;
    }
    ready_.push_back(keyOrRefusal(decodeNamedKey(namedKeyOf(input))));
    return;
  }
  const auto byte = static_cast<unsigned char>(input);
  if (escape_.active()) {
    if (escape_.add(byte)) ready_.push_back({KeyboardEvent::Kind::refused, {}});
    escapeRestAwaited_ = false;
    return;
  }
  if (byte == kEscapeByte) {
    // The Escape key itself, or the start of a sequence: which, the bytes behind it tell.
    if (characters_.pending()) {
      characters_.reset();
      ready_.push_back({KeyboardEvent::Kind::refused, {}});
    }
    escape_.start();
    escapeRestAwaited_ = false;
    return;
  }
  if (utf8_) {
    const Utf8Assembly::Result result = characters_.add(byte);
    for (int i = 0; i < result.broken; ++i) ready_.push_back({KeyboardEvent::Kind::refused, {}});
    if (result.character) ready_.push_back(keyOrRefusal(decodeCharacter(*result.character)));
    return;
  }
  // A locale of one byte per character: the byte is the character of the locale.
  const wint_t wide = byte < 0x80 ? static_cast<wint_t>(byte) : std::btowc(byte);
  if (wide == WEOF) {
    ready_.push_back({KeyboardEvent::Kind::refused, {}});
  } else {
    ready_.push_back(keyOrRefusal(decodeCharacter(static_cast<char32_t>(wide))));
  }
}

// Never waiting inside curses, where a resize could not be seen: curses reads only what is
// there, what it holds already or bytes the terminal has reported; the waiting is done by poll,
// on the terminal and the resize watch at once. An escape sequence still gets curses' escape
// delay within the read.
KeyboardEvent CursesKeyboard::next(bool blocking) {
  // The terminal has reported input that curses has not read yet.
  bool inputReady = false;
  for (;;) {
    if (!ready_.empty()) {
      KeyboardEvent event = std::move(ready_.front());
      ready_.pop_front();
      return event;
    }
    if (resizes_.takeNotice()) return {KeyboardEvent::Kind::resized, {}};
    if (unreadBytes_ > 0) {
      // A byte is there for certain: curses reads it at once, without first asking whether
      // there is one (a system call less for every key of a paste).
      wtimeout(stdscr, -1);
      const int input = wgetch(stdscr);
      if (input == ERR) {
        unreadBytes_ = 0;
        continue;
      }
      // A named key came in several bytes, how many is not known: ask the terminal again.
      unreadBytes_ = input >= KEY_MIN ? 0 : unreadBytes_ - 1;
      take(input);
      continue;
    }
    int waiting = 0;
    if (::ioctl(inputFd_, FIONREAD, &waiting) == 0 && waiting > 0) {
      unreadBytes_ = waiting;
      inputReady = false;
      continue;
    }
    // Nothing in the terminal, but curses may hold bytes it has read ahead (after an Escape).
    wtimeout(stdscr, 0);
    errno = 0;
    const int input = wgetch(stdscr);
    if (input != ERR) {
      inputReady = false;
      take(input);
      continue;
    }
    if (escape_.active()) {
      // Nothing more behind the bytes taken so far. A lone Escape is the Escape key (curses
      // has already given the escape delay for more to come); a sequence cut off gets one
      // short wait for its rest, then counts as refused.
      if (escape_.onlyEscape()) {
        escape_.reset();
        ready_.push_back(keyOrRefusal(decodeCharacter(kEscapeByte)));
        continue;
      }
      if (!escapeRestAwaited_) {
        escapeRestAwaited_ = true;
        pollfd rest{inputFd_, POLLIN, 0};
        if (pollRetrying(&rest, 1, kSequenceRestMs) > 0) inputReady = true;
        continue;
      }
      escape_.reset();
      ready_.push_back({KeyboardEvent::Kind::refused, {}});
      continue;
    }
    if (inputReady) {
      // Reported readable, yet nothing to read: at its end the terminal stays readable.
      inputReady = false;
      if (inputHasEnded(inputFd_)) throw TerminalGone("the terminal went away");
      continue;
    }
    if (!blocking) {
      // No key waiting, unless the terminal has hung up: then there never will be one.
      pollfd input_fd{inputFd_, POLLIN, 0};
      if (pollRetrying(&input_fd, 1, 0) > 0 &&
          (input_fd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        throw TerminalGone("the terminal went away");
      }
      return {};
    }
    // Wait, without a time limit, for input or a resize.
    std::array<pollfd, 2> waits{pollfd{inputFd_, POLLIN, 0}, pollfd{resizes_.fd(), POLLIN, 0}};
    if (::poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw TerminalGone("the terminal cannot be waited for");
    }
    const short terminal = waits[0].revents;
    if (terminal & POLLIN) {
      inputReady = true;
    } else if (terminal & (POLLHUP | POLLERR | POLLNVAL)) {
      throw TerminalGone("the terminal went away");
    }
  }
}

void CursesKeyboard::discard() {
  flushinp();
  characters_.reset();
  escape_.reset();
  ready_.clear();
  unreadBytes_ = 0;
}

void CursesKeyboard::putBack(const std::vector<Key>& keys) {
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    ready_.push_front({KeyboardEvent::Kind::key, *key});
  }
}

void CursesKeyboard::forgetCharacter() {
  characters_.reset();
  escape_.reset();
  unreadBytes_ = 0;  // the child may have read them
}

void waitEnterOnShellTerminal(int inputFd) {
  termios shellModes{};
  if (::tcgetattr(inputFd, &shellModes) != 0) return;
  termios keyModes = shellModes;
  keyModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  keyModes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  keyModes.c_cc[VMIN] = 1;
  keyModes.c_cc[VTIME] = 0;
  ::tcsetattr(inputFd, TCSANOW, &keyModes);
  std::array<char, 64> bytes{};
  pollfd input{inputFd, POLLIN, 0};
  for (;;) {
    if (pollRetrying(&input, 1, -1) <= 0 || !(input.revents & POLLIN)) break;
    const ssize_t got = ::read(inputFd, bytes.data(), bytes.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the terminal has gone: nothing more to wait for
    // Enter, or keys typed ahead ending in Enter; an escape sequence is one other key.
    const char last = bytes[static_cast<std::size_t>(got - 1)];
    if (bytes[0] != '\x1b' && (last == '\r' || last == '\n')) break;
    // The rest of an escape sequence follows at once; it belongs to the same key.
    while (::poll(&input, 1, 30) > 0 && (input.revents & POLLIN) &&
           ::read(inputFd, bytes.data(), bytes.size()) > 0) {
    }
    writeAll(STDOUT_FILENO, "\a");
  }
  ::tcsetattr(inputFd, TCSANOW, &shellModes);
}

}  // namespace pyrelkin
