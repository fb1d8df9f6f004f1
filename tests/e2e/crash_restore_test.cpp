// What a crash leaves behind: the terminal's modes as they were, and, in a sanitizer build, the
// sanitizer's own report of the fault after the terminal has been given back.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/e2e/harness/pty_session.hpp"
#include "tests/e2e/process_probe.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define PYRELKIN_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PYRELKIN_TEST_SANITIZED 1
#endif
#endif

#ifdef PYRELKIN_FAULT_HELPER

namespace pyrelkin::e2e {
namespace {

struct Outcome {
  std::optional<int> status;
  std::string output;
  bool modesGivenBack = false;
};

Outcome crash(const char* mode) {
  SessionOptions options;
  options.program = PYRELKIN_FAULT_HELPER;
  options.arguments = {mode};
  options.workingDirectory = ::testing::TempDir();
  PtySession session(options);
  EXPECT_TRUE(session.waitForText("READY"));
  EXPECT_FALSE(session.terminalIsCanonicalWithEcho());
  session.send("x");
  Outcome outcome;
  outcome.status = session.waitForExit(10s);
  session.settle();
  outcome.output = session.output();
  const std::optional<termios> modes = session.terminalModes();
  const termios fresh = probe::freshTerminalModes();
  outcome.modesGivenBack = modes && modes->c_iflag == fresh.c_iflag &&
                           modes->c_oflag == fresh.c_oflag && modes->c_lflag == fresh.c_lflag &&
                           modes->c_cflag == fresh.c_cflag;
  return outcome;
}

TEST(CrashRestore, AFaultGivesTheTerminalBack) {
  const Outcome segv = crash("segv");
  EXPECT_TRUE(segv.modesGivenBack) << segv.output;
  EXPECT_NE(segv.output.find("<GIVEN BACK>"), std::string::npos) << segv.output;
#ifdef PYRELKIN_TEST_SANITIZED
  // The sanitizer's handler still reports the fault, and ends the process with abort.
  EXPECT_NE(segv.output.find("AddressSanitizer: SEGV"), std::string::npos) << segv.output;
  EXPECT_EQ(segv.status, 128 + SIGABRT);
#else
  EXPECT_EQ(segv.status, 128 + SIGSEGV);
#endif

  const Outcome aborted = crash("abort");
  EXPECT_EQ(aborted.status, 128 + SIGABRT);
  EXPECT_TRUE(aborted.modesGivenBack) << aborted.output;
}

#ifdef PYRELKIN_TEST_SANITIZED
// A sanitizer's report raises no signal of its own: the terminal must be given back all the
// same, and the report must still be seen.
TEST(CrashRestore, ASanitizerReportGivesTheTerminalBack) {
  struct Case {
    const char* mode;
    const char* report;
    const char* otherReport;  // the same fault seen by the other sanitizer first
  };
  for (const Case& c : {Case{"heap-overflow", "heap-buffer-overflow", "insufficient space"},
                        Case{"float-divide", "division by zero", "division by zero"}}) {
    const Outcome outcome = crash(c.mode);
    EXPECT_TRUE(outcome.output.find(c.report) != std::string::npos ||
                outcome.output.find(c.otherReport) != std::string::npos)
        << c.mode << "\n"
        << outcome.output;
    EXPECT_TRUE(outcome.modesGivenBack) << c.mode << "\n" << outcome.output;
    EXPECT_EQ(outcome.status, 128 + SIGABRT) << c.mode;
  }
}
#endif

}  // namespace
}  // namespace pyrelkin::e2e

#endif  // PYRELKIN_FAULT_HELPER
