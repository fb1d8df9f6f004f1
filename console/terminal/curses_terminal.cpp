#include "console/terminal/curses_terminal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "console/host/write_all.hpp"
#include "console/outside_text.hpp"
#include "console/terminal/curses_display.hpp"
#include "console/terminal/curses_keyboard.hpp"
#include "console/terminal/resize_watch.hpp"
#include "console/terminal/terminal_locale.hpp"
#include "console/terminal/terminal_restore.hpp"
#include "console/terminal/terminfo_access.hpp"

// Last, and without its function-like macros (clear, move, refresh, timeout, ...), which would
// otherwise rewrite ordinary member calls.
#define NCURSES_NOMACROS
#include <curses.h>

namespace pyrelkin {
namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;
constexpr int kEscapeDelayMs = 100;

// Only one terminal can be open: curses and the signal handlers are process-wide.
bool terminalOpen = false;

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// The terminal's sequence that puts the cursor at row and column (from 0); empty if none.
std::string cursorMove(int row, int column) {
  const std::string cup = capability("cup");
  if (cup.empty()) return {};
  const char* move = tiparm(cup.c_str(), row, column);
  return move ? std::string(move) : std::string{};
}

// Ends curses once right after newterm and resumes it at once, before colours are started; as
// checked against ncurses 6.4 (Debian 12):
// - newterm has already queued the switch to the alternate screen. It goes out at this end, the
//   switch back right after it, and never again (the description's switch is emptied), so that
//   the program's last screen stays in view when it ends.
// - Until it is first resumed, curses writes its output out at every cursor move; afterwards the
//   first screen goes out in one write instead of one a line.
// - Resumed before start_color, curses does not reset the terminal's palette.
// The first screen shown then draws everything anew on the main screen.
void endAndResumeOnceAtStart() {
  const std::string leaveAlternate = terminfo::keepMainScreen();
  endwin();
  if (!leaveAlternate.empty()) writeAll(kOutputFd, leaveAlternate);
  wrefresh(stdscr);
}

// Why a terminal description could not be read: for want of descriptors, which is no fault of
// the terminal type, the system's reason (curses keeps no errno to ask); else the type's.
// How many characters of an unusable TERM the message shows.
constexpr std::size_t kShownTypeLength = 256;

std::string unusableTypeMessage(const char* type) {
  const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int error = errno;
  if (spare >= 0) ::close(spare);
  if (spare < 0 && (error == EMFILE || error == ENFILE)) {
    return std::string("the terminal cannot be set up: ") + std::strerror(error);
  }
  // TERM is outside text: it passes the filter before it reaches the terminal.
  return "the terminal type '" + utf8TextFrom(type, kShownTypeLength, ControlCharacters::marked) +
         "' cannot be used; a screen terminal of at least 80 x 24 is needed";
}

}  // namespace

struct CursesTerminal::State {
  ResizeWatch resizeWatch;
  SCREEN* screen = nullptr;
  CursesDisplay display;
  CursesKeyboard keyboard{kInputFd, resizeWatch};
  bool handedOver = false;
  bool ended = false;
  bool cursorAtTopAtEnd = false;

  // What the signal handlers write: attributes off, cursor shown, keypad off, cursor to the
  // bottom row, where the shell goes on.
  void updateResetSequence() const {
    terminal_restore::setResetSequence(capability("sgr0") + capability("cnorm") +
                                       capability("rmkx") + cursorMove(LINES - 1, 0));
  }
};

std::unique_ptr<CursesTerminal> CursesTerminal::open() {
  if (terminalOpen) throw std::logic_error("the terminal is already open");
  if (!::isatty(kInputFd) || !::isatty(kOutputFd)) {
    throw UnusableTerminal("standard input and output must be a terminal");
  }
  const bool utf8 = adoptTerminalLocale();
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw UnusableTerminal(
        "the terminal type is not set (TERM); a screen terminal of at least 80 x 24 is "
        "needed");
  }
  // Asked before curses starts, so that nothing reaches a terminal that cannot show the program.
  if (!terminfo::typeIsUsable(type)) throw UnusableTerminal(unusableTypeMessage(type));

  // Before curses starts, so that curses leaves SIGINT and SIGTERM to these handlers (SIGPIPE
  // is set aside there too).
  terminal_restore::install(kInputFd, kOutputFd);

  auto state = std::make_unique<State>();
  // Before curses starts too, so that resizes come to the program and not to curses.
  if (!state->resizeWatch.install()) {
    const int error = errno;
    terminal_restore::uninstall();
    throw UnusableTerminal(std::string("the terminal cannot be watched for resizing: ") +
                           std::strerror(error));
  }
  // The terminal's own size, even when LINES or COLUMNS are set in the environment.
  use_tioctl(TRUE);
  state->screen = newterm(nullptr, stdout, stdin);
  if (state->screen == nullptr) {
    terminal_restore::uninstall();
    throw UnusableTerminal(unusableTypeMessage(type));
  }
  endAndResumeOnceAtStart();

  start_color();
  // Every cell is drawn with an explicit colour pair. Telling curses that the terminal's default
  // colours may be used also keeps endwin from clearing the bottom row in those defaults, so the
  // screen the program leaves at its end keeps its colours (grey on black after choice H).
  use_default_colors();
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  state->keyboard.start(utf8);
  state->display.start(utf8);
  state->display.forgetTerminalContent();
  state->updateResetSequence();
  terminalOpen = true;
  return std::unique_ptr<CursesTerminal>(new CursesTerminal(std::move(state)));
}

