#include "console/devices/shell_command.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/stop/program_error.hpp"
#include "reference/program_information.hpp"
#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"
#include "tests/support/temporary_folder.hpp"

namespace pyrelkin {
namespace {

namespace fs = std::filesystem;
using test_support::ScriptedConsole;
using test_support::ScriptedTerminal;
using test_support::ScriptExhausted;

// Records the commands it is asked to start, and what the file handed over holds, and answers
// with a prepared outcome; nothing runs.
class RecordingStarter : public ProcessStarter {
 public:
  ChildStart start(const std::vector<std::string>& argv, const ChildStreams& streams,
                   ChildRole role) override {
    started.push_back(argv);
    lastStreams = streams;
    lastRole = role;
    const int file = role == ChildRole::command ? streams.file : streams.input;
    handedOver = contentOf(file);
    if (startError != 0) return {-1, startError};
    return {4242, 0};
  }
  ChildEnd wait(pid_t pid) override {
    EXPECT_EQ(pid, 4242);
    ++waits;
    return end;
  }

  static std::string contentOf(int fd) {
    if (fd < 0) return "(none)";
    std::string text(256, '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
  }

  std::vector<std::vector<std::string>> started;
  ChildStreams lastStreams;
  ChildRole lastRole = ChildRole::spoolerJob;
  std::string handedOver;
  int startError = 0;
  ChildEnd end;
  int waits = 0;
};

class TrackingTerminal : public ScriptedTerminal {
 public:
  void show(const CellScreen& screen) override {
    EXPECT_FALSE(handedOver) << "the program's screen shown over the command";
    if (handOvers() == 0) lastShownBeforeHandOver = test_support::trimmedRowText(screen, 1);
  }
  void handOver() override {
    ScriptedTerminal::handOver();
    handedOver = true;
  }
  void takeBack() override {
    EXPECT_TRUE(handedOver);
    handedOver = false;
    ++takeBacks;
  }
  void waitEnterHandedOver() override {
    EXPECT_TRUE(handedOver) << "a key read while the program's screen is shown";
    ScriptedTerminal::waitEnterHandedOver();
  }
  bool handedOver = false;
  int takeBacks = 0;
  std::optional<std::string> lastShownBeforeHandOver;
};

// An office folder with the documentation and, spelt in small letters, the form file; what
// the pager's failures report goes to a file in memory.
struct ShellFixture {
  ShellFixture() {
    std::ofstream(folder / "PYRELKIN.DOC") << "DOCUMENTATION\n";
    std::ofstream(folder / "pyrform") << "FORM\n";
    reports = ::memfd_create("shell-reports", MFD_CLOEXEC);
    surroundings.starter = &starter;
    surroundings.directory = folder;
    surroundings.reportDescriptor = reports;
  }
  ~ShellFixture() { ::close(reports); }

  void run(const ShellCommand& command) { runShellCommand(console, command, surroundings); }

  std::string reported() const { return RecordingStarter::contentOf(reports); }

