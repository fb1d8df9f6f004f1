#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pyrelkin::e2e {

using namespace std::chrono_literals;

struct SessionOptions;

// A temporary office folder for one test: a copy of the repository's office/ folder as the
// working directory, and a bin/ folder, first on PATH, holding the stand-in `lp` and pager.
// Removed again when the test ends.
class OfficeFolder {
 public:
  OfficeFolder();
  ~OfficeFolder();
  OfficeFolder(const OfficeFolder&) = delete;
  OfficeFolder& operator=(const OfficeFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }      // the working directory
  const std::filesystem::path& binDir() const { return binDir_; }  // first on PATH
  // What the stand-ins record: lp's input and arguments, the pager's file (see standins/).
  std::filesystem::path recordFile(std::string_view name) const;
  void writeFile(std::string_view name, std::string_view content) const;
  void removeFile(std::string_view name) const;
  std::string readFile(const std::filesystem::path& file) const;

  // The folder the stand-ins record into (PYRELKIN_TEST_RECORD), beside bin/.
  const std::filesystem::path& recordDir() const { return recordDir_; }
  // XDG_STATE_HOME of the sessions, beside bin/ (made by the program when it keeps something):
  // the kept sessions are in its folder pyrelkin/.
  std::filesystem::path stateDir() const { return root_ / "state"; }
  // Session options for the real program in this folder: working directory, bin/ and the
  // record folder filled in.
  SessionOptions sessionOptions() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path path_;
  std::filesystem::path binDir_;
  std::filesystem::path recordDir_;
};

struct SessionOptions {
  std::string program;  // default: the real build/pyrelkin
  std::vector<std::string> arguments;
  std::filesystem::path workingDirectory;
  // Set on top of the defaults (TERM=xterm-256color, LANG=C.UTF-8, PATH=binDir:...);
  // an empty value removes the variable.
  std::vector<std::pair<std::string, std::string>> environment;
  std::filesystem::path binDir;  // put first on PATH when not empty
  int rows = 25;
  int columns = 80;
  // Where the stand-ins record (PYRELKIN_TEST_RECORD); when empty, the folder "record" beside
  // binDir (as OfficeFolder lays it out).
  std::filesystem::path recordDir;
  // Signals the program starts with ignored (every other one at its default).
  std::vector<int> ignoredSignals;
  // Typed on the terminal before the program starts, while the terminal is still in the modes
  // a shell leaves (so a return arrives as a line feed, and is echoed).
  std::string typedAhead;
};

// The colours of one cell as the terminal shows them: palette indices 0-15 (or -1 for the
// terminal's default colour) and the bold attribute.
// A colour given as red-green-blue rather than from the palette shows as -2.
struct CellLook {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;

  bool operator==(const CellLook&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CellLook& look) {
  return out << "{fg " << look.foreground << ", bg " << look.background
             << (look.bold ? ", bold" : "") << (look.reverse ? ", reverse" : "") << "}";
}

// The real program in a pseudo-terminal, its output fed to libvterm so that tests read the
// screen back cell by cell.
class PtySession {
 public:
  explicit PtySession(SessionOptions options);
  ~PtySession();  // kills the child if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(std::string_view bytes);
  // Reads output until the screen contains text (anywhere) or the time runs out.
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = 5s);
  // Reads output until row (1-based) holds exactly text after trailing blanks are trimmed.
  bool waitForRow(int row, std::string_view text, std::chrono::milliseconds timeout = 5s);
  // Reads output until nothing has arrived for quiet (or limit has passed).
  void settle(std::chrono::milliseconds quiet = 150ms, std::chrono::milliseconds limit = 3s);

  // Row (1-based) as UTF-8, trailing blanks trimmed; the whole screen joined with newlines.
  std::string rowText(int row) const;
  std::string screenText() const;
  CellLook look(int row, int column) const;
  int bells() const;
  // Everything the program has written to the terminal so far, raw.
  const std::string& output() const;

  // Waits for the child to end: its exit status, or 128 + n when killed by signal n.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = 5s);
  // Processor time the child used (user + system), valid after waitForExit.
  std::chrono::microseconds cpuTime() const;
  pid_t pid() const;
  // The terminal settings the pty has now (to check that the program gave them back).
  bool terminalIsCanonicalWithEcho() const;
  // All of them, as tcgetattr reads them; empty once the terminal is closed.
  std::optional<termios> terminalModes() const;

  // Reads output until condition holds (checked after every read) or the time runs out.
  bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);
  // Reads output until at least count bells have sounded in all.
  bool waitForBells(int count, std::chrono::milliseconds timeout = 5s);
  // length cells of row from column on (1-based), as UTF-8, blanks kept.
  std::string textAt(int row, int column, int length) const;
  // The cursor as 1-based row and column.
  std::pair<int, int> cursor() const;
  // Whether the program wrote text while the terminal's alternate screen was on (a switch
  // there and straight back, with nothing written in between, does not count).
  bool usedAlternateScreen() const;
  // Whether the alternate screen is on now.
  bool onAlternateScreen() const;
  // Processor time (user + system) the child has used so far, while it still runs.
  std::chrono::microseconds runningCpuTime() const;
  // Gives the terminal a new size (the program gets SIGWINCH); the screen read back follows.
  void resize(int rows, int columns);
  // Sends signal to the child.
  void signal(int signalNumber);
  // Closes the terminal's master side: the program sees its terminal hang up. Nothing can be
  // sent or read afterwards.
  void closeTerminal();
  // Whether the child has ended (and been reaped).
  bool exited() const;

 private:
  struct Impl;
  Impl* impl_;
};

// A run of a program without a terminal: standard input from /dev/null, standard output and
// standard error captured. Same environment rules as PtySession.
struct PlainRun {
  std::optional<int> status;  // empty when it did not end in time (it is killed then)
  std::string standardOutput;
  std::string standardError;
};
PlainRun runWithoutTerminal(SessionOptions options, std::chrono::milliseconds timeout = 5s);

// The real program and the repository, as the test binary was built with them.
std::filesystem::path defaultProgram();
std::filesystem::path sourceDirectory();

}  // namespace pyrelkin::e2e
