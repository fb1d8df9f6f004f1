#include "console/terminal/curses_terminal.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "console/terminal/code_page.hpp"
#include "console/terminal/key_decoder.hpp"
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
constexpr std::string_view kTooSmallNotice = "Please enlarge the terminal to 80 x 25";

// Only one terminal can be open: curses and the signal handlers are process-wide.
bool terminalOpen = false;

// The PC's colour order (black, blue, green, cyan, red, magenta, brown, grey) in curses' order.
constexpr std::array<short, 8> kCursesColourOfPc = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                    COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                    COLOR_YELLOW, COLOR_WHITE};

// Sequences that terminals send and whose terminfo description may not name them: the normal
// (CSI) and application (SS3) cursor forms, the VT220 and rxvt Home/End forms, the Linux
// console's function keys, the keypad's Enter.
struct KeySequence {
  const char* bytes;
  int code;
};
const KeySequence kExtraSequences[] = {
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},    {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},     {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
    {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},  {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},
    {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},  {"\033OM", KEY_ENTER},
    {"\033[Z", KEY_BTAB},
};

NamedKey namedKeyOf(wint_t code) {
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
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(10))) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) +
                                 static_cast<int>(code - KEY_F(1)));
  }
  return NamedKey::other;
}

// Line-drawing stand-ins for a locale that cannot show the box characters: single lines for
// single and double frames alike.
std::optional<chtype> lineDrawingOf(unsigned char byte) {
  switch (byte) {
    case 179:
    case 186:
      return ACS_VLINE;
    case 196:
    case 205:
      return ACS_HLINE;
    case 218:
    case 201:
    case 213:
    case 214:
      return ACS_ULCORNER;
    case 191:
    case 187:
    case 184:
    case 183:
      return ACS_URCORNER;
    case 192:
    case 200:
    case 212:
    case 211:
      return ACS_LLCORNER;
    case 217:
    case 188:
    case 190:
    case 189:
      return ACS_LRCORNER;
    case 195:
    case 204:
    case 198:
    case 199:
      return ACS_LTEE;
    case 180:
    case 185:
    case 181:
    case 182:
      return ACS_RTEE;
    case 194:
    case 203:
    case 209:
    case 210:
      return ACS_TTEE;
    case 193:
    case 202:
    case 207:
    case 208:
      return ACS_BTEE;
    case 197:
    case 206:
    case 215:
    case 216:
      return ACS_PLUS;
    case 176:
    case 177:
    case 178:
      return ACS_CKBOARD;
    case 219:
      return ACS_BLOCK;
    default:
      return std::nullopt;
  }
}

bool readableInLocale(char32_t glyph) {
  std::array<char, MB_LEN_MAX> bytes{};
  std::mbstate_t state{};
  return std::wcrtomb(bytes.data(), static_cast<wchar_t>(glyph), &state) !=
         static_cast<std::size_t>(-1);
}

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool codesetIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// Whether the locale settings name a UTF-8 character set, whether or not that locale is
// installed.
bool environmentAsksForUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string lower(value);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  return false;
}

std::string unusableTypeMessage(const char* type) {
  return std::string("pyrelkin: the terminal type '") + type +
         "' cannot be used; a screen terminal of at least 80 x 25 is needed";
}

// Where the resize signal leaves its notice: the write end of the resize pipe, or -1.
std::atomic<int> resizeNoticeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// The SIGWINCH handler: one byte into the resize pipe, nothing else (async-signal-safe). A full
// pipe already holds a notice, so a failed write loses nothing.
extern "C" void noteResize(int) {
  const int savedErrno = errno;
  const int fd = resizeNoticeFd.load();
  if (fd >= 0) {
    const char notice = 'w';
    [[maybe_unused]] const ssize_t written = ::write(fd, &notice, 1);
  }
  errno = savedErrno;
}

// The program's own watch on the terminal's size: a SIGWINCH handler and the pipe it writes to,
// so that the wait for a key wakes for a resize however late in the wait it comes. Installed
// before curses starts: curses then sees a handler of the program's and keeps its own out (it
// takes the signal over only from the default or ignored disposition), and never reports
// resizes itself.
class ResizeWatch {
 public:
  ResizeWatch() = default;
  ~ResizeWatch() { remove(); }
  ResizeWatch(const ResizeWatch&) = delete;
  ResizeWatch& operator=(const ResizeWatch&) = delete;

