/*
 * Runs the program under a pseudo-terminal and feeds all it writes to a libvterm screen, so that a
 * test can ask what a user would see. OfficeFolder lays out a temporary folder whose paths travel
 * in SessionOptions; prepareChild turns these into arguments and environment for both PtySession
 * and runWithoutTerminal. Nothing reads in the background: screen, bell count and raw output move
 * on only when Impl::pump runs, as it does within the waits, settle, resize and a send that finds
 * no room. Queries such as rowText or look therefore show the state of the last pump, so a test
 * waits first and looks afterwards.
 */
#include "tests/e2e/harness/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "tests/support/pty/pty_child.hpp"
#include "tests/support/temporary_folder.hpp"

// POSIX leaves it to the program to declare this; prepareChild walks it to copy the runner's
// variables.
extern char** environ;

namespace pyrelkin::e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------------
// Where the program and the repository are.

fs::path sourceDirectory() { return PYRELKIN_SOURCE_DIR; }

// Stands in when the session options name no program.
fs::path defaultProgram() { return PYRELKIN_BINARY; }

// ---------------------------------------------------------------------------------------------
// The office folder.

OfficeFolder::OfficeFolder() {
  // The three folders are siblings under one root. prepareChild relies on that: from the record
  // folder it goes up one level to place "state" and "home", which the destructor then removes
  // along with the rest.
  root_ = test_support::makeTemporaryFolder("pyrelkin-e2e");
  path_ = root_ / "office";
  binDir_ = root_ / "bin";
  recordDir_ = root_ / "record";
  fs::create_directories(path_);
  fs::create_directories(binDir_);
  fs::create_directories(recordDir_);

  // Others may be filling office/ while the tests run: take what is there, if anything.
  std::error_code error;
  const fs::path office = sourceDirectory() / "office";
  if (fs::is_directory(office, error)) {
    // With the error code passed, a file that cannot be copied does not throw; the office folder
    // then simply holds less than the source.
    fs::copy(office, path_, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
  }
  const fs::path standins = sourceDirectory() / "tests" / "e2e" / "standins";
  if (fs::is_directory(standins, error)) {
    for (const auto& entry : fs::directory_iterator(standins, error)) {
      if (!entry.is_regular_file()) continue;
      const fs::path target = binDir_ / entry.path().filename();
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, error);
      fs::permissions(target,
                      fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec,
                      error);
    }
  }
}

OfficeFolder::~OfficeFolder() {
  // A destructor must not throw, so a folder that cannot be removed is left behind silently.
  std::error_code error;
  fs::remove_all(root_, error);
}

fs::path OfficeFolder::recordFile(std::string_view name) const { return recordDir_ / name; }

// Replaces the whole content, byte for byte. The name has to be relative: joining an absolute one
// with / would drop the office folder from the path.
void OfficeFolder::writeFile(std::string_view name, std::string_view content) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A stream that failed to open also fails the write, so this one check covers both cases.
  if (!out) throw std::runtime_error("cannot write " + (path_ / name).string());
}

// Removing a file that is not there is no error, so a test can call this without looking first.
void OfficeFolder::removeFile(std::string_view name) const {
  std::error_code error;
  fs::remove(path_ / name, error);
}

std::string OfficeFolder::readFile(const fs::path& file) const {
  // A relative name is taken in the working directory; a missing file reads as empty.
  return test_support::readFile(file.is_absolute() ? file : path_ / file);
}

// Hands out paths only; the folders still belong to this object. It must outlive every session
// started from these options, which is why ProgramTest declares office_ before session_: members
// are destroyed in reverse order.
SessionOptions OfficeFolder::sessionOptions() const {
  SessionOptions options;
  options.workingDirectory = path_;
  options.binDir = binDir_;
  options.recordDir = recordDir_;
  return options;
}