CursesTerminal::CursesTerminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

CursesTerminal::~CursesTerminal() {
  if (!state_->ended) {
    if (!state_->handedOver) {
      endwin();
      // endwin leaves the cursor on the bottom row.
      if (state_->cursorAtTopAtEnd) writeAll(kOutputFd, cursorMove(0, 0));
    }
    state_->ended = true;
  }
  delscreen(state_->screen);
  terminal_restore::uninstall();
  terminalOpen = false;
}

void CursesTerminal::show(const CellScreen& screen) {
  if (state_->handedOver) {
    state_->display.keep(screen);  // shown when the terminal is taken back
    return;
  }
  state_->display.show(screen);
}

void CursesTerminal::adoptTerminalSize() {
  state_->display.adoptTerminalSize(kOutputFd);
  state_->updateResetSequence();
}

void CursesTerminal::bell() {
  if (state_->handedOver) {
    writeAll(kOutputFd, "\a");
    return;
  }
  beep();  // writes and flushes at once
}

Key CursesTerminal::readKey(bool blocking) {
  State& s = *state_;
  if (s.handedOver) return {};
  for (;;) {
    const KeyboardEvent event = s.keyboard.next(blocking);
    switch (event.kind) {
      case KeyboardEvent::Kind::none:
        return {};
      case KeyboardEvent::Kind::resized:
        adoptTerminalSize();
        s.display.repaint();
        continue;
      case KeyboardEvent::Kind::refused:
        bell();
        continue;
      case KeyboardEvent::Kind::key:
        // A key typed while the notice hides the screen would act unseen: it is refused.
        if (s.display.tooSmall()) {
          bell();
          continue;
        }
        return event.key;
    }
  }
}

Key CursesTerminal::pollKey() { return readKey(false); }

Key CursesTerminal::waitKey() {
  // Keys belong to the program's screen: reading one takes the terminal back.
  if (state_->handedOver) takeBack();
  return readKey(true);
}

void CursesTerminal::discardKeys() {
  State& s = *state_;
  if (s.handedOver) return;
  s.keyboard.discard();
  if (s.resizeWatch.takeNotice()) {
    adoptTerminalSize();
    s.display.repaint();
  }
}

void CursesTerminal::pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

void CursesTerminal::handOver() {
  State& s = *state_;
  if (s.handedOver) return;
  std::string cursor;
  if (const auto position = s.display.terminalCursor()) {
    cursor = cursorMove(position->first, position->second);
  }
  def_prog_mode();
  endwin();
  // endwin leaves the cursor on the bottom row; a child's output starts where the program's
  // cursor stood.
  writeAll(kOutputFd, cursor);
  s.handedOver = true;
}

void CursesTerminal::takeBack() {
  State& s = *state_;
  if (!s.handedOver) return;
  s.handedOver = false;
  s.keyboard.forgetCharacter();
  reset_prog_mode();
  // Resizes while the child had the terminal are all taken in by adopting the size now.
  s.resizeWatch.takeNotice();
  adoptTerminalSize();
  // Whatever the child wrote is on the terminal: draw everything anew.
  s.display.forgetTerminalContent();
  s.display.repaint();
}

void CursesTerminal::putBackKeys(const std::vector<Key>& keys) { state_->keyboard.putBack(keys); }

std::vector<int> CursesTerminal::inputDescriptors() { return {kInputFd, state_->resizeWatch.fd()}; }

void CursesTerminal::waitEnterHandedOver() {
  if (!state_->handedOver) {
    try {
      while (readKey(true) != "\r") bell();
    } catch (const TerminalGone&) {
    }
    return;
  }
  waitEnterOnShellTerminal(kInputFd);
}

void CursesTerminal::endWithCursorAtTop() { state_->cursorAtTopAtEnd = true; }

}  // namespace pyrelkin
