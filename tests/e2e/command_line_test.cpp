// The real binary's command line, without a terminal: the answers come before curses is
// started, so they work in a pipe too.
#include <gtest/gtest.h>

#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

PlainRun runWith(std::vector<std::string> arguments) {
  OfficeFolder office;
  SessionOptions options = office.sessionOptions();
  options.arguments = std::move(arguments);
  return runWithoutTerminal(options);
}

TEST(CommandLineE2E, HelpAndVersionAnswerOnStandardOutput) {
  const PlainRun help = runWith({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.standardOutput.rfind("Usage: pyrelkin [-h | --help | --version]\n", 0), 0u)
      << help.standardOutput;
  EXPECT_EQ(help.standardError, "");

  const PlainRun version = runWith({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.standardOutput, "pyrelkin 1.0.0\n");
  EXPECT_EQ(version.standardError, "");
}

TEST(CommandLineE2E, AnyOtherArgumentIsStatusTwoWithOneLineOnStandardError) {
  const PlainRun refused = runWith({"--verbose"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.standardOutput, "");
  EXPECT_EQ(refused.standardError,
            "pyrelkin: unrecognised argument: --verbose\nTry 'pyrelkin --help'.\n");
}

// Help and version text that cannot be written (standard output on /dev/full) is an output
// error: said on standard error after the command's name, status 74, in both programs.
TEST(CommandLineE2E, AnswersIntoAFullDeviceAreStatus74) {
  const std::vector<std::vector<std::string>> asked = {
      {"--help"}, {"--version"}, {"qualify", "--help"}, {"closing", "--help"}};
  for (const auto& arguments : asked) {
    SCOPED_TRACE(arguments.back() + " " + arguments.front());
    OfficeFolder office;
    SessionOptions options = office.sessionOptions();
    options.program = "/bin/sh";
    options.arguments = {"-c", "exec \"$0\" \"$@\" > /dev/full", defaultProgram().string()};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    const PlainRun run = runWithoutTerminal(options);
    EXPECT_EQ(run.status, 74);
    const std::string command = arguments.size() == 2 ? " " + arguments.front() : "";
    EXPECT_EQ(run.standardError,
              "pyrelkin" + command + ": standard output: No space left on device\n");
  }
}

}  // namespace
}  // namespace pyrelkin::e2e
