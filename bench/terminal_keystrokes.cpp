// Keystrokes through a pseudo-terminal, side by side: the real program at a number prompt and
// `dialog --inputbox`, in one run, with the same keys.
//
// For each program it measures
//   - start-up: the time from the start to the last byte of the first complete screen (the
//     median of several starts);
//   - bytes per echoed key: digits and Backspaces typed one at a time, each one's output
//     waited for;
//   - processor time per key: 20,000 digits, each run of eight taken back with Backspace so the
//     line never overflows, pasted as fast as the program reads them. The processor time
//     (user + system, from wait4) of a run with the paste less that of the same run without it,
//     divided by the keys.
// The programs take turns over three rounds, and each figure is the median of its rounds, so
// that a machine busy for a moment weighs on every program alike.
//
// Usage: terminal_keystrokes [--program LABEL=PATH]... [--office DIR] [--digits N]
// Without --program the program built beside this one is measured. dialog is looked for on
// PATH and left out with a note when it is missing.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kRounds = 3;
constexpr int kStartupsPerRound = 5;
constexpr int kPacedDigits = 100;
constexpr int kRunLength = 8;  // digits typed before they are all taken back

struct Target {
  std::string label;
  std::vector<std::string> argv;
  // Text the first complete screen holds, and the keys (with the text each waits for) that lead
  // from it to the number prompt.
  std::string readyText;
  std::vector<std::pair<std::string, std::string>> navigation;
};

struct Figures {
  double startupMs = 0;
  double bytesPerDigit = 0;
  double bytesPerBackspace = 0;
  double cpuPerKeyUs = 0;
  int keys = 0;
  bool ok = true;
  std::string failure;
};

double msSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