// ---------------------------------------------------------------------------------------------
// The child's environment and argument vector, built before fork so that the child only execs.

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  // substr clips at the end of text, so a text shorter than the prefix compares unequal instead of
  // throwing.
  return text.substr(0, prefix.size()) == prefix;
}

// Variables of the test runner's own environment that would change what the program or curses
// does; the defaults below stand in for them.
bool isDroppedVariable(std::string_view name) {
  static constexpr std::string_view kDropped[] = {"LINES",
                                                  "COLUMNS",
                                                  "LANG",
                                                  "LANGUAGE",
                                                  "TERM",
                                                  "TERMINFO",
                                                  "TERMINFO_DIRS",
                                                  "TERMCAP",
                                                  "ESCDELAY",
                                                  "PAGER",
                                                  "PRINTER",
                                                  "LPDEST",
                                                  "PATH",
                                                  "PYRELKIN_TEST_RECORD",
                                                  "PYRELKIN_TEST_LP_FAIL"};
  // Whole families go by prefix. A single LC_ALL or LC_CTYPE left over from the runner would
  // outrank the LANG set in prepareChild and could take the program out of UTF-8.
  if (startsWith(name, "LC_") || startsWith(name, "NCURSES")) return true;
  for (std::string_view dropped : kDropped) {
    if (name == dropped) return true;
  }
  return false;
}

// Holds the strings and the null-terminated pointer arrays that point into them. Moving the struct
// keeps the pointers good, since a moved vector hands over its buffer with the strings in place; a
// copy would still point into the original.
struct ChildSetup {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::vector<char*> argv;
  std::vector<char*> envp;
  fs::path workingDirectory;

  // Call once, after the last change to arguments and environment: a later push_back may move the
  // strings and leave argv and envp dangling.
  void finish() {
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
};

// Replaces the value where the name exists and appends otherwise, so each name stays single and
// the last call wins.
void setVariable(std::vector<std::pair<std::string, std::string>>& variables,
                 const std::string& name, const std::string& value) {
  for (auto& [n, v] : variables) {
    if (n == name) {
      v = value;
      return;
    }
  }
  variables.emplace_back(name, value);
}

// Builds the environment in layers: the runner's variables less the dropped ones, then the fixed
// defaults, then the session's own entries. Each layer overrides the one before through
// setVariable.
ChildSetup prepareChild(const SessionOptions& options) {
  ChildSetup setup;
  setup.arguments.push_back(options.program.empty() ? defaultProgram().string() : options.program);
  for (const auto& argument : options.arguments) setup.arguments.push_back(argument);

  std::vector<std::pair<std::string, std::string>> variables;
  std::string path;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string_view entry(*e);
    const auto equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string name(entry.substr(0, equals));
    if (name == "PATH") path = std::string(entry.substr(equals + 1));
    if (isDroppedVariable(name)) continue;
    variables.emplace_back(name, std::string(entry.substr(equals + 1)));
  }
  if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
  if (!options.binDir.empty()) path = options.binDir.string() + ":" + path;
  setVariable(variables, "TERM", "xterm-256color");
  setVariable(variables, "LANG", "C.UTF-8");
  setVariable(variables, "PATH", path);
  fs::path recordDir = options.recordDir;
  // Without a record folder of its own, a session takes the one beside the bin folder, matching
  // the layout OfficeFolder makes: /t/bin gives /t/record.
  if (recordDir.empty() && !options.binDir.empty()) {
    recordDir = options.binDir.parent_path() / "record";
  }
  if (!recordDir.empty()) setVariable(variables, "PYRELKIN_TEST_RECORD", recordDir.string());
  // What the program keeps goes beside the record folder, never to the real home.
  setVariable(variables, "XDG_STATE_HOME",
              recordDir.empty() ? (fs::temp_directory_path() / "pyrelkin-e2e-state").string()
                                : (recordDir.parent_path() / "state").string());
  // A home of the test's own, beside the office folder: what a pager or the program writes
  // there stays with the test, and no path of the test reads as "~/..." whatever the real home.
  if (!recordDir.empty()) {
    const fs::path home = recordDir.parent_path() / "home";
    std::error_code error;
    fs::create_directories(home, error);
    setVariable(variables, "HOME", home.string());
  }
  // Comes last so that a test can override any default, HOME and PATH included.
  for (const auto& [name, value] : options.environment) setVariable(variables, name, value);
  for (const auto& [name, value] : variables) {
    // An empty value means the variable is left out altogether. A session with {"TERM", ""} thus
    // starts the program with no TERM at all, rather than with an empty one.
    if (!value.empty()) setup.environment.push_back(name + "=" + value);
  }
  setup.workingDirectory = options.workingDirectory;
  setup.finish();
  return setup;
}

