// The pager and the spooler as the program's children, through the real program: suspend and
// resume from an interactive shell while the pager runs, Ctrl+C and other keys while a file or a
// report prints, a spooler that never answers, and the last page of a short manual.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"
#include "tests/e2e/process_probe.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kContinue = "   PRESS RETURN OR ENTER TO CONTINUE";

// The children of pid, from /proc.
std::vector<pid_t> childrenOf(pid_t pid) {
  std::vector<pid_t> children;
  for (const probe::ProcessInfo& info : probe::allProcesses()) {
    if (info.parent == pid && info.state != 'Z') children.push_back(info.pid);
  }
  return children;
}

char stateOf(pid_t pid) {
  for (const probe::ProcessInfo& info : probe::allProcesses()) {
    if (info.pid == pid) return info.state;
  }
  return '?';
}

// The one child of pid, once it is there; 0 when none came.
pid_t onlyChildOf(PtySession& session, pid_t pid) {
  pid_t child = 0;
  session.waitFor([&] {
    const auto children = childrenOf(pid);
    child = children.size() == 1 ? children.front() : 0;
    return child != 0;
  });
  return child;
}

// Processor time used by each process over a while of waiting, in milliseconds.
std::vector<double> cpuMillisecondsOver(std::chrono::milliseconds wait,
                                        const std::vector<pid_t>& pids) {
  std::vector<double> before;
  for (pid_t pid : pids) before.push_back(probe::cpuSeconds(pid));
  std::this_thread::sleep_for(wait);
  std::vector<double> used;
  for (std::size_t i = 0; i < pids.size(); ++i) {
    used.push_back((probe::cpuSeconds(pids[i]) - before[i]) * 1000.0);
  }
  return used;
}

// The program started by an interactive shell with job control, in the office folder, with the
// default pager (`more`).
class UnderAShell : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionOptions options = office_.sessionOptions();
    options.program = "/bin/bash";
    options.arguments = {"--norc", "--noprofile", "-i"};
    options.environment.emplace_back("PS1", "$ ");
    options.environment.emplace_back("PAGER", "");
    session_ = std::make_unique<PtySession>(options);
    ASSERT_TRUE(session_->waitForText("$")) << session_->screenText();
    session_->send(defaultProgram().string() + "\r");
    ASSERT_TRUE(pastTitleScreen(*session_));
    program_ = onlyChildOf(*session_, session_->pid());
    ASSERT_NE(program_, 0);
  }

  // Stops the program as the shell sees it, then fg: the shell reports the stop on its line.
  void expectStoppedThenContinue(pid_t pager) {
    PtySession& s = *session_;
    ASSERT_TRUE(s.waitForText("Stopped")) << s.screenText();
    ASSERT_TRUE(s.waitFor([&] { return stateOf(program_) == 'T' && stateOf(pager) == 'T'; }));
    s.send("fg\r");
    ASSERT_TRUE(s.waitFor([&] { return stateOf(program_) == 'S' && stateOf(pager) == 'S'; }))
        << "program " << stateOf(program_) << ", pager " << stateOf(pager);
    // Both wait for the user, using no processor time for it.
    const auto used = cpuMillisecondsOver(std::chrono::seconds(2), {program_, pager});
    EXPECT_LT(used[0], 30.0) << "the program spins";
    EXPECT_LT(used[1], 30.0) << "the pager spins";
  }

  OfficeFolder office_;
  std::unique_ptr<PtySession> session_;
  pid_t program_ = 0;
};

