// Every way the program can be ended from outside: each signal whose default action ends a
// process, a signal it was started with ignored, and the terminal going away, with and
// without a pager running.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"
#include "tests/e2e/process_probe.hpp"
#include "tests/support/process_state.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

using probe::freshTerminalModes;

// Flags and control characters compared field by field, so that a failure names the field.
void expectSameModes(const std::optional<termios>& actual, const termios& expected) {
  ASSERT_TRUE(actual.has_value());
  EXPECT_EQ(actual->c_iflag, expected.c_iflag);
  EXPECT_EQ(actual->c_oflag, expected.c_oflag);
  EXPECT_EQ(actual->c_cflag, expected.c_cflag);
  EXPECT_EQ(actual->c_lflag, expected.c_lflag);
  for (std::size_t i = 0; i < NCCS; ++i) {
    EXPECT_EQ(actual->c_cc[i], expected.c_cc[i]) << "control character " << i;
  }
}

// The program at its first entry line, menu A's annual salary.
std::unique_ptr<PtySession> atFirstPrompt(SessionOptions options) {
  auto session = std::make_unique<PtySession>(std::move(options));
  EXPECT_TRUE(pastTitleScreen(*session));
  session->send("a");
  EXPECT_TRUE(session->waitForText("    ANNUAL SALARY?")) << session->screenText();
  session->send("12");
  EXPECT_TRUE(session->waitForText("    ANNUAL SALARY? 12")) << session->screenText();
  return session;
}

struct SignalCase {
  const char* name;
  int number;
};

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, GivesTheTerminalBackAndEndsWithTheSignal) {
  OfficeFolder office;
  auto session = atFirstPrompt(office.sessionOptions());
  // Raw, no echo: the program has the terminal.
  EXPECT_FALSE(session->terminalIsCanonicalWithEcho());
  session->signal(GetParam().number);
  EXPECT_EQ(session->waitForExit(), 128 + GetParam().number);
  expectSameModes(session->terminalModes(), freshTerminalModes());
}

std::vector<SignalCase> endingSignals() {
  std::vector<SignalCase> cases = {
      {"HUP", SIGHUP},       {"INT", SIGINT},     {"QUIT", SIGQUIT},   {"ILL", SIGILL},
      {"TRAP", SIGTRAP},     {"ABRT", SIGABRT},   {"BUS", SIGBUS},     {"FPE", SIGFPE},
      {"USR1", SIGUSR1},     {"SEGV", SIGSEGV},   {"USR2", SIGUSR2},   {"ALRM", SIGALRM},
      {"TERM", SIGTERM},     {"XCPU", SIGXCPU},   {"XFSZ", SIGXFSZ},   {"VTALRM", SIGVTALRM},
      {"PROF", SIGPROF},     {"SYS", SIGSYS},     {"IO", SIGIO},       {"PWR", SIGPWR},
      {"STKFLT", SIGSTKFLT}, {"RTMIN", SIGRTMIN}, {"RTMAX", SIGRTMAX},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EverySignalThatEndsAProcess, EndingSignal,
                         ::testing::ValuesIn(endingSignals()),
                         [](const ::testing::TestParamInfo<SignalCase>& c) {
                           return std::string(c.param.name);
                         });

// Started with SIGUSR1 and SIGHUP ignored (as nohup leaves SIGHUP), the program goes on when
// they come, and still ends cleanly on SIGTERM.
TEST(IgnoredSignal, StaysIgnored) {
  OfficeFolder office;
  SessionOptions options = office.sessionOptions();
  options.ignoredSignals = {SIGUSR1, SIGHUP};
  auto session = atFirstPrompt(options);
  session->signal(SIGUSR1);
  session->signal(SIGHUP);
  EXPECT_FALSE(session->waitForExit(300ms).has_value());
  session->send("3");
  EXPECT_TRUE(session->waitForText("    ANNUAL SALARY? 123")) << session->screenText();
  session->signal(SIGTERM);
  EXPECT_EQ(session->waitForExit(), 128 + SIGTERM);
  expectSameModes(session->terminalModes(), freshTerminalModes());
}

#ifdef PYRELKIN_CONSOLE_DRIVER

std::optional<pid_t> recordedPid(const OfficeFolder& office, const char* name) {
  std::ifstream in(office.recordFile(name));
  pid_t pid = 0;
  if (in >> pid && pid > 0) return pid;
  return std::nullopt;
}

using test_support::processEnded;

bool waitUntilEnded(pid_t pid) {
  for (int i = 0; i < 300; ++i) {
    if (processEnded(pid)) return true;
    ::usleep(10000);
  }
  return false;
}

// The console driver showing the documentation with a pager that stays, with a child of its
// own, until it is ended.
class RunningPager : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionOptions options = withStandInPager(office_);
    options.program = PYRELKIN_CONSOLE_DRIVER;
    options.arguments = {"pager"};
    options.environment.emplace_back("PYRELKIN_TEST_PAGER_SLEEP", "1");
    session_ = std::make_unique<PtySession>(options);
    ASSERT_TRUE(
        session_->waitFor([&] { return recordedPid(office_, "pager.child").has_value(); }, 5s));
    pager_ = *recordedPid(office_, "pager.pid");
    child_ = *recordedPid(office_, "pager.child");
  }
  void TearDown() override {
    // Nothing of the pager may be left behind by a failing test either.
    for (pid_t pid : {pager_, child_}) {
      if (pid > 0 && !processEnded(pid)) ::kill(pid, SIGKILL);
    }
  }

  void expectPagerGone() {
    EXPECT_TRUE(waitUntilEnded(pager_)) << "the pager outlived the program";
    EXPECT_TRUE(waitUntilEnded(child_)) << "the pager's child outlived the program";
  }

  OfficeFolder office_;
  std::unique_ptr<PtySession> session_;
  pid_t pager_ = 0;
  pid_t child_ = 0;
};