  // False (errno set) when the pipe or the handler cannot be had.
  bool install() {
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) return false;
    readFd_ = ends[0];
    writeFd_ = ends[1];
    resizeNoticeFd.store(writeFd_);
    struct sigaction action {};
    action.sa_handler = noteResize;
    sigemptyset(&action.sa_mask);
    // Other calls go on after a resize; the wait for a key learns of it from the pipe.
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGWINCH, &action, &previous_) != 0) {
      const int error = errno;
      remove();
      errno = error;
      return false;
    }
    installed_ = true;
    return true;
  }

  // The end to poll: readable while a resize has not been taken.
  int fd() const { return readFd_; }

  // Empties the pipe: whether the terminal has been resized since the last call. Taken before
  // the size is read, so that a resize coming after the read leaves a fresh notice.
  bool takeNotice() const {
    if (readFd_ < 0) return false;
    bool resized = false;
    std::array<char, 64> notices{};
    for (;;) {
      const ssize_t count = ::read(readFd_, notices.data(), notices.size());
      if (count > 0) {
        resized = true;
        continue;
      }
      if (count < 0 && errno == EINTR) continue;
      return resized;  // empty (EAGAIN)
    }
  }

 private:
  void remove() {
    if (installed_) ::sigaction(SIGWINCH, &previous_, nullptr);
    installed_ = false;
    resizeNoticeFd.store(-1);
    if (readFd_ >= 0) ::close(readFd_);
    if (writeFd_ >= 0) ::close(writeFd_);
    readFd_ = -1;
    writeFd_ = -1;
  }

  int readFd_ = -1;
  int writeFd_ = -1;
  struct sigaction previous_ {};
  bool installed_ = false;
};

// After a read that gave no key although the terminal had input: whether the input has ended.
// A terminal at its end (hung up, closed) stays readable with nothing to read; one whose bytes
// were only taken up without making a key (a broken character) is no longer readable.
bool inputHasEnded() {
  pollfd input{kInputFd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&input, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  int waiting = 0;
  return ::ioctl(kInputFd, FIONREAD, &waiting) != 0 || waiting <= 0;
}

// The terminal's bytes put together into characters of the locale's encoding, one byte at a
// time, so that the bytes of one character may come apart and a broken character costs only
// its own bytes.
class CharacterAssembly {
 public:
  enum class Step { character, incomplete, broken };

  Step add(unsigned char byte, char32_t& character) {
    const char in = static_cast<char>(byte);
    wchar_t wide = 0;
    const std::size_t length = std::mbrtowc(&wide, &in, 1, &state_);
    if (length == static_cast<std::size_t>(-2)) {
      pending_ = true;
      return Step::incomplete;
    }
    reset();
    if (length == static_cast<std::size_t>(-1)) return Step::broken;
    character = static_cast<char32_t>(wide);
    return Step::character;
  }

  // Whether the bytes of a character have begun to come.
  bool pending() const { return pending_; }

  void reset() {
    state_ = std::mbstate_t{};
    pending_ = false;
  }

 private:
  std::mbstate_t state_{};
  bool pending_ = false;
};

}  // namespace

struct CursesTerminal::State {
  ResizeWatch resizeWatch;
  SCREEN* screen = nullptr;
  bool utf8 = true;
  bool colours = true;
  bool sixteenColours = false;
  // Colour pairs made on first use, by curses foreground * 16 + curses background; 0: none yet.
  std::array<short, 256> pairs{};
  int nextPair = 1;

  // The last model shown, to repaint from after a resize or a hand-over.
  CellScreen model;
  const CellScreen* source = nullptr;
  std::uint64_t generation = 0;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool dirty = true;

  bool handedOver = false;
  bool ended = false;

  CharacterAssembly characters;

  short pairFor(short foreground, short background) {
    short& pair = pairs[static_cast<std::size_t>(foreground * 16 + background)];
    if (pair == 0 && nextPair < COLOR_PAIRS && nextPair <= SHRT_MAX) {
      if (init_pair(static_cast<short>(nextPair), foreground, background) == OK) {
        pair = static_cast<short>(nextPair++);
      }
    }
    return pair;
  }

