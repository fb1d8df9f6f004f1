// A program started in a pseudo-terminal of 80 x 25 with TERM=xterm-256color and a UTF-8
// locale, for the benchmarks that drive the real program and its neighbours through a terminal
// (terminal_footprint, terminal_keystrokes): its output read as it comes, keys written to it,
// and the processor time it used taken when it ends. The terminal and the child are the
// end-to-end tests' own (tests/support/pty).

#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/support/pty/pty_child.hpp"

extern char** environ;

namespace pyrelkin::bench {

using Clock = pty::Clock;

inline double msSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// This process's environment without what would change the terminal, its size, the locale or
// a program's colours and key timing, with TERM=xterm-256color and LANG=C.UTF-8 added.
inline std::vector<std::string> childEnvironment() {
  std::vector<std::string> variables;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name == "LINES" || name == "COLUMNS" || name == "TERM" || name == "LANG" ||
        name == "LANGUAGE" || name == "ESCDELAY" || name.substr(0, 3) == "LC_" ||
        name.substr(0, 7) == "NCURSES" || name == "DIALOGRC") {
      continue;
    }
    variables.emplace_back(entry);
  }
  variables.emplace_back("TERM=xterm-256color");
  variables.emplace_back("LANG=C.UTF-8");
  return variables;
}

// One program in a pseudo-terminal of 80 x 25, started in workingDirectory with no signal
// blocked and each of signalsToDefault put back to its default action (an ignore inherited from
// the benchmark's own start would otherwise pass to it). Killed, if it has not ended, when this
// goes.
class PtyProgram {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  PtyProgram(std::vector<std::string> arguments, const std::string& workingDirectory,
             const std::vector<int>& signalsToDefault = {}) {
    pty::ChildStart start;
    start.arguments = std::move(arguments);
    start.environment = childEnvironment();
    start.workingDirectory = workingDirectory;
    start.rows = kRows;
    start.columns = kColumns;
    start.signalsToDefault = signalsToDefault;
    try {
      child_ = std::make_unique<pty::PtyChild>(start);
    } catch (const std::system_error& error) {
      std::fprintf(stderr, "%s\n", error.what());
      std::exit(1);
    }
  }

  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return child_->pid(); }
  // Just before the fork.
  Clock::time_point started() const { return child_->started(); }
  // When the last bytes were read.
  Clock::time_point lastOutput() const { return lastOutput_; }
  std::size_t outputBytes() const { return total_; }
  // The output since the last forget() (the last 4 KiB of it once it passes 1 MiB).
  const std::string& recent() const { return recent_; }
  void forget() { recent_.clear(); }

  // Reads what has arrived, waiting up to wait for it. True when bytes came.
  bool pump(std::chrono::milliseconds wait) {
    return child_->read(wait, [this](std::string_view bytes) {
      total_ += bytes.size();
      recent_.append(bytes);
      if (recent_.size() > (1u << 20)) recent_.erase(0, recent_.size() - 4096);
      lastOutput_ = Clock::now();
    });
  }

  // Reads until text is in recent(). False when it has not come within timeout.
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (recent_.find(text) == std::string::npos) {
      if (Clock::now() >= deadline) return false;
      pump(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Reads until nothing has come for quiet.
  void settle(std::chrono::milliseconds quiet) {
    while (pump(quiet)) {
    }
  }

  void send(std::string_view bytes) {
    // The program has not read yet: take its output meanwhile, so neither side blocks.
    child_->write(bytes, [this] {
      pollfd p[1] = {{child_->master(), POLLIN | POLLOUT, 0}};
      if (::poll(p, 1, 1000) > 0 && (p[0].revents & POLLIN)) pump(std::chrono::milliseconds(0));
    });
  }

  // Ends the program (SIGTERM, then SIGKILL after 3 s, its output read meanwhile) and returns
  // the processor time it used, user and system, in microseconds.
  double finish() {
    ::kill(child_->pid(), SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!child_->reaped() && Clock::now() < deadline) {
      pump(std::chrono::milliseconds(10));
      child_->reap(false);
    }
    if (!child_->reaped()) {
      ::kill(child_->pid(), SIGKILL);
      child_->reap(true);
    }
    const struct rusage& usage = child_->usage();
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  }

 private:
  std::unique_ptr<pty::PtyChild> child_;
  Clock::time_point lastOutput_;
  std::size_t total_ = 0;
  std::string recent_;
};

// The middle value; the mean of the two middle ones for an even count, -1 for none.
inline double median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The first executable name in a folder of PATH (/usr/bin:/bin when PATH is unset).
inline std::optional<std::string> onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

// path made absolute (the programs start in the office folder, so their paths must not depend
// on where the benchmark runs); unchanged when it cannot be resolved.
inline std::string absolutePath(const std::string& path) {
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    std::string result = resolved;
    std::free(resolved);
    return result;
  }
  return path;
}

}  // namespace pyrelkin::bench
