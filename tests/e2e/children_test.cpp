// The pager and the spooler as the program's children, through the real program: suspend and
// resume from an interactive shell while the pager runs, Ctrl+C and other keys while a file or a
// report prints, a spooler that never answers, and the last page of a short manual.

#include <gtest/gtest.h>
#include <signal.h>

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

// Ctrl+\ and other keys typed while a file prints are dropped, never echoed; Ctrl+C cancels the
// print, nothing is queued, and the program goes on to the limits menu.
TEST_F(Printing, ControlCCancelsAFileThatPrintsAndOtherKeysAreDropped) {
  for (const char* choice : {"6", "7"}) {
    SCOPED_TRACE(choice);
    ASSERT_NO_FATAL_FAILURE(startWith({{"PYRELKIN_TEST_LP_SLOW", "1"}}));
    PtySession& s = *session_;
    s.send("g");
    ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
    s.send(choice);
    ASSERT_TRUE(s.waitForRow(5, "           PRESS THE SPACE BAR NOW")) << s.screenText();
    s.send(" ");
    ASSERT_NO_FATAL_FAILURE(waitForSlowSpooler());
    s.send(
        "\x1c"
        "abc\r5");
    s.settle();
    EXPECT_EQ(s.rowText(6), "") << s.screenText();
    EXPECT_EQ(s.rowText(7), "") << s.screenText();
    s.send("\x03");
    ASSERT_TRUE(s.waitForRow(9, kContinue)) << s.screenText();
    EXPECT_EQ(s.rowText(7), "lp: cancelled");
    EXPECT_FALSE(jobQueued());
    s.send("\r");
    ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
    // The keys typed during the print did nothing: no view or pager came up.
    EXPECT_FALSE(fs::exists(office_.recordFile("pager.args")));
    s.send("8");
    ASSERT_TRUE(atOptionsMenu(s));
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
