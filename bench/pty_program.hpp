// A program started in a pseudo-terminal of 80 x 25 with TERM=xterm-256color and a UTF-8
// locale, for the benchmarks that drive the real program and its neighbours through a terminal
// (terminal_footprint, terminal_keystrokes): its output read as it comes, keys written to it,
// and the processor time it used taken when it ends.

#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace pyrelkin::bench {

using Clock = std::chrono::steady_clock;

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
    std::vector<std::string> environment = childEnvironment();
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
      std::perror("forkpty");
      std::exit(1);
    }
    if (pid_ == 0) {
      if (::chdir(workingDirectory.c_str()) != 0) ::_exit(126);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      for (int sig : signalsToDefault) ::signal(sig, SIG_DFL);
      environ = envp.data();
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  ~PtyProgram() {
    if (!reaped_) {
      ::kill(pid_, SIGKILL);
      reap();
    }
    ::close(master_);
  }

  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return pid_; }
  // Just before the fork.
  Clock::time_point started() const { return started_; }
  // When the last bytes were read.
  Clock::time_point lastOutput() const { return lastOutput_; }
  std::size_t outputBytes() const { return total_; }
  // The output since the last forget() (the last 4 KiB of it once it passes 1 MiB).
  const std::string& recent() const { return recent_; }
  void forget() { recent_.clear(); }

  // Reads what has arrived, waiting up to wait for it. True when bytes came.
  bool pump(std::chrono::milliseconds wait) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
    return drain();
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
    while (!bytes.empty()) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && errno == EAGAIN) {
        // The program has not read yet: take its output meanwhile, so neither side blocks.
        pollfd p[1] = {{master_, POLLIN | POLLOUT, 0}};
        if (::poll(p, 1, 1000) > 0 && (p[0].revents & POLLIN)) drain();
      } else {
        return;
      }
    }
  }

  // Ends the program (SIGTERM, then SIGKILL after 3 s, its output read meanwhile) and returns
  // the processor time it used, user and system, in microseconds.
  double finish() {
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!reaped_ && Clock::now() < deadline) {
      pump(std::chrono::milliseconds(10));
      reap(WNOHANG);
    }
    if (!reaped_) {
      ::kill(pid_, SIGKILL);
      reap();
    }
    return static_cast<double>(usage_.ru_utime.tv_sec + usage_.ru_stime.tv_sec) * 1e6 +
           static_cast<double>(usage_.ru_utime.tv_usec + usage_.ru_stime.tv_usec);
  }

 private:
  bool drain() {
    bool got = false;
    char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) {
        got = true;
        total_ += static_cast<std::size_t>(n);
        recent_.append(buffer, static_cast<std::size_t>(n));
        if (recent_.size() > (1u << 20)) recent_.erase(0, recent_.size() - 4096);
        lastOutput_ = Clock::now();
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // EAGAIN: all read; EIO: the program has gone and the terminal is closed.
      return got;
    }
  }

  void reap(int flags = 0) {
    int status = 0;
    if (::wait4(pid_, &status, flags, &usage_) == pid_) reaped_ = true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point started_;
  Clock::time_point lastOutput_;
  std::size_t total_ = 0;
  std::string recent_;
  bool reaped_ = false;
  struct rusage usage_ {};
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