TEST_F(UnderAShell, SuspendedAndResumedInThePagerThePagerAnswersKeysAgain) {
  PtySession& s = *session_;
  s.send("g");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  s.send("5");
  ASSERT_TRUE(s.waitForText("PRESS THE SPACE BAR NOW")) << s.screenText();
  s.send(" ");
  ASSERT_TRUE(s.waitForText("--More--(")) << s.screenText();
  const pid_t pager = onlyChildOf(s, program_);
  ASSERT_NE(pager, 0);

  // Stopped from outside, as `kill -TSTP` does.
  ::kill(program_, SIGTSTP);
  ASSERT_NO_FATAL_FAILURE(expectStoppedThenContinue(pager));
  s.send(" ");  // the next page: the pager has the terminal again
  ASSERT_TRUE(s.waitFor([&] { return s.screenText().find("fg") == std::string::npos; }))
      << s.screenText();

  // Stopped from the pager itself, with Ctrl+Z: the program goes with it.
  s.send("\x1a");
  ASSERT_NO_FATAL_FAILURE(expectStoppedThenContinue(pager));
  s.send("q");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  s.send("8");
  ASSERT_TRUE(atOptionsMenu(s));
  s.send("h");
  ASSERT_TRUE(s.waitFor([&] { return childrenOf(s.pid()).empty(); }));
  s.send("exit\r");
  EXPECT_EQ(s.waitForExit(), 0);
}

// Job control while the pager has the terminal, under an interactive shell, with each kind of
// pager: util-linux `more` (the default), `less`, and the stand-in pager that waits with a child
// of its own. Whatever happens to the program, the shell must read its next command afterwards:
// the terminal's foreground stays the shell's once the program has been stopped or ended.
struct PagerKind {
  const char* name;
  const char* pager;  // PAGER; "standin" for the stand-in pager that waits
  bool answersKeys;   // q leaves it
};

enum class JobSteps { stopThenKill, stopBackgroundThenKill, stopBackgroundThenForeground };

struct ShellCase {
  PagerKind pager;
  JobSteps steps;
};

void PrintTo(const ShellCase& c, std::ostream* out) {
  *out << c.pager.name << " " << static_cast<int>(c.steps);
}

std::string shellCaseName(const ::testing::TestParamInfo<ShellCase>& info) {
  const char* steps[] = {"StopThenKill", "StopBackgroundThenKill", "StopBackgroundThenForeground"};
  return std::string(info.param.pager.name) + steps[static_cast<int>(info.param.steps)];
}

class ShellKeepsItsTerminal : public ::testing::TestWithParam<ShellCase> {
 protected:
  // The program started by the shell, with the manual in the pager.
  void startInThePager(const PagerKind& kind) {
    SessionOptions options = office_.sessionOptions();
    options.program = "/bin/bash";
    options.arguments = {"--norc", "--noprofile", "-i"};
    options.environment.emplace_back("PS1", "$ ");
    if (std::string_view(kind.pager) == "standin") {
      options.environment.emplace_back("PAGER", (office_.binDir() / "pager").string());
      options.environment.emplace_back("PYRELKIN_TEST_PAGER_SLEEP", "1");
    } else {
      options.environment.emplace_back("PAGER", kind.pager);
    }
    session_ = std::make_unique<PtySession>(options);
    PtySession& s = *session_;
    ASSERT_TRUE(s.waitForText("$")) << s.screenText();
    s.send(defaultProgram().string() + "\r");
    ASSERT_TRUE(pastTitleScreen(s));
    program_ = onlyChildOf(s, s.pid());
    ASSERT_NE(program_, 0);
    s.send("g");
    ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
    s.send("5");
    ASSERT_TRUE(s.waitForText("PRESS THE SPACE BAR NOW")) << s.screenText();
    s.send(" ");
    pager_ = onlyChildOf(s, program_);
    ASSERT_NE(pager_, 0);
    // The pager is waiting for the user: asleep, with its screen or its child.
    ASSERT_TRUE(s.waitFor([&] { return stateOf(pager_) == 'S'; }));
    s.settle();
  }

  // The shell answers a command: it has its terminal.
  void expectTheShellReads() {
    PtySession& s = *session_;
    s.send("echo ok$((40+2))\r");
    EXPECT_TRUE(s.waitForText("ok42")) << s.screenText();
  }

  OfficeFolder office_;
  std::unique_ptr<PtySession> session_;
  pid_t program_ = 0;
  pid_t pager_ = 0;
};