// Folds both ways of ending into one number, as a shell does: exit(2) gives 2, death by SIGTERM
// (15) gives 143. A program that catches SIGTERM and exits with 143 reads the same.
int statusFromWait(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Encodes one code point in one to four bytes, the lead byte telling how many. U+2500, the
// horizontal box line, takes the three-byte branch: 0xE0 | 2, 0x80 | 0x14 and 0x80 | 0 give E2 94
// 80.
void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string trimRight(std::string text) {
  const auto end = text.find_last_not_of(' ');
  // A text of blanks alone finds no last character and is erased from 0, so an unwritten row reads
  // as "".
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The session.

struct PtySession::Impl {
  std::unique_ptr<pty::PtyChild> child;
  pid_t pid = -1;
  // The size follows resize() and bounds what cell() and textAt() will read; it has to agree with
  // the emulator's own size.
  int rows = 25;
  int columns = 80;
  VTerm* vterm = nullptr;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};
  // Every byte read since the start, never shortened: the alternate-screen answers are worked out
  // by going through it from the beginning.
  std::string output;
  int bells = 0;
  // Empty until reap() has collected the program, then fixed.
  std::optional<int> status;

  // Reads what has arrived, waiting up to wait for the first bytes. True when bytes came.
  bool pump(std::chrono::milliseconds wait) {
    // With the terminal closed or the child at its end there is nothing to wait on, so a short
    // sleep takes the place of the wait. Without it the loops in waitFor and waitForExit would
    // spin until their deadlines. A wait of zero still returns at once.
    if (child->master() < 0 || child->ended()) {
      if (wait.count() > 0)
        std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(5)));
      return false;
    }
    // The same bytes go two ways: kept raw for tests on control codes, and into the emulator,
    // which updates the screen and calls bell() and reply() from within this write.
    return child->read(wait, [this](std::string_view bytes) {
      output.append(bytes);
      vterm_input_write(vterm, bytes.data(), bytes.size());
    });
  }

  void reap(bool block) {
    // Once the status is known the process is gone and must not be waited for again.
    if (status || pid <= 0) return;
    if (child->reap(block)) status = child->status();
  }

  void writeAll(std::string_view bytes) {
    // When the program is not reading, its output is read meanwhile so that neither side blocks.
    child->write(bytes, [this] { pump(10ms); });
  }

  // Takes 1-based positions and turns them into libvterm's 0-based ones: row 1, column 1 is cell
  // (0, 0). A position off the screen yields a zeroed cell, which textAt() shows as a blank, so no
  // caller has to check the range.
  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell c{};
    VTermPos pos{row - 1, column - 1};
    if (row < 1 || row > rows || column < 1 || column > columns ||
        !vterm_screen_get_cell(screen, pos, &c)) {
      c = VTermScreenCell{};
    }
    return c;
  }

  static int bell(void* user) {
    ++static_cast<Impl*>(user)->bells;
    return 1;
  }

  // Terminal replies (cursor reports, device attributes) go back to the program. This runs
  // inside vterm_input_write, so it must not read output itself: it only waits for room.
  static void reply(const char* bytes, size_t length, void* user) {
    const int fd = static_cast<Impl*>(user)->child->master();
    while (length > 0 && fd >= 0) {
      // The write may take only part of the reply; the pointer and length move on and the loop
      // sends the rest.
      const ssize_t n = ::write(fd, bytes, length);
      if (n > 0) {
        bytes += n;
        length -= static_cast<size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        pollfd p{fd, POLLOUT, 0};
        // After a second without room the rest of the reply is dropped, so a program that never
        // reads its input cannot hang the test here.
        if (::poll(&p, 1, 1000) <= 0) return;
      } else {
        return;
      }
    }
  }
};

