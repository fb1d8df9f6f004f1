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
#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"
#include "tests/support/temporary_folder.hpp"

namespace pyrelkin {
namespace {

namespace fs = std::filesystem;
using test_support::ScriptedConsole;
using test_support::ScriptedTerminal;
using test_support::ScriptExhausted;

// Records the commands it is asked to start and answers with a prepared outcome; nothing runs.
class RecordingStarter : public ProcessStarter {
 public:
  ChildStart start(const std::vector<std::string>& argv, const ChildStreams& streams,
                   ChildRole role) override {
    started.push_back(argv);
    lastStreams = streams;
    lastRole = role;
    if (startError != 0) return {-1, startError};
    return {4242, 0};
  }
  ChildEnd wait(pid_t pid) override {
    EXPECT_EQ(pid, 4242);
    ++waits;
    return end;
  }

  std::vector<std::vector<std::string>> started;
  ChildStreams lastStreams;
  ChildRole lastRole = ChildRole::spoolerJob;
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
  void waitKeyHandedOver() override {
    EXPECT_TRUE(handedOver) << "a key read while the program's screen is shown";
    ScriptedTerminal::waitKeyHandedOver();
  }
  bool handedOver = false;
  int takeBacks = 0;
  std::optional<std::string> lastShownBeforeHandOver;
};

// An office folder with the documentation and, spelt in small letters, the form file; what
// the command reports goes to a file in memory.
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

  void run(std::string_view commandLine) { runShellCommand(console, commandLine, surroundings); }