std::vector<std::string> childEnvironment() {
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

// One program in a pseudo-terminal of 80 x 25.
class Session {
 public:
  Session(const Target& target, const std::string& workingDirectory) {
    std::vector<std::string> environment = childEnvironment();
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = target.argv;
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
      for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP}) ::signal(sig, SIG_DFL);
      environ = envp.data();
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  ~Session() {
    if (!reaped_) {
      ::kill(pid_, SIGKILL);
      reap();
    }
    ::close(master_);
  }

  Clock::time_point started() const { return started_; }
  Clock::time_point lastOutput() const { return lastOutput_; }
  std::size_t outputBytes() const { return total_; }
  const std::string& recent() const { return recent_; }
  void forget() { recent_.clear(); }

  // Reads what has arrived, waiting up to wait for it. True when bytes came.
  bool pump(std::chrono::milliseconds wait) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
    return drain();
  }

  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = Clock::now() + timeout;
    while (recent_.find(text) == std::string::npos) {
      if (Clock::now() >= deadline) return false;
      pump(20ms);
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

  // Ends the program and returns the processor time it used, in microseconds.
  double finish() {
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + 3s;
    while (!reaped_ && Clock::now() < deadline) {
      pump(10ms);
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

bool reachPrompt(Session& session, const Target& target, Figures& figures) {
  if (!session.waitForText(target.readyText)) {
    figures.ok = false;
    figures.failure = "the first screen never came";
    return false;
  }
  session.settle(100ms);
  for (const auto& [keys, text] : target.navigation) {
    session.forget();
    session.send(keys);
    if (!session.waitForText(text)) {
      figures.ok = false;
      figures.failure = "\"" + text + "\" never came";
      return false;
    }
  }
  session.settle(100ms);
  return true;
}

// Bytes the program writes for one key typed on its own: sent, then read until quiet.
std::size_t bytesForKey(Session& session, char key) {
  const std::size_t before = session.outputBytes();
  session.send(std::string_view(&key, 1));
  session.pump(1000ms);
  session.settle(15ms);
  return session.outputBytes() - before;
}

void measurePaced(Session& session, Figures& figures) {
  std::size_t digitBytes = 0;
  std::size_t backspaceBytes = 0;
  int digits = 0;
  int backspaces = 0;
  while (digits < kPacedDigits) {
    for (int i = 0; i < kRunLength && digits < kPacedDigits; ++i) {
      digitBytes += bytesForKey(session, static_cast<char>('0' + digits % 10));
      ++digits;
    }
    while (backspaces < digits) {
      backspaceBytes += bytesForKey(session, '\x7f');
      ++backspaces;
    }
  }
  figures.bytesPerDigit = static_cast<double>(digitBytes) / digits;
  figures.bytesPerBackspace = static_cast<double>(backspaceBytes) / backspaces;
}

std::string pastedKeys(int digits) {
  std::string keys;
  for (int i = 0; i < digits; i += kRunLength) {
    const int run = std::min(kRunLength, digits - i);
    for (int j = 0; j < run; ++j) keys += static_cast<char>('0' + (i + j) % 10);
    keys.append(static_cast<std::size_t>(run), '\x7f');
  }
  return keys;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One start: the time to the last byte of the first complete screen.
std::optional<double> measureStartup(const Target& target, const std::string& office) {
  Session session(target, office);
  if (!session.waitForText(target.readyText)) return std::nullopt;
  session.settle(100ms);
  const double ms = msSince(session.started(), session.lastOutput());
  session.finish();
  return ms;
}

// The processor time of a run that reaches the prompt, less that of the same run with the keys
// pasted at the prompt, per key.
std::optional<double> measurePaste(const Target& target, const std::string& office,
                                   const std::string& keys, Figures& figures) {
  double withoutPaste = 0;
  {
    Session session(target, office);
    if (!reachPrompt(session, target, figures)) return std::nullopt;
    withoutPaste = session.finish();
  }
  Session session(target, office);
  if (!reachPrompt(session, target, figures)) return std::nullopt;
  session.send(keys);
  session.settle(300ms);
  const double withPaste = session.finish();
  return (withPaste - withoutPaste) / static_cast<double>(keys.size());
}

// Every figure of every target, the targets taking turns in each round so that a machine busy
// for a while weighs on all of them alike; the medians of the rounds.
std::vector<Figures> measureAll(const std::vector<Target>& targets, const std::string& office,
                                int digits) {
  std::vector<Figures> figures(targets.size());
  std::vector<std::vector<double>> startups(targets.size());
  std::vector<std::vector<double>> perKey(targets.size());
  const std::string keys = pastedKeys(digits);
  for (std::size_t t = 0; t < targets.size(); ++t) {
    std::fprintf(stderr, "echo of single keys: %s\n", targets[t].label.c_str());
    Session session(targets[t], office);
    if (reachPrompt(session, targets[t], figures[t])) measurePaced(session, figures[t]);
    session.finish();
    figures[t].keys = static_cast<int>(keys.size());
  }
  for (int round = 1; round <= kRounds; ++round) {
    for (std::size_t t = 0; t < targets.size(); ++t) {
      if (!figures[t].ok) continue;
      std::fprintf(stderr, "round %d of %d: %s\n", round, kRounds, targets[t].label.c_str());
      for (int i = 0; i < kStartupsPerRound; ++i) {
        if (const auto ms = measureStartup(targets[t], office)) {
          startups[t].push_back(*ms);
        } else {
          figures[t].ok = false;
          figures[t].failure = "the first screen never came";
        }
      }
      if (const auto us = measurePaste(targets[t], office, keys, figures[t])) {
        perKey[t].push_back(*us);
      }
    }
  }
  for (std::size_t t = 0; t < targets.size(); ++t) {
    if (!figures[t].ok) continue;
    figures[t].startupMs = median(startups[t]);
    figures[t].cpuPerKeyUs = median(perKey[t]);
  }
  return figures;
}

std::optional<std::string> onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> programs;
  std::string office = std::string(PYRELKIN_SOURCE_DIR) + "/office";
  int digits = 20000;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--program" && i + 1 < argc) {
      const std::string value = argv[++i];
      const auto equals = value.find('=');
      if (equals == std::string::npos) {
        programs.emplace_back("pyrelkin", value);
      } else {
        programs.emplace_back(value.substr(0, equals), value.substr(equals + 1));
      }
    } else if (argument == "--office" && i + 1 < argc) {
      office = argv[++i];
    } else if (argument == "--digits" && i + 1 < argc) {
      digits = std::max(kRunLength, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--program LABEL=PATH]... [--office DIR] [--digits N]\n",
                   argv[0]);
      return 2;
    }
  }
  if (programs.empty()) programs.emplace_back("pyrelkin", PYRELKIN_BINARY);
  // The programs start in the office folder: their paths must not depend on where we are.
  for (auto& program : programs) {
    if (char* absolute = ::realpath(program.second.c_str(), nullptr)) {
      program.second = absolute;
      std::free(absolute);
    }
  }

  std::vector<Target> targets;
  for (const auto& [label, path] : programs) {
    targets.push_back(Target{label,
                             {path},
                             "return key to continue.",
                             {{"\r", "C H O I C E"}, {"a", "ANNUAL SALARY?"}}});
  }
  if (const auto dialog = onPath("dialog")) {
    targets.push_back(
        Target{"dialog", {*dialog, "--inputbox", "ANNUAL SALARY?", "8", "40"}, "ancel", {}});
  } else {
    std::fprintf(stderr, "dialog is not on PATH: measuring without it\n");
  }

  const std::vector<Figures> results = measureAll(targets, office, digits);

  const Figures* reference = targets.back().label == "dialog" ? &results.back() : nullptr;
  std::printf("%d digits pasted (with a Backspace for each), 80 x 25, TERM=xterm-256color\n\n",
              digits);
  std::printf("%-16s %12s %14s %14s %14s %12s\n", "program", "start-up ms", "bytes/digit",
              "bytes/backsp.", "CPU us/key", "CPU ratio");
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Figures& f = results[i];
    if (!f.ok) {
      std::printf("%-16s failed: %s\n", targets[i].label.c_str(), f.failure.c_str());
      continue;
    }
    std::string ratio = "-";
    if (reference != nullptr && reference->ok && reference->cpuPerKeyUs > 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", f.cpuPerKeyUs / reference->cpuPerKeyUs);
      ratio = text;
    }
    std::printf("%-16s %12.1f %14.1f %14.1f %14.1f %12s\n", targets[i].label.c_str(), f.startupMs,
                f.bytesPerDigit, f.bytesPerBackspace, f.cpuPerKeyUs, ratio.c_str());
  }
  std::printf("\nCPU ratio: processor time per key against dialog's (1.00 = the same).\n");
  return 0;
}