// The emulator is ready before the child starts, so the first bytes the program writes already
// have a screen to go to.
PtySession::PtySession(SessionOptions options) : impl_(new Impl) {
  Impl& s = *impl_;
  s.rows = options.rows;
  s.columns = options.columns;
  s.vterm = vterm_new(s.rows, s.columns);
  vterm_set_size(s.vterm, s.rows, s.columns);
  vterm_set_utf8(s.vterm, 1);
  // libvterm keeps this pointer and the one to the callbacks below. Both point into the
  // heap-allocated Impl, which is deleted only after vterm_free.
  vterm_output_set_callback(s.vterm, &Impl::reply, &s);
  s.screen = vterm_obtain_screen(s.vterm);
  // A real terminal has an alternate screen; keep it, so that a program using it shows what a
  // user would see, and tests find out through usedAlternateScreen().
  vterm_screen_enable_altscreen(s.screen, 1);
  s.callbacks.bell = &Impl::bell;
  vterm_screen_set_callbacks(s.screen, &s.callbacks, &s);
  vterm_screen_reset(s.screen, 1);

  ChildSetup setup = prepareChild(options);
  pty::ChildStart start;
  start.arguments = setup.arguments;
  start.environment = setup.environment;
  start.workingDirectory = setup.workingDirectory.string();
  start.rows = s.rows;
  start.columns = s.columns;
  // The runner may ignore or block signals; the program must start with the defaults, and some
  // left ignored where a session asks for it, as nohup leaves SIGHUP.
  start.allSignalsToDefault = true;
  start.signalsIgnored = options.ignoredSignals;
  // Programs ended by a signal leave no core file in the office folder.
  start.noCoreFile = true;
  // With keys typed ahead, the child waits before it starts the program until the terminal has
  // taken them.
  start.holdStart = !options.typedAhead.empty();
  try {
    s.child = std::make_unique<pty::PtyChild>(start);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the emulator and Impl
    // are released by hand.
    vterm_free(s.vterm);
    delete impl_;
    throw;
  }
  s.pid = s.child->pid();
  if (start.holdStart) {
    // The order matters: write the keys, read their echo, then let the program start. Released
    // earlier, it could change the terminal modes before the keys had arrived.
    s.writeAll(options.typedAhead);
    // The terminal has taken the keys once it has echoed them.
    s.pump(1000ms);
    s.child->releaseStart();
  }
}

PtySession::~PtySession() {
  Impl& s = *impl_;
  s.child.reset();  // kills the program if it still runs
  vterm_free(s.vterm);
  delete impl_;
}

void PtySession::send(std::string_view bytes) { impl_->writeAll(bytes); }

// Tests the condition at least once, even with a timeout of zero, and first reads what has already
// arrived. The wait is cut into slices of at most 50 ms, so a condition that depends on something
// other than output is looked at regularly too.
bool PtySession::waitFor(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    impl_->pump(0ms);
    if (condition()) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    impl_->pump(std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now),
                         std::chrono::milliseconds(50)));
    if (condition()) return true;
  }
}

bool PtySession::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  // Rows are joined by newlines after their trailing blanks are cut, so a text that runs over two
  // rows matches only if it is written that way.
  return waitFor([&] { return screenText().find(text) != std::string::npos; }, timeout);
}

