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

TEST(CommandLineE2E, AnyOtherArgumentIsStatusTwoWithTheUsageOnStandardError) {
  const PlainRun refused = runWith({"--verbose"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.standardOutput, "");
  EXPECT_EQ(refused.standardError.rfind(
                "pyrelkin: unrecognised argument: --verbose\n\nUsage: pyrelkin", 0),
            0u)
      << refused.standardError;
}

}  // namespace
}  // namespace pyrelkin::e2e
