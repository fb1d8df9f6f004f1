// What the program keeps of a session as it is typed: the buyer file in the state folder, the
// line on standard error at an end that keeps it, and the file taken up again.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

// The worked example's buyer and conventional terms as the kept file holds them.
constexpr std::string_view kBuyerAndConvTerms = R"({
  "annualSalary": 45000,
  "familyMembers": 4,
  "childCareMonthly": 0,
  "annualTaxes": 1800,
  "annualInsurance": 480,
  "paymentYears": 30,
  "familiesInHome": 1,
  "conv": {
    "monthlyDebt": 200,
    "downPaymentPercent": 10,
    "lowestRatio": 28,
    "highestRatio": 36,
    "interestRate": 10
  }
}
)";

class KeptState : public ProgramTest {
 protected:
  fs::path onlyKeptFile() const {
    const std::vector<fs::path> files = keptFiles();
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  PlainRun subcommand(std::vector<std::string> arguments) {
    SessionOptions options = office_.sessionOptions();
    options.arguments = std::move(arguments);
    return runWithoutTerminal(options);
  }

  static unsigned mode(const fs::path& path) {
    struct stat seen {};
    ::stat(path.c_str(), &seen);
    return seen.st_mode & 07777;
  }
};

TEST_F(KeptState, AnEndingSignalKeepsTheBuyerAndTheTermsAndSaysWhere) {
  startAtMenu(startedByName(office_));
  PtySession& s = *session_;
  ASSERT_TRUE(enteredBuyer(s, "1"));
  ASSERT_TRUE(enteredConventionalTerms(s));
  ASSERT_TRUE(shows(s, "DO YOU WISH A HARD COPY WITH TITLE ?"));
  s.signal(SIGTERM);
  EXPECT_EQ(s.waitForExit(), 143);

  const fs::path kept = onlyKeptFile();
  EXPECT_EQ(office_.readFile(kept), kBuyerAndConvTerms);
  EXPECT_EQ(mode(kept), 0600u);
  EXPECT_EQ(mode(keptFolder()), 0700u);
  EXPECT_NE(s.output().find("pyrelkin: the figures typed are kept in " + kept.string() +
                            "; pyrelkin --recover takes them up again\r\n"),
            std::string::npos)
      << s.output();

  // The subcommand computes from it what menu B computed: the sample buyer's own figures.
  const PlainRun fromKept = subcommand({"qualify", "--programme", "conv", kept.string()});
  const PlainRun fromSample = subcommand({"qualify", "--programme", "conv", "buyer.json"});
  ASSERT_EQ(fromKept.status, 0) << fromKept.standardError;
  EXPECT_EQ(fromKept.standardOutput, fromSample.standardOutput);
}

TEST_F(KeptState, BreakInTheBuyersEntryKeepsTheItemsTypedSoFar) {
  startAtMenu();
  PtySession& s = *session_;
  s.send("a");
  answer("    ANNUAL SALARY?", "45000");
  answer("    NUMBER OF FAMILY MEMBERS?", "4");
  ASSERT_TRUE(shows(s, "    MONTHLY CHILD CARE EXPENSES?"));
  s.send("\x03");
  ASSERT_TRUE(shows(s, "Hit any key to return to system"));
  s.settle(std::chrono::milliseconds(700));  // past the short pause, whose keys are dropped
  s.send("x");
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_EQ(office_.readFile(onlyKeptFile()),
            "{\n  \"annualSalary\": 45000,\n  \"familyMembers\": 4\n}\n");
  EXPECT_NE(s.output().find("pyrelkin: the figures typed are kept in "), std::string::npos);
}

TEST_F(KeptState, ChoiceHLeavesNothingBehindAndSaysNothing) {
  startAtMenu();
  PtySession& s = *session_;
  ASSERT_TRUE(enteredBuyer(s, "1"));
  EXPECT_EQ(keptFiles().size(), 1u);
  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_TRUE(keptFiles().empty());
  EXPECT_EQ(s.output().find("pyrelkin:"), std::string::npos);
}

TEST_F(KeptState, RecoverPutsTheBuyerInPlaceAndKeepsTheNextRunInTheSameFile) {
  fs::create_directories(keptFolder());
  const fs::path older = keptFolder() / "2026-12-24-080000-11.json";
  const fs::path newer = keptFolder() / "2026-12-25-080000-12.json";
  office_.writeFile(older.string(), "{\"annualSalary\": 1}\n");
  office_.writeFile(newer.string(),
                    "{\"annualSalary\": 45000, \"familyMembers\": 4, \"childCareMonthly\": 0,\n"
                    " \"annualTaxes\": 1800, \"annualInsurance\": 480, \"paymentYears\": 30,\n"
                    " \"familiesInHome\": 1}\n");
  // The newest by its last change, whatever the names say.
  fs::last_write_time(older, fs::file_time_type::clock::now() - std::chrono::hours(2));
  fs::last_write_time(newer, fs::file_time_type::clock::now() - std::chrono::hours(1));

  SessionOptions options = office_.sessionOptions();
  options.arguments = {"--recover"};
  startAtMenu(options);
  // Menu B runs at once: its first question, not the note to enter the buyer first.
  ASSERT_TRUE(enteredConventionalTerms(*session_));
  ASSERT_TRUE(shows(*session_, "DO YOU WISH A HARD COPY WITH TITLE ?"));
  EXPECT_EQ(office_.readFile(newer), kBuyerAndConvTerms);
  session_->closeTerminal();
  EXPECT_EQ(session_->waitForExit().has_value(), true);
  EXPECT_EQ(keptFiles().size(), 2u);
  EXPECT_EQ(office_.readFile(newer), kBuyerAndConvTerms);
}

TEST_F(KeptState, AnOfficeBuyerFileKeepsWhatIsTypedAndItsPermissions) {
  const fs::path file = office_.path() / "buyer.json";
  // A requester's name with letters the screen shows as '?' (of two columns, of none).
  const std::string name = "\u00C8VE \u4E2D Ze\u0301 \u015EUBES\u0130";
  std::string sample = office_.readFile(file);
  sample.replace(sample.find("J. SMITH"), 8, name);
  office_.writeFile("buyer.json", sample);
  ::chmod(file.c_str(), 0644);
  SessionOptions options = office_.sessionOptions();
  options.arguments = {"--buyer", "buyer.json"};
  startAtMenu(options);
  PtySession& s = *session_;
  // Each line of menu A shows the file's figure: the salary is typed anew over it, the others
  // are taken as they stand.
  s.send("a");
  answer("    ANNUAL SALARY? 45000", std::string(5, '\x7f') + "52000");
  for (const char* prompt : {"FAMILY MEMBERS? 4", "CHILD CARE EXPENSES? 0", "TAXES? 1800",
                             "H.O INS.? 480", "PAYMENT YEARS? 30", "FAMILIES IN HOME? 1"}) {
    answer(prompt, "");
  }
  answer("    PRESS Y OR N  ?", "n");
  ASSERT_TRUE(atOptionsMenu(s));
  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_TRUE(keptFiles().empty());
  EXPECT_EQ(mode(file), 0644u);
  const std::string kept = office_.readFile(file);
  EXPECT_EQ(kept.substr(0, 56),
            "{\n  \"id\": \"smith-2026-01\",\n  \"annualSalary\": 52000,\n  \"f");
  // Everything else of the file stays: the closing-cost items the subcommand reads, every
  // letter of the name among them.
  EXPECT_NE(kept.find("\"requesterName\": \"" + name + "\""), std::string::npos) << kept;
  EXPECT_EQ(subcommand({"closing", "buyer.json"}).status, 0);
}

// Choice H removes only a file the session made in the kept folder, or took up from there,
// while it is still the one the session took up or wrote last; a file from elsewhere is read
// and never written, removed or changed in mode, and what is typed goes to a file of its own.
TEST_F(KeptState, ChoiceHRemovesOnlyTheSessionsOwnFileAsItLeftIt) {
  enum class Taken { namedElsewhere, newest, namedInFolder, officeFile };
  enum class Meanwhile { nothing, replaced, rewritten };
  const struct {
    const char* name;
    Taken taken;
    bool typed;
    Meanwhile meanwhile;
    bool ends;  // with choice H, else with SIGTERM
    bool takenUpStays;
    std::size_t keptAfter;
  } cases[] = {
      {"elsewhere", Taken::namedElsewhere, true, Meanwhile::nothing, true, true, 0},
      {"elsewhere-signal", Taken::namedElsewhere, true, Meanwhile::nothing, false, true, 1},
      {"newest", Taken::newest, true, Meanwhile::nothing, true, false, 0},
      {"named-in-folder-untouched", Taken::namedInFolder, false, Meanwhile::nothing, true, false,
       0},
      {"replaced", Taken::newest, true, Meanwhile::replaced, true, true, 1},
      {"rewritten", Taken::namedInFolder, false, Meanwhile::rewritten, true, true, 1},
      {"office", Taken::officeFile, true, Meanwhile::nothing, true, true, 0},
  };
  const std::string sample = office_.readFile(office_.path() / "buyer.json");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove_all(keptFolder(), ignored);
    fs::create_directories(keptFolder());
    fs::permissions(keptFolder(), fs::perms::owner_all);
    const bool inFolder = c.taken == Taken::newest || c.taken == Taken::namedInFolder;
    const fs::path file =
        inFolder ? keptFolder() / "2026-12-25-080000-12.json" : office_.path() / "taken.json";
    office_.writeFile(file.string(), sample);
    ::chmod(file.c_str(), inFolder ? 0600 : 0644);
    SessionOptions options = startedByName(office_);
    switch (c.taken) {
      case Taken::newest:
        options.arguments = {"--recover"};
        break;
      case Taken::namedElsewhere:
      case Taken::namedInFolder:
        options.arguments = {"--recover", file.string()};
        break;
      case Taken::officeFile:
        options.arguments = {"--buyer", file.string()};
        break;
    }
    startAtMenu(options);
    PtySession& s = *session_;
    if (c.typed) {
      s.send("a");
      answer("    ANNUAL SALARY? 45000", std::string(5, '\x7f') + "52000");
      for (const char* prompt : {"FAMILY MEMBERS? 4", "CHILD CARE EXPENSES? 0", "TAXES? 1800",
                                 "H.O INS.? 480", "PAYMENT YEARS? 30", "FAMILIES IN HOME? 1"}) {
        answer(prompt, "");
      }
      answer("    PRESS Y OR N  ?", "n");
    }
    ASSERT_TRUE(atOptionsMenu(s));
    const std::string other = "{\"annualSalary\": 7}\n";
    if (c.meanwhile == Meanwhile::replaced) {
      office_.writeFile(file.string() + ".other", other);
      fs::rename(file.string() + ".other", file);
    } else if (c.meanwhile == Meanwhile::rewritten) {
      std::ofstream(file, std::ios::trunc) << other;
    }
    if (c.ends) {
      s.send("h");
      EXPECT_EQ(s.waitForExit(), 0);
    } else {
      s.signal(SIGTERM);
      EXPECT_EQ(s.waitForExit(), 143);
    }
    EXPECT_EQ(fs::exists(file), c.takenUpStays);
    if (c.meanwhile != Meanwhile::nothing) {
      EXPECT_EQ(office_.readFile(file), other);
    }
    if (!inFolder) {
      EXPECT_EQ(mode(file), 0644u);
    }
    if (c.taken == Taken::namedElsewhere) {
      EXPECT_EQ(office_.readFile(file), sample);
    }
    const std::vector<fs::path> kept = keptFiles();
    EXPECT_EQ(kept.size(), c.keptAfter);
    if (c.taken == Taken::namedElsewhere && kept.size() == 1) {
      // Nothing typed is lost: in a file of the session's own, which the end line names.
      EXPECT_NE(office_.readFile(kept.front()).find("\"annualSalary\": 52000"), std::string::npos);
      EXPECT_EQ(mode(kept.front()), 0600u);
      EXPECT_NE(s.output().find("pyrelkin: the figures typed are kept in " + kept.front().string() +
                                "; pyrelkin --recover takes them up again\r\n"),
                std::string::npos)
          << s.output();
    }
  }
}

