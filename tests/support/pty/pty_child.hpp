#pragma once

// A program started in a pseudo-terminal of its own: what the end-to-end tests and the
// terminal benchmarks both drive the real program (and its neighbours) through.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pyrelkin::pty {

using Clock = std::chrono::steady_clock;

struct ChildStart {
  // arguments[0] is looked up on the child's PATH.
  std::vector<std::string> arguments;
  // The child's whole environment, as NAME=value.
  std::vector<std::string> environment;
  // Empty: this process's. A folder the child cannot enter ends it with status 126.
  std::string workingDirectory;
  int rows = 25;
  int columns = 80;
  // The child starts with no signal blocked and these put back to their default action (all of
  // them with allSignalsToDefault), then signalsIgnored ignored, as nohup leaves SIGHUP.
  bool allSignalsToDefault = false;
  std::vector<int> signalsToDefault;
  std::vector<int> signalsIgnored;
  // No core file from a program ended by a signal.
  bool noCoreFile = false;
  // The child waits before it starts the program until releaseStart(): for keys typed ahead
  // while the terminal is still in the modes a shell leaves.
  bool holdStart = false;
};

class PtyChild {
 public:
  // Throws std::system_error when the terminal or the child cannot be made.
  explicit PtyChild(const ChildStart& start);
  // Kills the child (SIGKILL) if it has not been reaped, and closes the terminal.
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  pid_t pid() const { return pid_; }
  // The terminal's master side (non-blocking); -1 once closed.
  int master() const { return master_; }
  // Just before the child was made.
  Clock::time_point started() const { return started_; }

  // Lets a child started with holdStart go on to start the program.
  void releaseStart();

  // Reads what has arrived, waiting up to wait for the first bytes, and hands each piece to
  // sink. True when bytes came. Once nobody holds the terminal's other side any more (or it was
  // closed here), ended() is true and nothing is read again.
  bool read(std::chrono::milliseconds wait, const std::function<void(std::string_view)>& sink);
  bool ended() const { return ended_; }

  // Writes all of bytes; whenever the terminal takes no more, calls blocked (which should read
  // the program's output, so that neither side waits for the other) and goes on.
  void write(std::string_view bytes, const std::function<void()>& blocked);

  // Gives the terminal a new size (the program gets SIGWINCH).
  void resize(int rows, int columns);
  // Closes the master side: the program sees its terminal hang up.
  void closeTerminal();

  // Reaps the child once it has ended (waiting for it with block). True once reaped.
  bool reap(bool block);
  bool reaped() const { return waitStatus_.has_value(); }
  // The wait status, once reaped: the exit status, or 128 + n when ended by signal n.
  std::optional<int> status() const;
  // The processor time the child used, once reaped.
  const struct rusage& usage() const { return usage_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int startGate_ = -1;  // write end: closing it lets a held child go on
  bool ended_ = false;
  Clock::time_point started_;
  std::optional<int> waitStatus_;
  struct rusage usage_ {};
};

}  // namespace pyrelkin::pty