TEST_P(ShellKeepsItsTerminal, AfterAStopInThePager) {
  const ShellCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startInThePager(c.pager));
  PtySession& s = *session_;
  s.send("\x1a");
  ASSERT_TRUE(s.waitForText("Stopped")) << s.screenText();
  ASSERT_TRUE(s.waitFor([&] { return stateOf(program_) == 'T'; }));
  if (c.steps != JobSteps::stopThenKill) {
    // Continued in the background while its pager is stopped, the program stops again as a
    // background job that wants its terminal does.
    // The shell tells of it before its next prompt.
    s.send("bg\r");
    ASSERT_TRUE(s.waitForText("&")) << s.screenText();
    ASSERT_TRUE(s.waitFor([&] { return stateOf(program_) == 'T' && stateOf(pager_) == 'T'; }));
    s.send("\r");
    ASSERT_TRUE(s.waitFor([&] {
      const std::string text = s.screenText();
      const std::size_t first = text.find("Stopped");
      return first != std::string::npos && text.find("Stopped", first + 1) != std::string::npos;
    })) << s.screenText();
  }
  if (c.steps == JobSteps::stopBackgroundThenForeground) {
    s.send("fg\r");
    ASSERT_TRUE(s.waitFor([&] { return stateOf(program_) == 'S' && stateOf(pager_) == 'S'; }))
        << "program " << stateOf(program_) << ", pager " << stateOf(pager_);
    if (c.pager.answersKeys) {
      s.send("q");
      ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
      s.send("8");
      ASSERT_TRUE(atOptionsMenu(s));
      s.send("h");
    } else {
      ::kill(program_, SIGTERM);
    }
    ASSERT_TRUE(s.waitFor([&] { return childrenOf(s.pid()).empty(); }));
  } else {
    s.send("kill %1\r");
    ASSERT_TRUE(s.waitFor([&] { return childrenOf(s.pid()).empty(); })) << s.screenText();
  }
  ASSERT_NO_FATAL_FAILURE(expectTheShellReads());
  s.send("exit\r");
  EXPECT_EQ(s.waitForExit(), 0);
}

constexpr PagerKind kMore{"More", "", true};
constexpr PagerKind kLess{"Less", "less", true};
constexpr PagerKind kStandIn{"WaitingStandIn", "standin", false};

INSTANTIATE_TEST_SUITE_P(Pagers, ShellKeepsItsTerminal,
                         ::testing::Values(ShellCase{kMore, JobSteps::stopThenKill},
                                           ShellCase{kMore, JobSteps::stopBackgroundThenKill},
                                           ShellCase{kMore, JobSteps::stopBackgroundThenForeground},
                                           ShellCase{kLess, JobSteps::stopThenKill},
                                           ShellCase{kLess, JobSteps::stopBackgroundThenKill},
                                           ShellCase{kLess, JobSteps::stopBackgroundThenForeground},
                                           ShellCase{kStandIn, JobSteps::stopThenKill},
                                           ShellCase{kStandIn, JobSteps::stopBackgroundThenKill},
                                           ShellCase{kStandIn,
                                                     JobSteps::stopBackgroundThenForeground}),
                         shellCaseName);

// Output held by Ctrl+S while the pager has the terminal: an ending signal still ends the
// program, with its usual status, and the shell gets its terminal back.
class HeldOutput : public ShellKeepsItsTerminal {};

TEST_F(HeldOutput, AnEndingSignalEndsTheProgramAndTheShellReadsOn) {
  const struct {
    PagerKind pager;
    int signal;
  } cases[] = {{kMore, SIGTERM}, {kMore, SIGHUP}, {kStandIn, SIGINT}, {kLess, SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pager.name) + " " + strsignal(c.signal));
    session_.reset();
    ASSERT_NO_FATAL_FAILURE(startInThePager(c.pager));
    PtySession& s = *session_;
    s.send("\x13");  // Ctrl+S
    s.settle();
    ::kill(program_, c.signal);
    // Ended well within this: the pager's grace and the reset's take about a second at most.
    ASSERT_TRUE(s.waitFor([&] { return childrenOf(s.pid()).empty(); }, 5s)) << s.screenText();
    s.send("\x11");  // Ctrl+Q, as the user would once the screen shows nothing new
    s.send("echo st$?\r");
    EXPECT_TRUE(s.waitForText("st" + std::to_string(128 + c.signal))) << s.screenText();
    ASSERT_NO_FATAL_FAILURE(expectTheShellReads());
  }
}