// A file that cannot be taken up is refused before the terminal is touched, and stays.
TEST_F(KeptState, AFileTheScreensWouldRefuseIsStatus65WithFileFieldAndMessage) {
  const std::string refused = "{\"annualSalary\": 45000,\n \"annualTaxes\": 0.5}\n";
  office_.writeFile("refused.json", refused);
  // A buyer's item given an object, alone of its group.
  office_.writeFile("object.json", "{\"paymentYears\": {\"years\": 30}}\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--buyer", "refused.json"},
       "pyrelkin: refused.json:1: annualTaxes: \"0.5\": ANNUAL REAL ESTATE TAXES CANNOT BE LESS "
       "THAN 1.00\n"},
      {{"--recover", "refused.json"},
       "pyrelkin: refused.json:1: annualTaxes: \"0.5\": ANNUAL REAL ESTATE TAXES CANNOT BE LESS "
       "THAN 1.00\n"},
      {{"--buyer", "missing.json"}, "pyrelkin: missing.json: No such file or directory\n"},
      {{"--buyer", "buyers.csv"}, "pyrelkin: buyers.csv: not a JSON object of one buyer\n"},
      {{"--buyer", "object.json"},
       "pyrelkin: object.json:1: paymentYears: wrong type: a number is expected, not an object "
       "or array\n"},
  };
  for (const Case& c : cases) {
    const PlainRun run = subcommand(c.arguments);
    EXPECT_EQ(run.status, 65) << c.arguments[1];
    EXPECT_EQ(run.standardError, c.message);
    EXPECT_EQ(run.standardOutput, "");
  }
  EXPECT_EQ(office_.readFile(office_.path() / "refused.json"), refused);
}