  short cursesColour(int pcColour) const {
    const short base = kCursesColourOfPc[static_cast<std::size_t>(pcColour & 7)];
    return (pcColour & 8) && sixteenColours ? static_cast<short>(base + 8) : base;
  }

  // Draws one cell of the terminal: a code page 437 byte in PC colours.
  void drawCell(int y, int x, unsigned char byte, int foreground, int background) {
    attr_t attributes = A_NORMAL;
    if (foreground & 16) attributes |= A_BLINK;
    foreground &= 15;
    if (!colours) {
      // Without colours, only the heading colours (a red background) stand out: reverse video.
      if ((background & 7) == 4) attributes |= A_REVERSE;
    } else if ((foreground & 8) && !sixteenColours) {
      attributes |= A_BOLD;
    }
    const short pair = pairFor(cursesColour(foreground), cursesColour(background));
    const char32_t glyph = glyphOf(byte);
    if (!utf8 && glyph >= 0x80) {
      if (const auto line = lineDrawingOf(byte)) {
        mvaddch(y, x, *line | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
        return;
      }
      if (!readableInLocale(glyph)) {
        mvaddch(y, x,
                static_cast<chtype>('?') | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
        return;
      }
    }
    const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attributes, pair, nullptr);
    mvadd_wch(y, x, &cell);
  }

  void paint() {
    if (LINES < kScreenRows || COLS < kScreenColumns) {
      paintNotice();
      return;
    }
    const int top = (LINES - kScreenRows) / 2;
    const int left = (COLS - kScreenColumns) / 2;
    const int border = model.border();
    for (int y = 0; y < LINES; ++y) {
      const int row = y - top + 1;
      for (int x = 0; x < COLS; ++x) {
        const int column = x - left + 1;
        if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
          drawCell(y, x, ' ', 7, border);
        } else {
          const Cell& cell = model.cell(row, column);
          // The key-label line is switched off: only its colours show.
          const unsigned char byte = row == kScreenRows ? ' ' : cell.character;
          drawCell(y, x, byte, cell.foreground, cell.background);
        }
      }
    }
    curs_set(1);
    const int column = std::min(model.column(), kScreenColumns);
    wmove(stdscr, top + model.row() - 1, left + column - 1);
  }

  void paintNotice() {
    werase(stdscr);
    const int width = std::min(COLS, static_cast<int>(kTooSmallNotice.size()));
    const int y = LINES / 2;
    const int x = (COLS - width) / 2;
    for (int i = 0; i < width; ++i) mvaddch(y, x + i, static_cast<chtype>(kTooSmallNotice[i]));
    curs_set(0);
  }

  // What the signal handlers write: attributes off, cursor shown, keypad off, cursor to the
  // bottom row, where the shell goes on.
  void updateResetSequence() const {
    std::string reset = capability("sgr0") + capability("cnorm") + capability("rmkx");
    const std::string cup = capability("cup");
    if (!cup.empty()) {
      if (const char* bottom = tiparm(cup.c_str(), LINES - 1, 0)) reset += bottom;
    }
    terminal_restore::setResetSequence(reset);
  }

  // Where the next output of a child should start: the program's cursor, as on the PC.
  std::string cursorMoveToModel() const {
    if (LINES < kScreenRows || COLS < kScreenColumns) return {};
    int row = model.row();
    int column = model.column();
    if (column > kScreenColumns) {
      column = 1;
      row = std::min(row + 1, kScreenRows);
    }
    const std::string cup = capability("cup");
    if (cup.empty()) return {};
    const char* move = tiparm(cup.c_str(), (LINES - kScreenRows) / 2 + row - 1,
                              (COLS - kScreenColumns) / 2 + column - 1);
    return move ? std::string(move) : std::string{};
  }
};

