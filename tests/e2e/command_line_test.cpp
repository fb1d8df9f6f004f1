// The real binary's command line, without a terminal: the answers come before curses is
// started, so they work in a pipe too.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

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

// The commands of a help text's "Examples:" lines, each without the words that follow it after
// a wide gap ("pyrelkin qualify buyer.json      the copies menus B to E print").
std::vector<std::string> examplesOf(const std::string& help) {
  std::vector<std::string> commands;
  std::istringstream lines(help);
  std::string line;
  bool inExamples = false;
  while (std::getline(lines, line)) {
    if (line == "Examples:") {
      inExamples = true;
    } else if (line.empty()) {
      inExamples = false;
    } else if (inExamples && line.rfind("  pyrelkin ", 0) == 0) {
      commands.push_back(line.substr(2, line.find("  ", 2) - 2));
    }
  }
  return commands;
}

// Every example of the helps runs as written in a copy of the sample office (the home's
// office/ folder, as the manual page says to copy it), with the program and a stand-in lp on
// PATH: it ends with status 0 and says nothing on standard error.
TEST(CommandLineE2E, EveryHelpExampleRunsOnTheSampleOffice) {
  const std::vector<std::vector<std::string>> helps = {
      {"--help"}, {"qualify", "--help"}, {"closing", "--help"}};
  for (const auto& arguments : helps) {
    const PlainRun help = runWith(arguments);
    ASSERT_EQ(help.status, 0);
    const std::vector<std::string> examples = examplesOf(help.standardOutput);
    if (arguments.size() > 1) {
      EXPECT_FALSE(examples.empty()) << help.standardOutput;
    }
    for (const std::string& example : examples) {
      SCOPED_TRACE(example);
      OfficeFolder office;
      std::filesystem::create_symlink(defaultProgram(), office.binDir() / "pyrelkin");
      SessionOptions options = office.sessionOptions();
      options.program = "/bin/sh";
      options.arguments = {"-c", example};
      options.environment.emplace_back("HOME", office.path().parent_path().string());
      const PlainRun run = runWithoutTerminal(options);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.standardError, "");
    }
  }
}

// The help names the sample office folder as installed only where it is; a program run before
// its installation says the folder comes with it.
TEST(CommandLineE2E, HelpNamesTheSampleOfficeFolderAsInstalledOnlyWhereItIs) {
  const std::string help = runWith({"--help"}).standardOutput;
  const std::string installed = "A sample office folder to copy is installed in\n  ";
  const std::string coming = "After installation, a sample office folder to copy is in\n  ";
  const bool saysInstalled = help.find(installed) != std::string::npos;
  const std::string& sentence = saysInstalled ? installed : coming;
  const std::size_t said = help.find(sentence);
  ASSERT_NE(said, std::string::npos) << help;
  const std::size_t start = said + sentence.size();
  const std::string folder = help.substr(start, help.find('\n', start) - start);
  EXPECT_EQ(saysInstalled, std::filesystem::is_directory(folder)) << folder;
}

}  // namespace
}  // namespace pyrelkin::e2e
