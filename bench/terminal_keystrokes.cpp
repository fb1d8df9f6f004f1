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

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pty_program.hpp"

namespace {

using namespace pyrelkin::bench;
using namespace std::chrono_literals;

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

// One target in a pseudo-terminal, with the signals that end or stop it put back to their default
// actions whatever this benchmark was started with.
class Session : public PtyProgram {
 public:
  Session(const Target& target, const std::string& workingDirectory)
      : PtyProgram(target.argv, workingDirectory,
                   {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP}) {}

  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = 5s) {
    return PtyProgram::waitForText(text, timeout);
  }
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
  for (auto& program : programs) program.second = absolutePath(program.second);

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