std::unique_ptr<CursesTerminal> CursesTerminal::open() {
  if (terminalOpen) throw std::logic_error("the terminal is already open");
  if (!::isatty(kInputFd) || !::isatty(kOutputFd)) {
    throw UnusableTerminal("pyrelkin: standard input and output must be a terminal");
  }
  std::setlocale(LC_ALL, "");
  // A UTF-8 locale that is asked for but not installed: the terminal still speaks UTF-8, and
  // the built-in C.UTF-8 reads and writes it.
  if (!codesetIsUtf8() && environmentAsksForUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw UnusableTerminal(
        "pyrelkin: the terminal type is not set (TERM); a screen terminal of at least 80 x 25 is "
        "needed");
  }
  if (!terminfo::typeIsUsable(type)) throw UnusableTerminal(unusableTypeMessage(type));

  // Before curses starts, so that curses leaves SIGINT and SIGTERM to these handlers (SIGPIPE
  // is set aside there too).
  terminal_restore::install(kInputFd, kOutputFd);

  auto state = std::make_unique<State>();
  // Before curses starts too, so that resizes come to the program and not to curses.
  if (!state->resizeWatch.install()) {
    const int error = errno;
    terminal_restore::uninstall();
    throw UnusableTerminal(std::string("pyrelkin: the terminal cannot be watched for resizing: ") +
                           std::strerror(error));
  }
  // The terminal's own size, even when LINES or COLUMNS are set in the environment.
  use_tioctl(TRUE);
  state->screen = newterm(nullptr, stdout, stdin);
  if (state->screen == nullptr) {
    terminal_restore::uninstall();
    throw UnusableTerminal(unusableTypeMessage(type));
  }

  state->utf8 = codesetIsUtf8();
  start_color();
  // Every cell is drawn with an explicit colour pair. Telling curses that the terminal's default
  // colours may be used also keeps endwin from clearing the bottom row in those defaults, so the
  // screen the program leaves at its end keeps its colours (grey on black after choice H).
  use_default_colors();
  state->colours = has_colors();
  state->sixteenColours = state->colours && COLORS >= 16;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  for (const KeySequence& sequence : kExtraSequences) {
    if (key_defined(sequence.bytes) == 0) define_key(sequence.bytes, sequence.code);
  }
  // newterm has already queued the switch to the alternate screen: let it go out, switch back
  // at once and never again, so that the program's last screen stays in view when it ends.
  // The first screen shown then draws everything anew on the main screen.
  const std::string leaveAlternate = terminfo::keepMainScreen();
  if (!leaveAlternate.empty()) {
    wrefresh(stdscr);
    writeAll(kOutputFd, leaveAlternate);
    clearok(curscr, TRUE);
  }
  state->updateResetSequence();
  terminalOpen = true;
  return std::unique_ptr<CursesTerminal>(new CursesTerminal(std::move(state)));
}

CursesTerminal::CursesTerminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

CursesTerminal::~CursesTerminal() {
  if (!state_->ended) {
    if (!state_->handedOver) endwin();
    state_->ended = true;
  }
  delscreen(state_->screen);
  terminal_restore::uninstall();
  terminalOpen = false;
}

void CursesTerminal::show(const CellScreen& screen) {
  State& s = *state_;
  if (!s.dirty && &screen == s.source && screen.generation() == s.generation &&
      screen.row() == s.cursorRow && screen.column() == s.cursorColumn) {
    return;
  }
  s.model = screen;
  s.source = &screen;
  s.generation = screen.generation();
  s.cursorRow = screen.row();
  s.cursorColumn = screen.column();
  s.dirty = true;
  if (s.handedOver) return;  // shown when the terminal is taken back
  repaint();
}

void CursesTerminal::repaint() {
  state_->paint();
  wrefresh(stdscr);
  state_->dirty = false;
}

