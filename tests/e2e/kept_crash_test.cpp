// A keep ended between any two of its steps leaves the newest whole figures to be found: the
// program is killed (SIGKILL, by strace at the entry of a step's system call) in the middle
// of a keep, and the next --kept and --recover each see the figures of the newest whole file,
// with nothing left over beside it. Leftovers made by hand are judged the same way.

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

constexpr std::string_view kSessionFile = "2026-12-25-080000-12.json";

// How the folder came to hold what the next session finds.
struct Crash {
  const char* name;
  // The system calls of the step killed at its entry (strace's set) and which of them; none
  // for a folder made by hand.
  const char* calls;
  int when;
  bool takenUp;  // the session file (45000) taken up and retyped; else a new session's first
  // By hand: what ".NAME.new" holds and how long before the session file it was changed.
  const char* copy;
  int copyAge;
  const char* found;  // the salary the newest whole file holds
};

const std::string kOld = "{\"annualSalary\": 45000}\n";
const std::string kNew = "{\"annualSalary\": 52000}\n";

const Crash kCrashes[] = {
    {"written-mode-not-set", "fchmod", 1, true, nullptr, 0, "45000"},
    {"mode-set-not-flushed", "fsync", 1, true, nullptr, 0, "45000"},
    {"flushed-not-named", "linkat", 1, true, nullptr, 0, "45000"},
    {"named-new-not-renamed", "renameat,renameat2", 1, true, nullptr, 0, "52000"},
    {"renamed-folder-not-flushed", "fsync", 2, true, nullptr, 0, "52000"},
    {"first-keep-named-new-not-renamed", "renameat,renameat2", 1, false, nullptr, 0, "52000"},
    {"copy-cut-short", nullptr, 0, true, "{\"annualSalary\": 52", -60, "45000"},
    {"copy-older", nullptr, 0, true, "{\"annualSalary\": 52000}\n", 60, "45000"},
    {"copy-newer", nullptr, 0, true, "{\"annualSalary\": 52000}\n", -60, "52000"},
    {"copy-alone", nullptr, 0, false, "{\"annualSalary\": 52000}\n", 0, "52000"},
};

bool straceTraces() {
  SessionOptions options;
  options.program = "strace";
  options.arguments = {"-o", "/dev/null", "true"};
  return runWithoutTerminal(options).status == 0;
}

class KeptCrash : public ProgramTest {
 protected:
  fs::path sessionFile() const { return keptFolder() / kSessionFile; }
  fs::path copyFile() const { return keptFolder() / ("." + std::string(kSessionFile) + ".new"); }

  void changedAgo(const fs::path& file, std::time_t seconds) {
    const std::time_t when = std::time(nullptr) - seconds;
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }

  // The kept folder as the crash, or the hand, leaves it.
  void leave(const Crash& c) {
    std::error_code ignored;
    fs::remove_all(keptFolder(), ignored);
    fs::create_directories(keptFolder());
    fs::permissions(keptFolder(), fs::perms::owner_all);
    constexpr std::time_t kHour = 60 * 60;
    if (c.takenUp) {
      office_.writeFile(sessionFile().string(), kOld);
      changedAgo(sessionFile(), kHour);
    }
    if (c.copy != nullptr) {
      office_.writeFile(copyFile().string(), c.copy);
      changedAgo(copyFile(), kHour + c.copyAge);
      return;
    }
    SessionOptions options = office_.sessionOptions();
    options.program = "strace";
    const std::string calls = c.calls;
    options.arguments = {"-o",
                         "/dev/null",
                         "-e",
                         "trace=" + calls,
                         "-e",
                         "inject=" + calls + ":signal=KILL:when=" + std::to_string(c.when),
                         defaultProgram().string()};
    if (c.takenUp) options.arguments.push_back("--recover");
    PtySession s(options);
    ASSERT_TRUE(pastTitleScreen(s));
    s.send("a");
    ASSERT_TRUE(answered(s, c.takenUp ? "    ANNUAL SALARY? 45000" : "    ANNUAL SALARY?",
                         c.takenUp ? "\x7f\x7f\x7f\x7f\x7f"
                                     "52000"
                                   : "52000"));
    EXPECT_EQ(s.waitForExit(), 128 + SIGKILL) << s.screenText();
  }

  // The names in the kept folder, hidden ones too.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const fs::path& file : keptFiles()) found.push_back(file.filename().string());
    return found;
  }

  // The folder holds one kept file and nothing beside it: the session file taken up, or the
  // new session's own.
  ::testing::AssertionResult wholeFileAlone(const Crash& c) const {
    const std::vector<std::string> found = names();
    if (found.size() == 1 && found.front().front() != '.' &&
        (!c.takenUp || found.front() == kSessionFile)) {
      return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << "the kept folder holds:";
    for (const std::string& name : found) failure << " " << name;
    return failure;
  }
};

TEST_F(KeptCrash, TheNewestWholeFiguresAreFoundAndLeftoversCleared) {
  if (!straceTraces()) GTEST_SKIP() << "strace cannot trace here";
  for (const Crash& c : kCrashes) {
    SCOPED_TRACE(c.name);
    // Listed: the one kept file with the newest whole figures, nothing left beside it.
    leave(c);
    SessionOptions listing = office_.sessionOptions();
    listing.arguments = {"--kept"};
    const PlainRun listed = runWithoutTerminal(listing);
    EXPECT_EQ(listed.status, 0);
    const std::vector<std::string> after = names();
    ASSERT_TRUE(wholeFileAlone(c)) << listed.standardOutput;
    const std::string line =
        "  " + (keptFolder() / after.front()).string() + "  salary " + std::string(c.found) + "\n";
    EXPECT_EQ(listed.standardOutput.substr(19), line);

    // Taken up by the next session, from the same leftovers.
    leave(c);
    SessionOptions recovering = office_.sessionOptions();
    recovering.arguments = {"--recover"};
    startAtMenu(recovering);
    EXPECT_TRUE(wholeFileAlone(c));
    session_->send("a");
    EXPECT_TRUE(shows(*session_, "    ANNUAL SALARY? " + std::string(c.found)));
    session_->closeTerminal();
    EXPECT_TRUE(session_->waitForExit().has_value());
  }
}

}  // namespace
}  // namespace pyrelkin::e2e