class Printing : public ProgramTest {
 protected:
  void startWith(std::vector<std::pair<std::string, std::string>> environment) {
    SessionOptions options = withStandInPager(office_);
    for (auto& variable : environment) options.environment.push_back(std::move(variable));
    ASSERT_NO_FATAL_FAILURE(startAtMenu(options));
  }
  // The stand-in lp started, and waiting before it reads its input.
  void waitForSlowSpooler() {
    ASSERT_TRUE(session_->waitFor([&] { return fs::exists(office_.recordFile("lp.child")); }))
        << session_->screenText();
  }
  bool jobQueued() const { return fs::exists(office_.recordFile("lp.count")); }
  // The buyer, then menu B up to the question of the titled copy.
  void conventionalRun() {
    ASSERT_TRUE(enteredBuyer(*session_, "1"));
    ASSERT_TRUE(enteredConventionalTerms(*session_));
  }
};

// Keys typed while a file prints, and one typed ahead with the space that starts it, are not
// echoed; they stay typed ahead and are answered after the print, in order. Only Ctrl+C is
// taken at once: it cancels the print, and the keys typed around it still follow.
TEST_F(Printing, KeysTypedWhileAFilePrintsAreAnsweredAfterItAndControlCCancels) {
  for (const char* choice : {"6", "7"}) {
    SCOPED_TRACE(choice);
    ASSERT_NO_FATAL_FAILURE(startWith({{"PYRELKIN_TEST_LP_SLOW", "1"}}));
    PtySession& s = *session_;
    // Printed: 8 (back to the options menu) typed ahead with the space.
    s.send("g");
    ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
    s.send(choice);
    ASSERT_TRUE(s.waitForRow(5, "           PRESS THE SPACE BAR NOW")) << s.screenText();
    s.send(" 8");
    ASSERT_NO_FATAL_FAILURE(waitForSlowSpooler());
    s.settle();
    EXPECT_EQ(s.rowText(6), "") << s.screenText();
    EXPECT_EQ(s.rowText(3), "     *** MAKE SURE YOUR PRINTER IS ON AND READY ***")
        << s.screenText();
    // The spooler goes on and takes the file; then the 8 is answered.
    const pid_t spoolerWait = std::stoi(office_.readFile(office_.recordFile("lp.child")));
    ::kill(spoolerWait, SIGTERM);
    ASSERT_TRUE(atOptionsMenu(s)) << s.screenText();
    EXPECT_TRUE(jobQueued());
    fs::remove(office_.recordFile("lp.child"));
    fs::remove(office_.recordFile("lp.count"));

    // Cancelled: Enter (past the failure's notice) and 8 typed during the print, then Ctrl+C.
    s.send("g");
    ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
    s.send(choice);
    ASSERT_TRUE(s.waitForRow(5, "           PRESS THE SPACE BAR NOW")) << s.screenText();
    s.send(" ");
    ASSERT_NO_FATAL_FAILURE(waitForSlowSpooler());
    s.send("\r8");
    s.settle();
    EXPECT_EQ(s.rowText(6), "") << s.screenText();
    EXPECT_EQ(s.rowText(7), "") << s.screenText();
    s.send("\x03");
    ASSERT_TRUE(atOptionsMenu(s)) << s.screenText();
    EXPECT_FALSE(jobQueued());
    EXPECT_FALSE(fs::exists(office_.recordFile("pager.args")));
    s.send("h");
    EXPECT_EQ(s.waitForExit(), 0);
    fs::remove(office_.recordFile("lp.child"));
  }
}