// Only a plain file of at most 1 MiB is read: a FIFO (with no writer), a device that never
// ends and a folder are refused at once, without a read; a longer file after its first MiB.
// Each run ends within the harness's time limit or fails as not ended.
TEST_F(KeptState, OnlyAPlainFileOfAtMostOneMebibyteIsTakenUp) {
  ASSERT_EQ(::mkfifo((office_.path() / "fifo.json").c_str(), 0600), 0);
  fs::create_directory(office_.path() / "folder.json");
  office_.writeFile("large.json", std::string(2 * 1024 * 1024, ' ') + "{}\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"--buyer", "fifo.json"}, 66, "pyrelkin: fifo.json: not a plain file\n"},
      {{"--recover", "fifo.json"}, 66, "pyrelkin: fifo.json: not a plain file\n"},
      {{"--buyer", "/dev/zero"}, 66, "pyrelkin: /dev/zero: not a plain file\n"},
      {{"--recover", "folder.json"}, 66, "pyrelkin: folder.json: Is a directory\n"},
      {{"--buyer", "large.json"}, 65, "pyrelkin: large.json: larger than 1 MiB\n"},
  };
  for (const Case& c : cases) {
    const PlainRun run = subcommand(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[1];
    EXPECT_EQ(run.standardError, c.message);
  }
}

// A byte order mark before the object is read as the subcommands read it, after a file of
// blanks almost as long as the limit.
TEST_F(KeptState, AByteOrderMarkAndLeadingBlanksAreTakenUp) {
  office_.writeFile("marked.json", "\xEF\xBB\xBF" + std::string(1024 * 1024 - 512, ' ') +
                                       std::string(kBuyerAndConvTerms));
  SessionOptions options = office_.sessionOptions();
  options.arguments = {"--buyer", "marked.json"};
  startAtMenu(options);
  PtySession& s = *session_;
  s.send("a");
  ASSERT_TRUE(shows(s, "    ANNUAL SALARY? 45000"));
  s.closeTerminal();
  EXPECT_TRUE(s.waitForExit().has_value());
}

TEST_F(KeptState, AStateFolderThatCannotBeMadeNeverStopsTheProgram) {
  // A file where the folder should be; a folder the user may not write in (root writes there
  // whatever its permissions say, so that case is tried by an ordinary user only).
  const struct {
    const char* name;
    bool folder;
    const char* why;
  } cases[] = {{"not-a-folder", false, "Not a directory"},
               {"read-only", true, "Permission denied"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.folder && ::geteuid() == 0) continue;
    const fs::path home = office_.path() / c.name;
    if (c.folder) {
      fs::create_directory(home);
      fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
      office_.writeFile(c.name, "");
    }
    SessionOptions options = office_.sessionOptions();
    options.environment.emplace_back("XDG_STATE_HOME", home.string());
    startAtMenu(options);
    PtySession& s = *session_;
    ASSERT_TRUE(enteredBuyer(s, "1"));
    s.send("h");
    EXPECT_EQ(s.waitForExit(), 0);
    const std::string said =
        "pyrelkin: nothing typed could be kept: " + home.string() + "/pyrelkin: " + c.why + "\r\n";
    const std::size_t first = s.output().find(said);
    EXPECT_NE(first, std::string::npos) << s.output();
    EXPECT_EQ(s.output().find(said, first + 1), std::string::npos);
    if (c.folder) fs::permissions(home, fs::perms::owner_all);
  }
}

// A kept folder the program did not make is used as it is or not at all: a link is not
// followed (what it points to keeps its mode), a folder others may write in is not used, and
// neither has its mode changed; the line at the end says why nothing was kept.
TEST_F(KeptState, AKeptFolderThatIsALinkOrOpenToOthersIsNotUsedNorChanged) {
  const struct {
    const char* name;
    bool link;
    fs::perms mode;
    const char* why;
  } cases[] = {
      {"link", true,
       fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
           fs::perms::others_read | fs::perms::others_exec,
       "the kept folder is a link, which is not followed"},
      {"open", false, fs::perms::all,
       "the kept folder is not this user's own, or others may write in it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path home = office_.path() / c.name;
    const fs::path target = office_.path() / (std::string(c.name) + "-target");
    fs::create_directories(home);
    fs::create_directory(target);
    fs::permissions(target, c.mode);
    if (c.link) {
      fs::create_directory_symlink(target, home / "pyrelkin");
    } else {
      fs::rename(target, home / "pyrelkin");
    }
    const fs::path folder = c.link ? target : home / "pyrelkin";
    SessionOptions options = office_.sessionOptions();
    options.environment.emplace_back("XDG_STATE_HOME", home.string());
    startAtMenu(options);
    PtySession& s = *session_;
    ASSERT_TRUE(enteredBuyer(s, "1"));
    s.send("h");
    EXPECT_EQ(s.waitForExit(), 0);
    EXPECT_NE(s.output().find("pyrelkin: nothing typed could be kept: " + home.string() +
                              "/pyrelkin: " + c.why + "\r\n"),
              std::string::npos)
        << s.output();
    EXPECT_EQ(mode(folder), static_cast<unsigned>(c.mode));
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

}  // namespace
}  // namespace pyrelkin::e2e