  TrackingTerminal terminal;
  Console console{terminal};
  RecordingStarter starter;
  test_support::TemporaryFolder temporary{"shell-test"};
  fs::path folder = temporary.path();
  int reports = -1;
  ShellSurroundings surroundings;
};

const std::string kNotice = "   PRESS RETURN OR ENTER TO CONTINUE";

TEST(PagerCommand, WordsOfThePagerVariableElseMoreThatWaitsAtTheEnd) {
  struct Case {
    const char* variable;
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {nullptr, {"more"}},
      {"", {"more"}},
      {" \t ", {"more"}},
      {"less", {"less"}},
      {" less -R  -X\t", {"less", "-R", "-X"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pagerCommand(c.variable), c.argv) << (c.variable ? c.variable : "(unset)");
  }
}

TEST(RunShellCommand, PagerGetsTheTerminalAndTheCheckedFileAsDescriptorThree) {
  struct Case {
    std::vector<std::string> pager;  // as the program read it; empty for none
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {{}, {"more", "/dev/fd/3"}},
      {{"less", "-R", "-X"}, {"less", "-R", "-X", "/dev/fd/3"}},
  };
  for (const Case& c : cases) {
    ShellFixture f;
    f.surroundings.pager = c.pager;
    f.run(kViewDocumentation);
    ASSERT_EQ(f.starter.started.size(), 1u);
    EXPECT_EQ(f.starter.started.front(), c.argv);
    EXPECT_EQ(f.starter.handedOver, "DOCUMENTATION\n");
    EXPECT_EQ(f.starter.lastStreams.input, STDIN_FILENO);
    EXPECT_EQ(f.starter.lastStreams.output, STDOUT_FILENO);
    EXPECT_EQ(f.starter.lastRole, ChildRole::command);
    EXPECT_EQ(f.starter.waits, 1);
    EXPECT_EQ(f.terminal.handOvers(), 1);
    EXPECT_EQ(f.terminal.takeBacks, 1);
    // A pager that went well is not followed by a wait for a key.
    EXPECT_EQ(f.reported(), "");
  }
}

// A print keeps the program's screen: lp reads the file (found whatever its letter case) from
// its standard input, in the background, titled with the file's name.
TEST(RunShellCommand, PrintFeedsTheCheckedFileToTheSpoolerWithoutHandingTheTerminalOver) {
  struct Case {
    const ShellCommand* command;
    std::vector<std::string> argv;
    const char* content;
  };
  const Case cases[] = {
      {&kPrintDocumentation, {"lp", "-s", "-t", "PYRELKIN.DOC"}, "DOCUMENTATION\n"},
      {&kPrintForm, {"lp", "-s", "-t", "PYRFORM"}, "FORM\n"},
  };
  for (const Case& c : cases) {
    ShellFixture f;
    f.run(*c.command);
    ASSERT_EQ(f.starter.started.size(), 1u);
    EXPECT_EQ(f.starter.started.front(), c.argv);
    EXPECT_EQ(f.starter.handedOver, c.content);
    EXPECT_EQ(f.starter.lastRole, ChildRole::spoolerJob);
    EXPECT_NE(f.starter.lastStreams.output, STDOUT_FILENO);
    EXPECT_NE(f.starter.lastStreams.errors, STDERR_FILENO);
    EXPECT_EQ(f.terminal.handOvers(), 0);
    EXPECT_EQ(f.terminal.bells(), 0);
  }
}

// The pager's failures are reported on the terminal it had, as a shell reports them, followed
// by the notice; only Enter goes on (other keys ring the bell).
TEST(RunShellCommand, FailedPagerReportsItselfAndWaitsForEnter) {
  struct Case {
    int startError;
    ChildEnd end;
    const char* report;
  };
  const Case cases[] = {
      {ENOENT, {}, "more: not found\n"},
      {EACCES, {}, "more: Permission denied\n"},
      {0, {false, 1}, "more: exit status 1\n"},
      {0, {true, SIGKILL}, "more: killed by signal 9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    ShellFixture f;
    f.starter.startError = c.startError;
    f.starter.end = c.end;
    f.terminal.type({"x", "\r", "y"});
    f.run(kViewDocumentation);
    EXPECT_EQ(f.reported(), c.report + kNotice + "\n");
    EXPECT_EQ(f.terminal.bells(), 1);
    EXPECT_EQ(f.terminal.keysLeft(), 1u);
    EXPECT_EQ(f.terminal.takeBacks, 1);
  }
}

// The pager's name comes from PAGER: the report shows it through the filter of outside text,
// its control characters as '?', so that it cannot retitle the window or paint the terminal.
TEST(RunShellCommand, FailedPagerIsNamedWithoutItsControlCharacters) {
  struct Case {
    std::string pager;
    const char* named;
  };
  const Case cases[] = {
      {"/x/\x1b]0;T\x07\x1b[31mR", "/x/?]0;T??[31mR"},
      {"/x/\xc2\x9b"
       "2J\xc2\x85",
       "/x/?2J?"},
      {std::string("/x/\0\x7f", 5), "/x/??"},
      // Not UTF-8: code page 437, where the byte 0x9B is the cent sign.
      {"/x/\x9b"
       "2J\x82",
       "/x/\xc2\xa2"
       "2J\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    for (const int startError : {ENOENT, 0}) {
      ShellFixture f;
      f.surroundings.pager = {c.pager, "-R"};
      f.starter.startError = startError;
      f.starter.end = {false, 1};
      f.terminal.type({"\r"});
      f.run(kViewDocumentation);
      EXPECT_EQ(f.reported(), std::string(c.named) +
                                  (startError != 0 ? ": not found\n" : ": exit status 1\n") +
                                  kNotice + "\n");
    }
  }
}

// A failed print is told on the program's screen, under what it showed, with the spooler's
// own words when it said any.
TEST(RunShellCommand, FailedPrintIsToldOnTheProgramsScreenAndWaitsForEnter) {
  struct Case {
    int startError;
    ChildEnd end;
    const char* line;
  };
  const Case cases[] = {
      {ENOENT, {}, "lp: not found"},
      {0, {false, 1}, "lp: exit status 1"},
      {0, {true, SIGKILL}, "lp: killed by signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ShellFixture f;
    f.starter.startError = c.startError;
    f.starter.end = c.end;
    f.console.printLine("     PRESS THE SPACE BAR NOW");
    f.terminal.type({"x", "\r", "y"});
    f.run(kPrintForm);
    const CellScreen& screen = f.console.screen();
    EXPECT_EQ(test_support::trimmedRowText(screen, 1), "     PRESS THE SPACE BAR NOW");
    EXPECT_EQ(test_support::trimmedRowText(screen, 2), "");
    EXPECT_EQ(test_support::trimmedRowText(screen, 3), c.line);
    EXPECT_EQ(test_support::trimmedRowText(screen, 4), "");
    EXPECT_EQ(test_support::trimmedRowText(screen, 5), kNotice);
    EXPECT_EQ(f.terminal.bells(), 1);
    EXPECT_EQ(f.terminal.keysLeft(), 1u);
    EXPECT_EQ(f.terminal.handOvers(), 0);
  }
}

TEST(RunShellCommand, MissingFileIsReportedBeforeAnyCommandRuns) {
  {
    ShellFixture f;
    fs::remove(f.folder / "PYRELKIN.DOC");
    f.terminal.type({"\r"});
    f.run(kViewDocumentation);
    EXPECT_TRUE(f.starter.started.empty());
    EXPECT_EQ(f.reported(), "File not found\n" + kNotice + "\n");
    EXPECT_EQ(f.terminal.takeBacks, 1);
  }
  {
    ShellFixture f;
    fs::remove(f.folder / "pyrform");
    f.terminal.type({"\r"});
    f.run(kPrintForm);
    EXPECT_TRUE(f.starter.started.empty());
    EXPECT_EQ(test_support::trimmedRowText(f.console.screen(), 2), "File not found");
    EXPECT_EQ(f.terminal.keysLeft(), 0u);
  }
}

// Leaving the pager with Ctrl+C is no failure to report.
TEST(RunShellCommand, PagerLeftWithControlCIsNotReported) {
  ShellFixture f;
  f.starter.end = {true, SIGINT};
  f.run(kViewDocumentation);
  EXPECT_EQ(f.reported(), "");
}

TEST(RunShellCommand, CommandThatCannotStartStopsTheProgram) {
  struct Case {
    const ShellCommand* command;
    int startError;
    const char* message;
  };
  for (const Case& c : {Case{&kPrintDocumentation, ENOMEM, "Out of memory"},
                        Case{&kViewDocumentation, EAGAIN, "Out of memory"},
                        Case{&kPrintForm, EMFILE, "Illegal function call"}}) {
    ShellFixture f;
    f.starter.startError = c.startError;
    try {
      f.run(*c.command);
      ADD_FAILURE() << "no stop for error " << c.startError;
    } catch (const ProgramError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    // The stop message is shown on the program's screen, so the terminal is back.
    EXPECT_EQ(f.terminal.takeBacks, f.terminal.handOvers());
    EXPECT_EQ(f.reported(), "");
  }
}

// The screen the user was looking at is on the display when the command takes over.
TEST(RunShellCommand, ScreenIsShownBeforeTheTerminalIsHandedOver) {
  ShellFixture f;
  f.console.printText("     PRESS THE SPACE BAR NOW ");
  f.run(kViewDocumentation);
  ASSERT_TRUE(f.terminal.lastShownBeforeHandOver.has_value());
  EXPECT_EQ(*f.terminal.lastShownBeforeHandOver, "     PRESS THE SPACE BAR NOW");
}

}  // namespace
}  // namespace pyrelkin