// A spooler that takes nothing is given up after the time limit (short here): for the file, the
// failure and the notice; for a report's copy, the stop screen with lp's own words above it.
TEST_F(Printing, ASpoolerThatNeverAnswersIsGivenUp) {
  ASSERT_NO_FATAL_FAILURE(startWith({{"PYRELKIN_TEST_LP_SLOW", "1"},
                                     {"PYRELKIN_TEST_LP_SAY", "lp: waiting for the scheduler"},
                                     {"PYRELKIN_SPOOLER_TIMEOUT_MS", "600"}}));
  PtySession& s = *session_;
  s.send("g");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  s.send("7");
  ASSERT_TRUE(s.waitForRow(5, "           PRESS THE SPACE BAR NOW")) << s.screenText();
  s.send(" ");
  ASSERT_TRUE(s.waitForRow(9, kContinue)) << s.screenText();
  EXPECT_EQ(s.rowText(7), "lp: timed out");
  EXPECT_FALSE(jobQueued());
  s.send("\r");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  s.send("8");
  ASSERT_TRUE(atOptionsMenu(s));

  ASSERT_NO_FATAL_FAILURE(conventionalRun());
  answer("     PRESS Y OR N  ?", "y");
  ASSERT_TRUE(s.waitForText("THEN PRESS ENTER OR RETURN")) << s.screenText();
  s.send("\r");
  ASSERT_TRUE(s.waitForText("Hit any key to return to system", 5s)) << s.screenText();
  const std::string screen = s.screenText();
  EXPECT_NE(screen.find("lp: waiting for the scheduler\nDevice timeout in module PYRELKIN"),
            std::string::npos)
      << screen;
  EXPECT_FALSE(jobQueued());
  std::this_thread::sleep_for(600ms);
  s.send("x");
  EXPECT_EQ(s.waitForExit(), 0);
}

// Ctrl+C while a report's copy waits for the spooler ends the program as in an entry line.
TEST_F(Printing, ControlCDuringAReportsCopyBreaksOff) {
  ASSERT_NO_FATAL_FAILURE(startWith({{"PYRELKIN_TEST_LP_SLOW", "1"}}));
  PtySession& s = *session_;
  ASSERT_NO_FATAL_FAILURE(conventionalRun());
  answer("     PRESS Y OR N  ?", "n");
  answer("     PRESS Y OR N  ?", "y");
  ASSERT_NO_FATAL_FAILURE(waitForSlowSpooler());
  s.send("\x03");
  ASSERT_TRUE(s.waitForText("*Break*")) << s.screenText();
  ASSERT_TRUE(s.waitForText("Hit any key to return to system")) << s.screenText();
  EXPECT_FALSE(jobQueued());
  std::this_thread::sleep_for(600ms);
  s.send("x");
  EXPECT_EQ(s.waitForExit(), 0);
}

// With the default pager, a manual shorter than a screen stays in view until a key.
TEST_F(ProgramTest, AShortManualStaysOnTheScreenUntilAKey) {
  office_.writeFile("PYRELKIN.DOC", "SHORT MANUAL\nLAST LINE OF IT\n");
  SessionOptions options = office_.sessionOptions();
  options.environment.emplace_back("PAGER", "");
  ASSERT_NO_FATAL_FAILURE(startAtMenu(options));
  PtySession& s = *session_;
  s.send("g");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  s.send("5");
  ASSERT_TRUE(s.waitForText("PRESS THE SPACE BAR NOW")) << s.screenText();
  s.send(" ");
  ASSERT_TRUE(s.waitForText("LAST LINE OF IT")) << s.screenText();
  s.settle(500ms);
  EXPECT_NE(s.screenText().find("SHORT MANUAL"), std::string::npos) << s.screenText();
  EXPECT_NE(s.screenText().find("LAST LINE OF IT"), std::string::npos) << s.screenText();
  EXPECT_EQ(s.screenText().find(kLimitsTitle), std::string::npos) << s.screenText();
  s.send("q");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  s.send("8");
  ASSERT_TRUE(atOptionsMenu(s));
  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace
}  // namespace pyrelkin::e2e