bool PtySession::waitForRow(int row, std::string_view text, std::chrono::milliseconds timeout) {
  // The whole row must match. rowText() cuts trailing blanks, so an expected text that ends in one
  // never matches.
  return waitFor([&] { return rowText(row) == text; }, timeout);
}

bool PtySession::waitForBells(int count, std::chrono::milliseconds timeout) {
  // The count runs from the start of the session and is never reset, so callers pass a running
  // total. More bells than asked for also satisfy the wait; a test for an exact number compares
  // bells() after settle().
  return waitFor([&] { return impl_->bells >= count; }, timeout);
}

// Returns once a full quiet span passes without a byte; each arrival starts the span again. With
// 50 ms, output every 30 ms keeps it waiting, and only limit, or the child's end, stops it then.
void PtySession::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (!impl_->pump(std::min(quiet, left)) && !impl_->child->ended()) return;
    if (impl_->child->ended()) return;
  }
}

// The length counts screen columns, not bytes: a box line of one column adds three bytes to the
// result. Columns past the right edge add nothing, so the text may come out shorter than asked.
std::string PtySession::textAt(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length && c <= impl_->columns; ++c) {
    const VTermScreenCell cell = impl_->cell(row, c);
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    // A cell holds a base character and any combining marks after it; all of them belong to the
    // one column.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      appendUtf8(text, cell.chars[i]);
    }
    if (cell.width == 2) ++c;  // the second half of a wide character holds nothing
  }
  return text;
}

std::string PtySession::rowText(int row) const { return trimRight(textAt(row, 1, impl_->columns)); }

std::string PtySession::screenText() const {
  std::string text;
  for (int row = 1; row <= impl_->rows; ++row) {
    if (row > 1) text += '\n';
    text += rowText(row);
  }
  return text;
}

CellLook PtySession::look(int row, int column) const {
  VTermScreenCell cell = impl_->cell(row, column);
  // Gives the palette number, -1 for the terminal's default colour and -2 for any colour that is
  // not from the palette, so neither can be mistaken for a real index.
  auto index = [](const VTermColor& colour, bool isDefault) {
    if (isDefault) return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return static_cast<int>(colour.indexed.idx);
    return -2;
  };
  CellLook result;
  result.foreground = index(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  result.background = index(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  result.bold = cell.attrs.bold != 0;
  result.reverse = cell.attrs.reverse != 0;
  return result;
}

int PtySession::bells() const { return impl_->bells; }

const std::string& PtySession::output() const { return impl_->output; }

std::pair<int, int> PtySession::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(impl_->vterm), &pos);
  // From libvterm's 0-based position to the 1-based one that rowText() and look() use.
  return {pos.row + 1, pos.col + 1};
}

