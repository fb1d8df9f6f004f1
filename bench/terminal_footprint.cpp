// What the program costs a terminal and the machine, side by side with a minimal curses program
// that paints one full frame (bench/minimal_frame.cpp, and the same in C, bench/minimal_frame.c)
// and with `dialog`, in one run, each in a
// pseudo-terminal of 80 x 25 with TERM=xterm-256color and a UTF-8 locale:
//
//   - start-up: the time from the start to the last byte of the first complete screen (the
//     title screen; the frame; dialog's info box), the median of several starts;
//   - bytes written for that first screen, for the options menu after Enter, and for one
//     character typed into an entry line and echoed (the program's annual-salary prompt, the
//     minimal program's bottom row, dialog's input box): medians;
//   - memory once the first screen stands, from /proc/PID/smaps_rollup: resident (Rss), private
//     (Private_Clean + Private_Dirty: pages no other process maps, the program's own file pages
//     among them) and private dirty (what the process itself wrote: heap, stacks, relocations),
//     medians.
//
// Usage: terminal_footprint [--program PATH] [--minimal PATH] [--minimal-c PATH] [--office DIR]
//                           [--runs N] [--memory-detail]
// --memory-detail also lists, for the last run, each program's private memory by mapping (its
// own file, each library, heap, stack, anonymous), to show where a difference comes from.
// dialog is looked for on PATH and left out with a note when it is missing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pty_program.hpp"

namespace {

using namespace pyrelkin::bench;
using namespace std::chrono_literals;

// Nothing more arrives for this long: the screen is complete.
constexpr auto kQuiet = 300ms;
constexpr int kEchoes = 5;

// One program in a pseudo-terminal, its output counted screen by screen.
class Session : public PtyProgram {
 public:
  using PtyProgram::PtyProgram;

  std::size_t bytes() const { return outputBytes(); }
  double msToLastByte() const { return msSince(started(), lastOutput()); }

  // Reads until text has come (since the last mark) and then nothing for kQuiet. False when
  // the text never came.
  bool awaitScreen(std::string_view text, std::chrono::milliseconds timeout = 10s) {
    if (!waitForText(text, timeout)) return false;
    settle(kQuiet);
    return true;
  }

  // Starts counting afresh: what comes after this belongs to the next screen.
  std::size_t mark() {
    const std::size_t before = outputBytes();
    forget();
    return before;
  }
};

struct Memory {
  double residentKiB = 0;
  double privateKiB = 0;
  double privateDirtyKiB = 0;
};

std::optional<Memory> memoryOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  if (!in) return std::nullopt;
  Memory memory;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    double kib = 0;
    fields >> name >> kib;
    if (name == "Rss:") memory.residentKiB = kib;
    if (name == "Private_Clean:" || name == "Private_Dirty:") memory.privateKiB += kib;
    if (name == "Private_Dirty:") memory.privateDirtyKiB = kib;
  }
  return memory;
}

// Private KiB (clean + dirty) of each mapping with any, by the file mapped or [heap], [stack],
// [anon]; in the order of /proc/PID/smaps.
std::vector<std::pair<std::string, double>> privateByMapping(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::vector<std::pair<std::string, double>> mappings;
  std::string line;
  std::string name;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first.find('-') != std::string::npos && first.back() != ':') {
      std::string permissions, offset, device, inode;
      name.clear();
      fields >> permissions >> offset >> device >> inode >> name;
      if (name.empty()) name = "[anon]";
      continue;
    }
    if (first != "Private_Clean:" && first != "Private_Dirty:") continue;
    double kib = 0;
    fields >> kib;
    if (kib == 0) continue;
    auto found = std::find_if(mappings.begin(), mappings.end(),
                              [&](const auto& mapping) { return mapping.first == name; });
    if (found == mappings.end()) {
      mappings.emplace_back(name, kib);
    } else {
      found->second += kib;
    }
  }
  return mappings;
}

// How one program is driven: its command, the text its first screen ends with, the keys that
// lead to an entry line (with the text that entry line shows), and the key echoed there.
struct Target {
  std::string label;
  std::vector<std::string> argv;
  std::string firstScreenText;
  std::string menuKeys;  // empty: no menu
  std::string menuText;
  std::string entryKeys;
  std::string entryText;
};

struct Figures {
  std::vector<double> startMs, firstBytes, menuBytes, echoBytes, residentKiB, privateKiB,
      privateDirtyKiB;
  std::vector<std::pair<std::string, double>> lastPrivateByMapping;
  std::string failure;
};

