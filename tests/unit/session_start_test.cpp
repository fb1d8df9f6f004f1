// How the interactive program is asked to keep its figures, and how its lines name the command.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "app/session_keeper.hpp"

namespace pyrelkin {
namespace {

// Feeds argument lists to readCommandLine and checks which alternative of the request comes back:
// an interactive start with what it takes up, the kept listing, or an answer already given with
// its exit status. The helper puts the program name in front and sends both output streams to
// /dev/null, so these tests judge the request and not the wording. The last two tests call plain
// text functions on the command's name and on file names.
CommandLineRequest requestOf(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "pyrelkin");
  std::FILE* sink = std::fopen("/dev/null", "w");
  const CommandLineRequest request =
      readCommandLine(static_cast<int>(arguments.size()), arguments.data(), sink, sink);
  std::fclose(sink);
  return request;
}

TEST(SessionStart, KeepNothingGoesAloneOrWithAFileToTakeUp) {
  using TakeUp = StartInteractive::TakeUp;
  struct Case {
    std::vector<const char*> arguments;
    TakeUp takeUp;
    std::string file;
    bool keepNothing;
  };
  // The file after --recover is optional: followed by another option it means the newest kept
  // session and leaves file empty, followed by k.json it means that file.
  const Case cases[] = {
      {{"--keep-nothing"}, TakeUp::nothing, "", true},
      {{"--recover", "--keep-nothing"}, TakeUp::newestKept, "", true},
      {{"--keep-nothing", "--buyer", "b.json"}, TakeUp::officeFile, "b.json", true},
      {{"--recover", "k.json"}, TakeUp::keptFile, "k.json", false},
  };
  for (const Case& c : cases) {
    const CommandLineRequest request = requestOf(c.arguments);
    // get_if points into request, so the request is kept in a named local for as long as start is
    // used.
    const auto* start = std::get_if<StartInteractive>(&request);
    ASSERT_NE(start, nullptr) << c.arguments[0];
    EXPECT_EQ(start->takeUp, c.takeUp) << c.arguments[0];
    EXPECT_EQ(start->file, c.file);
    EXPECT_EQ(start->keepNothing, c.keepNothing);
  }
}

TEST(SessionStart, KeptGoesAlone) {
  EXPECT_TRUE(std::holds_alternative<KeptListing>(requestOf({"--kept"})));
  // The first list spells out its vector type so that the element type of the whole braced list
  // can be deduced. Each list needs at least two arguments, because the failure messages read
  // arguments[1].
  for (const std::vector<const char*>& arguments : {std::vector<const char*>{"--kept", "x"},
                                                    {"--kept", "--recover"},
                                                    {"--keep-nothing", "--keep-nothing"},
                                                    {"--keep-nothing", "x"}}) {
    const CommandLineRequest request = requestOf(arguments);
    const auto* answered = std::get_if<Answered>(&request);
    ASSERT_NE(answered, nullptr) << arguments[1];
    EXPECT_EQ(answered->status, 2) << arguments[1];
  }
}

// The command as a person can type it again: as started, quoted when the shell would read it
// otherwise, never with a control character.
TEST(SessionStart, TheCommandIsNamedAsItWasStarted) {
  // An apostrophe closes the quotes, follows escaped, and opens them again. Control characters
  // turn into question marks, and that result is quoted too. An empty or null argv0 falls back to
  // pyrelkin.
  const struct {
    const char* argv0;
    const char* named;
  } cases[] = {
      {"pyrelkin", "pyrelkin"},
      {"build/pyrelkin", "build/pyrelkin"},
      {"/usr/local/bin/pyrelkin", "/usr/local/bin/pyrelkin"},
      {"../my office/pyrelkin", "'../my office/pyrelkin'"},
      {"it's/pyrelkin", "'it'\\''s/pyrelkin'"},
      {"\x1b]0;x\x07pyrelkin", "'?]0;x?pyrelkin'"},
      {"", "pyrelkin"},
      {nullptr, "pyrelkin"},
  };
  for (const auto& c : cases) {
    // Failures are labelled with the expected name, since argv0 may be null or hold control
    // characters.
    EXPECT_EQ(startedCommand(c.argv0), c.named) << c.named;
  }
}

// The whole name must fit: digits in groups of 4, 2, 2 and 6, then a number of one or more digits,
// then .json. So 09311, one digit short, fails, as does anything before or after the pattern, such
// as a leading dot or .bak.
TEST(SessionStart, OnlyASessionsOwnNameIsASessionFile) {
  const struct {
    const char* name;
    bool session;
  } cases[] = {
      {"2026-12-25-093112-4711.json", true},       {"2026-12-25-093112-1.json", true},
      {"2026-12-25-093112-.json", false},          {"2026-12-25-093112-4711.json.bak", false},
      {"2026-12-25-09311-4711.json", false},       {"2026-12-25T093112-4711.json", false},
      {"2026-12-25-093112-47a1.json", false},      {"buyer.json", false},
      {".2026-12-25-093112-4711.json.new", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isSessionFileName(c.name), c.session) << c.name;
  }
}

}  // namespace
}  // namespace pyrelkin