namespace {

// Follows the alternate-screen switches (private modes 47, 1047, 1049) through the output and
// notes whether text was written while the alternate screen was on.
struct AlternateScreenUse {
  bool on = false;
  bool written = false;
};

// Walks the raw output once, skipping each escape sequence whole so that its parameters do not
// count as text. A sequence cut off at the end of the output stops the walk, with the result up to
// there.
AlternateScreenUse followAlternateScreen(std::string_view out) {
  AlternateScreenUse use;
  std::size_t i = 0;
  while (i < out.size()) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (byte != 0x1b) {
      // Control characters do not count as written text, but bytes from 0x80 up do, since they are
      // parts of UTF-8 characters.
      if (use.on && byte >= 0x20 && byte != 0x7f) use.written = true;
      ++i;
      continue;
    }
    if (i + 1 >= out.size()) break;
    const char kind = out[i + 1];
    if (kind == '[') {
      // CSI: parameters and intermediates up to a final byte 0x40-0x7E.
      std::size_t end = i + 2;
      while (end < out.size() && (static_cast<unsigned char>(out[end]) < 0x40 ||
                                  static_cast<unsigned char>(out[end]) > 0x7e)) {
        ++end;
      }
      if (end >= out.size()) break;
      const std::string_view parameters = out.substr(i + 2, end - i - 2);
      const char final = out[end];
      if ((final == 'h' || final == 'l') && !parameters.empty() && parameters[0] == '?') {
        std::size_t start = 1;
        // One sequence can switch several modes. For "?1049;25" with final h, the first pass takes
        // "1049" and turns the screen on, the second takes "25" and ignores it, and start, now 9,
        // is past the length of 8.
        while (start <= parameters.size()) {
          auto stop = parameters.find(';', start);
          if (stop == std::string_view::npos) stop = parameters.size();
          const std::string_view mode = parameters.substr(start, stop - start);
          if (mode == "47" || mode == "1047" || mode == "1049") use.on = final == 'h';
          start = stop + 1;
        }
      }
      i = end + 1;
    } else if (kind == ']' || kind == 'P' || kind == '_' || kind == '^') {
      // OSC and other strings: up to BEL or ESC backslash.
      std::size_t end = i + 2;
      while (end < out.size() && out[end] != '\a' && out[end] != 0x1b) ++end;
      // ESC backslash is two bytes long, BEL one. An unterminated string puts i past the end,
      // which ends the outer loop.
      i = (end < out.size() && out[end] == 0x1b) ? end + 2 : end + 1;
    } else {
      // ESC with intermediates (charset choices such as ESC ( B), then one final byte.
      std::size_t end = i + 1;
      while (end < out.size() && static_cast<unsigned char>(out[end]) >= 0x20 &&
             static_cast<unsigned char>(out[end]) <= 0x2f) {
        ++end;
      }
      i = end + 1;
    }
  }
  return use;
}

}  // namespace

bool PtySession::usedAlternateScreen() const {
  return followAlternateScreen(impl_->output).written;
}

bool PtySession::onAlternateScreen() const { return followAlternateScreen(impl_->output).on; }

// Gives the exit status, or nothing if the program still runs at the deadline; it does not kill
// it. Reading goes on during the wait, because a program blocked on a full terminal could never
// reach its end.
std::optional<int> PtySession::waitForExit(std::chrono::milliseconds timeout) {
  Impl& s = *impl_;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Comes before the deadline test, so an end in the last moment still counts.
    s.reap(false);
    if (s.status) break;
    if (Clock::now() >= deadline) return std::nullopt;
    s.pump(10ms);
  }
  // Whatever the program wrote before it ended is still waiting in the master.
  while (s.pump(20ms)) {
  }
  return s.status;
}