void CursesTerminal::adoptTerminalSize() {
  winsize size{};
  if (::ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
    // What the terminal kept of the old screen on resizing is its own affair: draw all anew.
    clearok(curscr, TRUE);
    state_->dirty = true;
  }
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
  // The terminal has reported input that curses has not read yet.
  bool inputReady = false;
  for (;;) {
    if (s.resizeWatch.takeNotice()) {
      adoptTerminalSize();
      repaint();
    }
    // Never waiting inside curses, where a resize could not be seen: what curses already holds
    // comes first, then what the terminal has. An escape sequence still gets curses' escape
    // delay within the read; a character whose bytes come apart is waited for below.
    wtimeout(stdscr, 0);
    errno = 0;
    const int input = wgetch(stdscr);
    if (input == ERR) {
      if (inputReady) {
        // Reported readable, yet nothing to read: at its end the terminal stays readable.
        inputReady = false;
        if (inputHasEnded()) throw TerminalGone("the terminal went away");
        continue;
      }
      if (!blocking) {
        // No key waiting, unless the terminal has hung up: then there never will be one.
        pollfd input_fd{kInputFd, POLLIN, 0};
        if (::poll(&input_fd, 1, 0) > 0 && (input_fd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
          throw TerminalGone("the terminal went away");
        }
        return {};
      }
      // Wait, without a time limit, for input or a resize.
      std::array<pollfd, 2> waits{pollfd{kInputFd, POLLIN, 0},
                                  pollfd{s.resizeWatch.fd(), POLLIN, 0}};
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
      continue;
    }
    inputReady = false;

    std::optional<Key> key;
    if (input >= KEY_MIN) {
      if (s.characters.pending()) {
        s.characters.reset();
        bell();  // a character cut short by a key
      }
      if (input == KEY_RESIZE) {
        adoptTerminalSize();
        repaint();
        continue;
      }
      key = decodeNamedKey(namedKeyOf(static_cast<wint_t>(input)));
    } else {
      const auto byte = static_cast<unsigned char>(input);
      char32_t character = 0;
      const bool continuing = s.characters.pending();
      CharacterAssembly::Step step = s.characters.add(byte, character);
      if (step == CharacterAssembly::Step::broken && continuing) {
        bell();  // the broken character; the byte that broke it may begin one of its own
        step = s.characters.add(byte, character);
      }
      if (step == CharacterAssembly::Step::incomplete) continue;
      if (step == CharacterAssembly::Step::character) key = decodeCharacter(character);
    }
    if (key) return *key;
    bell();  // a key the PC keyboard cannot type
  }
}

Key CursesTerminal::pollKey() { return readKey(false); }

Key CursesTerminal::waitKey() {
  // Keys belong to the program's screen: reading one takes the terminal back.
  if (state_->handedOver) takeBack();
  return readKey(true);
}

void CursesTerminal::discardKeys() {
  if (state_->handedOver) return;
  flushinp();
  state_->characters.reset();
  const bool resized = state_->resizeWatch.takeNotice();
  adoptTerminalSize();
  if (resized || state_->dirty) repaint();
}

void CursesTerminal::pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

void CursesTerminal::handOver() {
  State& s = *state_;
  if (s.handedOver) return;
  const std::string cursor = s.cursorMoveToModel();
  def_prog_mode();
  endwin();
  // endwin leaves the cursor on the bottom row; a child's output starts where the program's
  // cursor stood.
  writeAll(kOutputFd, cursor);
  s.handedOver = true;
  s.dirty = true;
  terminal_restore::suspendInterrupts();
}

void CursesTerminal::takeBack() {
  State& s = *state_;
  if (!s.handedOver) return;
  terminal_restore::resumeInterrupts();
  s.handedOver = false;
  s.characters.reset();
  reset_prog_mode();
  // Resizes while the child had the terminal are all taken in by adopting the size now.
  s.resizeWatch.takeNotice();
  adoptTerminalSize();
  // Whatever the child wrote is on the terminal: draw everything anew.
  clearok(curscr, TRUE);
  repaint();
}

void CursesTerminal::waitKeyHandedOver() {
  if (!state_->handedOver) {
    try {
      readKey(true);
    } catch (const TerminalGone&) {
    }
    return;
  }
  termios shellModes{};
  if (::tcgetattr(kInputFd, &shellModes) != 0) return;
  termios keyModes = shellModes;
  keyModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  keyModes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  keyModes.c_cc[VMIN] = 1;
  keyModes.c_cc[VTIME] = 0;
  ::tcsetattr(kInputFd, TCSANOW, &keyModes);
  std::array<char, 64> bytes{};
  pollfd input{kInputFd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&input, 1, -1);
  } while (ready < 0 && errno == EINTR);
  if (ready > 0 && (input.revents & POLLIN) && ::read(kInputFd, bytes.data(), bytes.size()) > 0) {
    // The rest of an escape sequence follows at once; it belongs to the same key.
    while (::poll(&input, 1, 30) > 0 && (input.revents & POLLIN) &&
           ::read(kInputFd, bytes.data(), bytes.size()) > 0) {
    }
  }
  ::tcsetattr(kInputFd, TCSANOW, &shellModes);
}

}  // namespace pyrelkin