  std::string reported() const {
    std::string text(1024, '\0');
    const ssize_t got = ::pread(reports, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
  }

  TrackingTerminal terminal;
  Console console{terminal};
  RecordingStarter starter;
  test_support::TemporaryFolder temporary{"shell-test"};
  fs::path folder = temporary.path();
  int reports = -1;
  ShellSurroundings surroundings;
};

TEST(PagerCommand, WordsOfThePagerVariableElseMoreThatEndsAtTheEnd) {
  struct Case {
    const char* variable;
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {nullptr, {"more", "-e"}},
      {"", {"more", "-e"}},
      {" \t ", {"more", "-e"}},
      {"less", {"less"}},
      {" less -R  -X\t", {"less", "-R", "-X"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pagerCommand(c.variable), c.argv) << (c.variable ? c.variable : "(unset)");
  }
}

TEST(RunShellCommand, ThreeCommandLinesBecomeArgumentVectors) {
  struct Case {
    const char* commandLine;
    std::vector<std::string> pager;  // as the program read it; empty for none
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {"TYPE PYRELKIN.DOC |MORE", {}, {"more", "-e", "PYRELKIN.DOC"}},
      {"TYPE PYRELKIN.DOC |MORE", {"more", "-e"}, {"more", "-e", "PYRELKIN.DOC"}},
      {"TYPE PYRELKIN.DOC |MORE", {"less", "-R", "-X"}, {"less", "-R", "-X", "PYRELKIN.DOC"}},
      {"TYPE PYRELKIN.DOC > PRN", {"less"}, {"lp", "-s", "PYRELKIN.DOC"}},
      // The form file is found under a name that differs only in letter case.
      {"TYPE PYRFORM > PRN", {"less"}, {"lp", "-s", "pyrform"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    ShellFixture f;
    f.surroundings.pager = c.pager;
    f.run(c.commandLine);
    ASSERT_EQ(f.starter.started.size(), 1u);
    std::vector<std::string> argv = f.starter.started.front();
    // The file is passed by its path in the folder it was found in.
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(fs::path(argv.back()).parent_path(), f.folder);
    argv.back() = fs::path(argv.back()).filename().string();
    EXPECT_EQ(argv, c.argv);
    // Both are the user's commands: they get the terminal's foreground, not a spooler's place.
    EXPECT_EQ(f.starter.lastRole, ChildRole::command);
    EXPECT_EQ(f.starter.waits, 1);
    EXPECT_EQ(f.terminal.handOvers(), 1);
    EXPECT_EQ(f.terminal.takeBacks, 1);
    // A command that went well is not followed by a wait for a key.
    EXPECT_EQ(f.reported(), "");
  }
}

TEST(RunShellCommand, PagerHasTheTerminalAndLpDoesNotReadIt) {
  ShellFixture f;
  f.run("TYPE PYRELKIN.DOC |MORE");
  EXPECT_EQ(f.starter.lastStreams.input, STDIN_FILENO);
  EXPECT_EQ(f.starter.lastStreams.output, STDOUT_FILENO);
  f.run("TYPE PYRELKIN.DOC > PRN");
  EXPECT_NE(f.starter.lastStreams.input, STDIN_FILENO);
  EXPECT_NE(f.starter.lastStreams.output, STDOUT_FILENO);
  // lp's own complaint reaches the user, as the shell's would.
  EXPECT_EQ(f.starter.lastStreams.errors, STDERR_FILENO);
}

// Failures inside the command are reported as a shell reports them, then one key is awaited
// with the terminal still handed over, and the program goes on.
TEST(RunShellCommand, FailedCommandReportsItselfAndWaitsForOneKey) {
  struct Case {
    const char* commandLine;
    int startError;
    ChildEnd end;
    const char* report;
  };
  const Case cases[] = {
      {"TYPE PYRELKIN.DOC |MORE", ENOENT, {}, "more: not found\n"},
      {"TYPE PYRFORM > PRN", ENOENT, {}, "lp: not found\n"},
      {"TYPE PYRELKIN.DOC |MORE", EACCES, {}, "more: Permission denied\n"},
      {"TYPE PYRELKIN.DOC > PRN", 0, {false, 1}, "lp: exit status 1\n"},
      {"TYPE PYRELKIN.DOC |MORE", 0, {true, SIGKILL}, "more: killed by signal 9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    ShellFixture f;
    f.starter.startError = c.startError;
    f.starter.end = c.end;
    f.terminal.type({"x", "y"});
    f.run(c.commandLine);
    EXPECT_EQ(f.reported(), c.report);
    EXPECT_EQ(f.terminal.keysLeft(), 1u);
    EXPECT_EQ(f.terminal.takeBacks, 1);
  }
}

TEST(RunShellCommand, MissingFileIsReportedBeforeAnyCommandRuns) {
  for (const char* commandLine : {"TYPE PYRELKIN.DOC |MORE", "TYPE PYRELKIN.DOC > PRN"}) {
    ShellFixture f;
    fs::remove(f.folder / "PYRELKIN.DOC");
    f.terminal.type({" "});
    f.run(commandLine);
    EXPECT_TRUE(f.starter.started.empty());
    EXPECT_EQ(f.reported(), "File not found\n");
    EXPECT_EQ(f.terminal.keysLeft(), 0u);
    EXPECT_EQ(f.terminal.takeBacks, 1);
  }
}

// Leaving the pager with Ctrl+C is no failure to report.
TEST(RunShellCommand, PagerLeftWithControlCIsNotReported) {
  ShellFixture f;
  f.starter.end = {true, SIGINT};
  f.run("TYPE PYRELKIN.DOC |MORE");
  EXPECT_EQ(f.reported(), "");
}

TEST(RunShellCommand, CommandThatCannotStartStopsTheProgram) {
  struct Case {
    int startError;
    const char* message;
  };
  for (const Case& c : {Case{ENOMEM, "Out of memory"}, Case{EAGAIN, "Out of memory"},
                        Case{EMFILE, "Illegal function call"}}) {
    ShellFixture f;
    f.starter.startError = c.startError;
    try {
      f.run("TYPE PYRELKIN.DOC > PRN");
      ADD_FAILURE() << "no stop for error " << c.startError;
    } catch (const ProgramError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    // The stop message is shown on the program's screen, so the terminal is back.
    EXPECT_EQ(f.terminal.takeBacks, 1);
    EXPECT_EQ(f.reported(), "");
  }
}

TEST(RunShellCommand, OtherCommandLinesAreAnIllegalFunctionCall) {
  for (const char* commandLine : {"DIR", "TYPE", "TYPE PYRELKIN.DOC", "TYPE PYRELKIN.DOC > LPT2",
                                  "COPY PYRELKIN.DOC PRN", "TYPE |MORE"}) {
    ShellFixture f;
    EXPECT_THROW(f.run(commandLine), ProgramError) << commandLine;
    EXPECT_EQ(f.terminal.handOvers(), 0);
  }
}

TEST(ParseShellCommand, ReadsBothFormsInAnyLetterCaseAndSpacing) {
  struct Case {
    const char* commandLine;
    const char* file;
    ShellCommand::Action action;
  };
  const Case cases[] = {
      {"TYPE PYRELKIN.DOC |MORE", "PYRELKIN.DOC", ShellCommand::Action::page},
      {"type pyrelkin.doc|more", "pyrelkin.doc", ShellCommand::Action::page},
      {"TYPE PYRELKIN.DOC | MORE", "PYRELKIN.DOC", ShellCommand::Action::page},
      {"TYPE PYRELKIN.DOC > PRN", "PYRELKIN.DOC", ShellCommand::Action::print},
      {"  TYPE  PYRFORM >prn  ", "PYRFORM", ShellCommand::Action::print},
  };
  for (const Case& c : cases) {
    const std::optional<ShellCommand> command = parseShellCommand(c.commandLine);
    ASSERT_TRUE(command.has_value()) << c.commandLine;
    EXPECT_EQ(command->file, c.file);
    EXPECT_EQ(command->action, c.action) << c.commandLine;
  }
}

// The screen the user was looking at is on the display when the command takes over.
TEST(RunShellCommand, ScreenIsShownBeforeTheTerminalIsHandedOver) {
  ShellFixture f;
  f.console.printText("     PRESS THE SPACE BAR NOW ");
  f.run("TYPE PYRELKIN.DOC |MORE");
  ASSERT_TRUE(f.terminal.lastShownBeforeHandOver.has_value());
  EXPECT_EQ(*f.terminal.lastShownBeforeHandOver, "     PRESS THE SPACE BAR NOW");
}

}  // namespace
}  // namespace pyrelkin