// Started with SIGCHLD ignored, the program still learns how its children ended: the spooler
// that refuses the job is a printer that is not ready, not a job printed.
TEST(IgnoredSignal, ChildStatusIsStillSeen) {
  OfficeFolder office;
  SessionOptions options = office.sessionOptions();
  options.program = PYRELKIN_CONSOLE_DRIVER;
  options.arguments = {"print"};
  options.environment.emplace_back("PYRELKIN_TEST_LP_FAIL", "1");
  options.ignoredSignals = {SIGCHLD};
  PtySession session(options);
  EXPECT_TRUE(session.waitForText("Device timeout in module PYRELKIN")) << session.screenText();
}

TEST_F(RunningPager, HasTheTerminalsForegroundSoCtrlCEndsOnlyThePager) {
  std::ifstream group(office_.recordFile("pager.group"));
  pid_t own = 0;
  pid_t foreground = 0;
  ASSERT_TRUE(group >> own >> foreground);
  EXPECT_EQ(own, pager_);
  EXPECT_EQ(foreground, pager_);
  session_->send("\x03");
  ASSERT_TRUE(session_->waitForText("DONE")) << session_->screenText();
  EXPECT_TRUE(waitUntilEnded(pager_));
  EXPECT_EQ(session_->waitForExit(), 0);
}

class PagerEndedBy : public RunningPager, public ::testing::WithParamInterface<int> {};

TEST_P(PagerEndedBy, SignalToTheProgram) {
  session_->signal(GetParam());
  EXPECT_EQ(session_->waitForExit(), 128 + GetParam());
  expectPagerGone();
  // The pager's own reset comes first; the program's reset has the last word.
  expectSameModes(session_->terminalModes(), freshTerminalModes());
}

INSTANTIATE_TEST_SUITE_P(RunningPager, PagerEndedBy, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& c) {
                           return std::string(c.param == SIGTERM ? "TERM" : "HUP");
                         });

TEST_F(RunningPager, IsEndedWhenTheTerminalGoesAway) {
  session_->closeTerminal();
  EXPECT_TRUE(session_->waitForExit().has_value());
  expectPagerGone();
}

// A print job still with the spooler when the program is ended is killed before its input is
// closed: the spooler never takes the half report for a whole one.
TEST(RunningSpooler, IsKilledWithoutTakingTheJobWhenTheProgramIsEnded) {
  OfficeFolder office;
  SessionOptions options = office.sessionOptions();
  options.program = PYRELKIN_CONSOLE_DRIVER;
  options.arguments = {"print"};
  options.environment.emplace_back("PYRELKIN_TEST_LP_SLOW", "1");
  PtySession session(options);
  ASSERT_TRUE(session.waitFor([&] { return recordedPid(office, "lp.child").has_value(); }, 5s));
  const pid_t lp = *recordedPid(office, "lp.pid");
  const pid_t child = *recordedPid(office, "lp.child");
  session.signal(SIGTERM);
  EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(waitUntilEnded(lp));
  EXPECT_TRUE(waitUntilEnded(child));
  EXPECT_FALSE(fs::exists(office.recordFile("lp.input")));
  for (pid_t pid : {lp, child}) {
    if (!processEnded(pid)) ::kill(pid, SIGKILL);
  }
}

#endif

}  // namespace
}  // namespace pyrelkin::e2e