std::chrono::microseconds PtySession::cpuTime() const {
  const auto& u = impl_->child->usage();
  // The microsecond parts may add up to more than a second; as durations they carry over, so 0.7 s
  // of user and 0.6 s of system time give 1.3 s.
  return std::chrono::seconds(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         std::chrono::microseconds(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

std::chrono::microseconds PtySession::runningCpuTime() const {
  clockid_t clock;
  timespec ts{};
  // The process's own CPU clock is much finer than the ticks used below, which matters when a test
  // measures a nearly idle program.
  if (clock_getcpuclockid(impl_->pid, &clock) == 0 && clock_gettime(clock, &ts) == 0) {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
  }
  // Fall back to the clock ticks of /proc/<pid>/stat (user and system time, fields 14 and 15).
  std::ifstream in("/proc/" + std::to_string(impl_->pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The second field is the program's name in parentheses and may itself hold blanks or
  // parentheses, so the split starts after the last one. Skipping ") " lands on field 3, where the
  // count below begins.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::chrono::microseconds(-1);
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long long utime = 0;
  long long stime = 0;
  for (int number = 3; fields >> field; ++number) {
    if (number == 14) utime = std::stoll(field);
    if (number == 15) {
      stime = std::stoll(field);
      break;
    }
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  // Multiplied before the division to keep the fraction: 5 ticks at 100 a second give 50000
  // microseconds, not 0.
  return std::chrono::microseconds((utime + stime) * 1000000 / ticks);
}

pid_t PtySession::pid() const { return impl_->pid; }

std::optional<termios> PtySession::terminalModes() const {
  termios modes{};
  const int master = impl_->child->master();
  // On Linux the master side answers with the modes of the terminal the program sees, so they can
  // be read without opening the other side.
  if (master < 0 || tcgetattr(master, &modes) != 0) return std::nullopt;
  return modes;
}

bool PtySession::terminalIsCanonicalWithEcho() const {
  termios t{};
  const int master = impl_->child->master();
  if (master < 0 || tcgetattr(master, &t) != 0) return false;
  return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
}

void PtySession::resize(int rows, int columns) {
  Impl& s = *impl_;
  s.pump(0ms);  // what was drawn for the old size is read at the old size
  s.rows = rows;
  s.columns = columns;
  // The emulator changes size before the child's terminal does, so whatever the program redraws in
  // answer meets a screen of the new size.
  vterm_set_size(s.vterm, rows, columns);
  s.child->resize(rows, columns);
}

void PtySession::signal(int signalNumber) {
  // Once the status has been collected, the system may give the number to another process. The
  // test for a positive pid matters as well: kill() with 0 or -1 would reach a whole group or
  // nearly every process.
  if (!impl_->status && impl_->pid > 0) ::kill(impl_->pid, signalNumber);
}

void PtySession::closeTerminal() { impl_->child->closeTerminal(); }

bool PtySession::exited() const {
  // Collects the status if the program has just ended; without that, it would show as running
  // until some other call reaped it.
  impl_->reap(false);
  return impl_->status.has_value();
}

// ---------------------------------------------------------------------------------------------
// A run without a terminal.

PlainRun runWithoutTerminal(SessionOptions options, std::chrono::milliseconds timeout) {
  ChildSetup setup = prepareChild(options);
  int out[2];
  int err[2];
  // Close-on-exec keeps these descriptors out of the program; the copies made by dup2 at 1 and 2
  // lose the flag and stay. A pipe reports its end only when no write side is left open, so the
  // parent closes its own right after the start.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (!setup.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, setup.workingDirectory.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  // The attribute stores a copy of the still empty set, so the program starts with no signal
  // blocked. Filling the same variable afterwards affects only the set of signals put back to
  // their defaults.
  posix_spawnattr_setsigmask(&attributes, &signals);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&signals, sig);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  // A new session: no controlling terminal, whatever the runner has.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, setup.argv[0], &actions, &attributes, setup.argv.data(),
                                   setup.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  ::close(err[1]);
  PlainRun run;
  // posix_spawnp returns the error number instead of setting errno. A failed start comes back as a
  // message in standardError, not as an exception.
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    run.standardError = std::string("cannot start: ") + std::strerror(spawned);
    return run;
  }

  const auto deadline = Clock::now() + timeout;
  // Both pipes are read together: draining one to its end first could leave the program stuck on
  // the other once that was full.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.standardOutput, &run.standardError};
  int open = 2;
  bool late = false;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      late = true;
      break;
    }
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not just POLLIN: a closed write side may report only a hang-up,
      // and the read of 0 bytes is what ends that stream.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll() passes over negative descriptors, and the closing loop below skips them too.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  int raw = 0;
  // Both streams can close a little before the process ends, so it is asked for every 5 ms within
  // the same deadline. If time runs out here or while reading, the program is killed and waited
  // for, and the result keeps the output so far with status as PlainRun sets it.
  if (!late) {
    while (Clock::now() < deadline) {
      if (::waitpid(pid, &raw, WNOHANG) == pid) {
        run.status = statusFromWait(raw);
        return run;
      }
      std::this_thread::sleep_for(5ms);
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &raw, 0);
  return run;
}

}  // namespace pyrelkin::e2e