void measureOnce(const Target& target, const std::string& office, bool echoes, Figures& figures) {
  Session session(target.argv, office);
  if (!session.awaitScreen(target.firstScreenText)) {
    figures.failure = "its first screen never came";
    return;
  }
  figures.startMs.push_back(session.msToLastByte());
  figures.firstBytes.push_back(static_cast<double>(session.bytes()));
  if (const auto memory = memoryOf(session.pid())) {
    figures.residentKiB.push_back(memory->residentKiB);
    figures.privateKiB.push_back(memory->privateKiB);
    figures.privateDirtyKiB.push_back(memory->privateDirtyKiB);
  }
  figures.lastPrivateByMapping = privateByMapping(session.pid());
  if (!target.menuKeys.empty()) {
    const std::size_t before = session.mark();
    session.send(target.menuKeys);
    if (!session.awaitScreen(target.menuText)) {
      figures.failure = "its menu never came";
      return;
    }
    figures.menuBytes.push_back(static_cast<double>(session.bytes() - before));
  }
  if (!echoes) return;
  if (!target.entryKeys.empty()) {
    session.mark();
    session.send(target.entryKeys);
    if (!session.awaitScreen(target.entryText)) {
      figures.failure = "its entry line never came";
      return;
    }
  }
  for (int i = 0; i < kEchoes; ++i) {
    const std::size_t before = session.mark();
    const char digit = static_cast<char>('1' + i);
    session.send(std::string(1, digit));
    if (!session.awaitScreen(std::string(1, digit), 3s)) {
      figures.failure = "a typed digit was not echoed";
      return;
    }
    figures.echoBytes.push_back(static_cast<double>(session.bytes() - before));
  }
}

void printRow(const char* label, const Figures& f) {
  auto cell = [](const std::vector<double>& values, const char* format) {
    char text[32];
    if (values.empty()) return std::string("-");
    std::snprintf(text, sizeof text, format, median(values));
    return std::string(text);
  };
  std::printf("%-26s %9s %7s %6s %6s %8s %9s %7s%s%s\n", label, cell(f.startMs, "%.2f").c_str(),
              cell(f.firstBytes, "%.0f").c_str(), cell(f.menuBytes, "%.0f").c_str(),
              cell(f.echoBytes, "%.0f").c_str(), cell(f.residentKiB, "%.0f").c_str(),
              cell(f.privateKiB, "%.0f").c_str(), cell(f.privateDirtyKiB, "%.0f").c_str(),
              f.failure.empty() ? "" : "  FAILED: ", f.failure.c_str());
}

