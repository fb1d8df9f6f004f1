// The folder of kept sessions as a person meets it: --kept lists it, the line after choice H
// names what earlier sessions kept there, --keep-nothing and PYRELKIN_KEEP=none write nothing,
// and files of sessions older than the kept age are removed at start.

#include <fcntl.h>
#include <sys/stat.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kDay = 24 * 60 * 60;

class KeptFolder : public ProgramTest {
 protected:
  // A file in the kept folder, last changed secondsAgo before now; its time of change.
  std::time_t keep(const std::string& name, const std::string& text, std::time_t secondsAgo) {
    fs::create_directories(keptFolder());
    const fs::path path = keptFolder() / name;
    office_.writeFile(path.string(), text);
    const std::time_t changed = std::time(nullptr) - secondsAgo;
    const timespec times[2] = {{changed, 0}, {changed, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return changed;
  }

  std::vector<std::string> keptNames() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(keptFolder(), error)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  PlainRun run(std::vector<std::string> arguments,
               std::vector<std::pair<std::string, std::string>> environment = {}) {
    SessionOptions options = office_.sessionOptions();
    options.arguments = std::move(arguments);
    options.environment = std::move(environment);
    return runWithoutTerminal(options);
  }
};

// "2026-12-21 08:00:00", as --kept shows a time in UTC.
std::string utcTime(std::time_t time) {
  std::tm utc{};
  ::gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

TEST_F(KeptFolder, KeptListsTheFilesNewestFirstWithTheSalaryOrId) {
  const std::time_t empty = keep("2026-12-20-080000-11.json", "{}\n", 3 * 60 * 60);
  const std::time_t salary = keep("2026-12-21-080000-12.json",
                                  R"({"annualSalary": 45000, "familyMembers": 4})", 2 * 60 * 60);
  const std::time_t id =
      keep("2026-12-22-080000-13.json", R"({"id": "jones-2026-02", "familyMembers": 2})", 60 * 60);
  const PlainRun listed = run({"--kept"}, {{"TZ", "UTC"}});
  EXPECT_EQ(listed.status, 0) << listed.standardError;
  const std::string folder = keptFolder().string() + "/";
  EXPECT_EQ(listed.standardOutput,
            utcTime(id) + "  " + folder + "2026-12-22-080000-13.json  id jones-2026-02\n" +
                utcTime(salary) + "  " + folder + "2026-12-21-080000-12.json  salary 45000\n" +
                utcTime(empty) + "  " + folder + "2026-12-20-080000-11.json  no figures\n");
  EXPECT_EQ(listed.standardError, "");

  fs::remove_all(keptFolder());
  const PlainRun none = run({"--kept"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.standardOutput, "");
  EXPECT_EQ(none.standardError, "pyrelkin: no kept figures in " + keptFolder().string() + "\n");
}

// After choice H, the figures earlier sessions kept are named with the command as it was
// started; a file that holds no figures is not counted.
TEST_F(KeptFolder, ChoiceHNamesTheFiguresOfEarlierSessions) {
  const std::string older = "2026-12-20-080000-11.json";
  const std::string newer = "2026-12-21-080000-12.json";
  keep("2026-12-22-080000-13.json", "{}\n", 60);
  keep(older, R"({"annualSalary": 45000})", 2 * 60 * 60);
  const fs::path link = office_.path().parent_path() / "build" / "pyrelkin";
  fs::create_directories(link.parent_path());
  fs::create_symlink(defaultProgram(), link);

  struct Case {
    const char* name;
    bool twoSessions;
    bool byPath;
    std::string said;
  };
  const Case cases[] = {
      {"one, started by name", false, false,
       "pyrelkin: the figures of an earlier session are kept in " +
           (keptFolder() / older).string() + "; pyrelkin --recover takes them up again\r\n"},
      {"two, started by a path", true, true,
       "pyrelkin: the figures of 2 earlier sessions are kept in " + keptFolder().string() +
           " (the newest in " + newer +
           "); ../build/pyrelkin --recover takes up the newest, ../build/pyrelkin --kept lists "
           "them\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.twoSessions) keep(newer, R"({"annualSalary": 52000})", 60 * 60);
    SessionOptions options = startedByName(office_);
    if (c.byPath) options.program = "../build/pyrelkin";
    startAtMenu(options);
    PtySession& s = *session_;
    ASSERT_TRUE(enteredBuyer(s, "1"));
    s.send("h");
    EXPECT_EQ(s.waitForExit(), 0);
    // After the program's own last screen: the line comes once the terminal is given back.
    const std::string& output = s.output();
    const std::size_t said = output.find(c.said);
    ASSERT_NE(said, std::string::npos) << output;
    EXPECT_EQ(output.find("pyrelkin:"), said);
    EXPECT_EQ(output.find('\x1b', said), std::string::npos);
    EXPECT_EQ(said + c.said.size(), output.size());
  }
}

TEST_F(KeptFolder, KeepNothingWritesNoFileAndSaysNothing) {
  const std::pair<std::vector<std::string>, std::vector<std::pair<std::string, std::string>>>
      cases[] = {{{"--keep-nothing"}, {}}, {{}, {{"PYRELKIN_KEEP", "none"}}}};
  for (const auto& [arguments, environment] : cases) {
    SessionOptions options = office_.sessionOptions();
    options.arguments = arguments;
    options.environment = environment;
    startAtMenu(options);
    PtySession& s = *session_;
    ASSERT_TRUE(enteredBuyer(s, "1"));
    ASSERT_TRUE(enteredConventionalTerms(s));
    ASSERT_TRUE(shows(s, "DO YOU WISH A HARD COPY WITH TITLE ?"));
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(), 143);
    EXPECT_FALSE(fs::exists(keptFolder()));
    EXPECT_EQ(s.output().find("pyrelkin:"), std::string::npos) << s.output();
  }
  // A value it does not know keeps nothing either: the program does not start.
  const PlainRun unknown = run({}, {{"PYRELKIN_KEEP", "off"}});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.standardError,
            "pyrelkin: PYRELKIN_KEEP=off: not understood; PYRELKIN_KEEP=none keeps nothing\n");
  EXPECT_FALSE(fs::exists(keptFolder()));
}

TEST_F(KeptFolder, SessionFilesOlderThanThirtyDaysAreRemovedAtStart) {
  keep("2026-11-01-080000-11.json", R"({"annualSalary": 1})", 31 * kDay);
  keep("2026-11-03-080000-12.json", R"({"annualSalary": 2})", 29 * kDay);
  // Nothing but a session's own file is removed, however old.
  keep("buyer.json", R"({"annualSalary": 3})", 40 * kDay);
  keep("2026-11-01-080000-11.json.bak", "{}", 40 * kDay);
  keep("2026-11-01-080000-x.json", "{}", 40 * kDay);
  fs::create_directory(keptFolder() / "2026-10-01-080000-13.json");
  const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 40);
  fs::last_write_time(keptFolder() / "2026-10-01-080000-13.json", old);

  startAtMenu();
  session_->send("h");
  EXPECT_EQ(session_->waitForExit(), 0);
  EXPECT_EQ(keptNames(),
            (std::vector<std::string>{"2026-10-01-080000-13.json", "2026-11-01-080000-11.json.bak",
                                      "2026-11-01-080000-x.json", "2026-11-03-080000-12.json",
                                      "buyer.json"}));
}

// An aged file named to be taken up is taken up, not removed first; an aged file beside it
// goes.
TEST_F(KeptFolder, AnAgedFileNamedToRecoverIsTakenUp) {
  keep("2026-11-01-080000-11.json", R"({"annualSalary": 61000})", 31 * kDay);
  keep("2026-11-02-080000-12.json", R"({"annualSalary": 2})", 31 * kDay);
  SessionOptions options = office_.sessionOptions();
  options.arguments = {"--recover", (keptFolder() / "2026-11-01-080000-11.json").string()};
  startAtMenu(options);
  EXPECT_EQ(keptNames(), std::vector<std::string>{"2026-11-01-080000-11.json"});
  session_->send("a");
  answer("    ANNUAL SALARY? 61000", "");
  ASSERT_TRUE(shows(*session_, "    NUMBER OF FAMILY MEMBERS?"));
}

}  // namespace
}  // namespace pyrelkin::e2e