void printRatio(const char* what, const std::vector<double>& ours,
                const std::vector<double>& theirs) {
  if (ours.empty() || theirs.empty() || median(theirs) <= 0) return;
  std::printf("  %-38s %6.2f\n", what, median(ours) / median(theirs));
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = PYRELKIN_BINARY;
  std::string minimal = PYRELKIN_MINIMAL_FRAME;
  std::string minimalC = PYRELKIN_MINIMAL_FRAME_C;
  std::string office = std::string(PYRELKIN_SOURCE_DIR) + "/office";
  int runs = 11;
  bool memoryDetail = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 < argc && option == "--program") {
      program = argv[++i];
    } else if (i + 1 < argc && option == "--minimal") {
      minimal = argv[++i];
    } else if (i + 1 < argc && option == "--minimal-c") {
      minimalC = argv[++i];
    } else if (i + 1 < argc && option == "--office") {
      office = argv[++i];
    } else if (i + 1 < argc && option == "--runs") {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (option == "--memory-detail") {
      memoryDetail = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--program PATH] [--minimal PATH] [--minimal-c PATH] [--office DIR] "
                   "[--runs N] [--memory-detail]\n",
                   argv[0]);
      return 2;
    }
  }
  program = absolutePath(program);
  minimal = absolutePath(minimal);
  minimalC = absolutePath(minimalC);
  office = absolutePath(office);
  // A freshly built binary's pages are still dirty in the page cache and would count as the
  // process's own private dirty memory: written back first.
  ::sync();

  const Target ours{"pyrelkin",    {program}, "return key to continue.", "\r",
                    "C H O I C E", "a",       "ANNUAL SALARY?"};
  const Target frame{"minimal ncurses frame", {minimal}, "A FULL FRAME", "", "", "", ""};
  const Target frameC{"minimal ncurses frame, C", {minimalC}, "A FULL FRAME", "", "", "", ""};
  std::vector<Target> others = {frame, frameC};
  const auto dialog = onPath("dialog");
  if (dialog) {
    // The info box stays a second after painting, long enough to read its memory.
    others.push_back(Target{
        "dialog --infobox",
        {*dialog, "--sleep", "2", "--infobox", "PLEASE WAIT: READING THE OFFICE FILES", "8", "50"},
        "OFFICE FILES",
        "",
        "",
        "",
        ""});
    others.push_back(Target{"dialog --inputbox (echo)",
                            {*dialog, "--inputbox", "ANNUAL SALARY?", "8", "40"},
                            "ancel",
                            "",
                            "",
                            "",
                            ""});
  } else {
    std::fprintf(stderr, "dialog is not on PATH: measuring without it\n");
  }

  // The runs are interleaved, so that a slower moment of the machine falls on all alike.
  Figures ourFigures;
  std::vector<Figures> otherFigures(others.size());
  for (int run = 0; run < runs; ++run) {
    measureOnce(ours, office, true, ourFigures);
    for (std::size_t i = 0; i < others.size(); ++i) {
      // The info box takes no keys; the input box is there for its echo and memory.
      const bool echoes = others[i].label != "dialog --infobox";
      measureOnce(others[i], office, echoes, otherFigures[i]);
    }
  }

  std::printf("Medians of %d runs, 80 x 25 pseudo-terminal, TERM=xterm-256color, C.UTF-8\n\n",
              runs);
  std::printf("%-26s %9s %7s %6s %6s %8s %9s %7s\n", "", "start", "first", "menu", "echo",
              "resident", "private", "dirty");
  std::printf("%-26s %9s %7s %6s %6s %8s %9s %7s\n", "", "ms", "bytes", "bytes", "bytes", "KiB",
              "KiB", "KiB");
  printRow(ours.label.c_str(), ourFigures);
  for (std::size_t i = 0; i < others.size(); ++i)
    printRow(others[i].label.c_str(), otherFigures[i]);

  std::printf("\nRatios, pyrelkin to the other (1.00 = the same, below 1 = pyrelkin less):\n");
  const Figures& minimalFigures = otherFigures[0];
  printRatio("start-up / minimal frame", ourFigures.startMs, minimalFigures.startMs);
  printRatio("first-screen bytes / minimal frame", ourFigures.firstBytes,
             minimalFigures.firstBytes);
  printRatio("echo bytes / minimal frame", ourFigures.echoBytes, minimalFigures.echoBytes);
  printRatio("private memory / minimal frame", ourFigures.privateKiB, minimalFigures.privateKiB);
  printRatio("private dirty / minimal frame", ourFigures.privateDirtyKiB,
             minimalFigures.privateDirtyKiB);
  const Figures& minimalCFigures = otherFigures[1];
  printRatio("start-up / minimal frame, C", ourFigures.startMs, minimalCFigures.startMs);
  printRatio("minimal frame start-up / C one", minimalFigures.startMs, minimalCFigures.startMs);
  if (dialog) {
    const Figures& infobox = otherFigures[2];
    const Figures& inputbox = otherFigures[3];
    printRatio("start-up / dialog --infobox", ourFigures.startMs, infobox.startMs);
    printRatio("first-screen bytes / dialog --infobox", ourFigures.firstBytes, infobox.firstBytes);
    printRatio("echo bytes / dialog --inputbox", ourFigures.echoBytes, inputbox.echoBytes);
    printRatio("resident memory / dialog --infobox", ourFigures.residentKiB, infobox.residentKiB);
    printRatio("private memory / dialog --infobox", ourFigures.privateKiB, infobox.privateKiB);
    printRatio("private dirty / dialog --infobox", ourFigures.privateDirtyKiB,
               infobox.privateDirtyKiB);
  }
  if (memoryDetail) {
    auto printDetail = [](const std::string& label, const Figures& f) {
      std::printf("\nPrivate KiB by mapping, %s (last run):\n", label.c_str());
      for (const auto& [name, kib] : f.lastPrivateByMapping)
        std::printf("  %6.0f  %s\n", kib, name.c_str());
    };
    printDetail(ours.label, ourFigures);
    for (std::size_t i = 0; i < others.size(); ++i) printDetail(others[i].label, otherFigures[i]);
  }
  bool failed = !ourFigures.failure.empty();
  for (const Figures& f : otherFigures) failed = failed || !f.failure.empty();
  return failed ? 1 : 0;
}
