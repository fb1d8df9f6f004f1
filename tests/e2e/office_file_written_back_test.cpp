// An office's buyer file taken up with --buyer is written back as it was read, but for what was
// typed; where it may not be written (read-only, another user's, in a folder closed to the
// user, of more than one name, changed by another program since it was read) it stays as it is,
// and the figures go to a file of the session's own that the end line names with the reason.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

// Which file it is, whose and with what mode.
struct Ownership {
  ino_t inode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  bool operator==(const Ownership&) const = default;
};

Ownership ownershipOf(const fs::path& file) {
  struct stat seen {};
  EXPECT_EQ(::stat(file.c_str(), &seen), 0) << file;
  return {seen.st_ino, seen.st_uid, seen.st_gid, seen.st_mode & 07777};
}

class OfficeFileWrittenBack : public ProgramTest {
 protected:
  // Starts the program on the office's file as --buyer names it.
  void startWith(const std::string& named) {
    SessionOptions options = startedByName(office_);
    options.arguments = {"--buyer", named};
    startAtMenu(options);
  }

  // Menu A, each item shown as the file holds it: the salary typed anew over the file's 45000,
  // the others taken with Enter.
  void enterSalary(std::string_view salary) {
    session_->send("a");
    answer("    ANNUAL SALARY? 45000", std::string(5, '\x7f') + std::string(salary));
    for (const char* prompt : {"FAMILY MEMBERS? 4", "CHILD CARE EXPENSES? 0", "TAXES? 1800",
                               "H.O INS.? 480", "PAYMENT YEARS? 30", "FAMILIES IN HOME? 1"}) {
      answer(prompt, "");
    }
    answer("    PRESS Y OR N  ?", "n");
    waitForMenu();
  }

  void endWithChoiceH() {
    session_->send("h");
    EXPECT_EQ(session_->waitForExit(), 0);
  }
};

// The fields nobody typed keep the bytes the file has: names of letters the screen shows and of
// letters it shows as '?', escapes, figures in forms of their own, the layout. Menu A's salary
// is typed anew; menu F is walked with Enter at each line and the estimate computed.
TEST_F(OfficeFileWrittenBack, WhatWasNotTypedKeepsItsBytes) {
  const struct {
    const char* name;
    std::string id;
    std::string requester;
    std::string requesterShown;
  } cases[] = {
      {"polish requester, chinese id", "\xE4\xB8\xAD\xE6\x96\x87 \xE5\x90\x8D\xE5\xAD\x97",
       "\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87",
       "\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87"},
      {"chinese requester in escapes, polish id", "\xC5\x82\xC3\xB3\x64\xC5\xBA-7",
       "\\u4e2d\\u6587 \\u540d\\u5b57", "?? ??"},
  };
  const auto fileWith = [](const std::string& id, const std::string& requester,
                           const std::string& salary) {
    return "{\n"
           "    \"id\": \"" +
           id +
           "\",\n"
           "    \"annualSalary\": " +
           salary +
           ",\n"
           "    \"familyMembers\": 4,\n"
           "    \"childCareMonthly\": 0,\n"
           "    \"annualTaxes\": 1.8e3,\n"
           "    \"annualInsurance\": 480,\n"
           "    \"paymentYears\": 30,\n"
           "    \"familiesInHome\": 1,\n"
           "    \"closing\": {\"mortgageType\": \"fha\", \"salesPrice\": 1e5, \"annualTaxes\": "
           "1800.0,\n"
           "                \"annualInsurance\": 480, \"heatingSystem\": \"OH\",\n"
           "                \"requesterName\": \"" +
           requester +
           "\",\n"
           "                \"todaysDate\": \"12/24/26\", \"paymentYears\": 30, "
           "\"interestRate\": 9.50,\n"
           "                \"buyerPoints\": 2, \"sellerPoints\": 1, \"downPaymentPercent\": 3,\n"
           "                \"familiesInHome\": 1}\n"
           "}\n";
  };
  const fs::path file = office_.path() / "buyer.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    office_.writeFile("buyer.json", fileWith(c.id, c.requester, "45000.00"));
    ::chmod(file.c_str(), 0640);
    const Ownership before = ownershipOf(file);
    startWith("buyer.json");
    enterSalary("52000");
    session_->send("f");
    const std::pair<std::string_view, std::string> shown[] = {
        {"MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)?", "FHA"},
        {"SALES PRICE OF HOME?", "100000"},
        {"ANNUAL REAL ESTATE TAXES?", "1800"},
        {"ESTIMATED ANNUAL COST OF H.O INS.?", "480"},
        {"    PRESS Y OR N  ?", "Y"},
        {"NAME OF BUYER OR AGENT?", c.requesterShown},
        {"TODAYS DATE (MO/DAY/YR)?", "12/24/26"},
        {"MORTGAGE YEARS ?", "30"},
        {"     INTEREST?", "9.5"},
        {"POINTS TO BUYER ?", "2"},
        {"POINTS TO SELLER?", "1"},
        {"DOWN PAYMENT (IN %)?", "3"},
        {"NUMBER OF FAMILIES IN HOME?", "1"},
    };
    for (const auto& [prompt, figure] : shown) answer(std::string(prompt) + " " + figure, "");
    answer("     PRESS Y OR N  ?", "n");
    answer("         DO YOU WISH A HARD COPY ?", "n");
    waitForMenu();
    endWithChoiceH();
    EXPECT_EQ(office_.readFile(file), fileWith(c.id, c.requester, "52000"));
    EXPECT_EQ(ownershipOf(file).mode, before.mode);
    EXPECT_EQ(ownershipOf(file).owner, before.owner);
    EXPECT_EQ(ownershipOf(file).group, before.group);
    EXPECT_TRUE(keptFiles().empty());
  }
}

// A file the session may not write, or that is no longer the one it read or wrote, stays as it
// is; the figures typed (the salary, then the whole buyer again) go to a file of the session's own,
// which choice H leaves and the end line names with the reason.
TEST_F(OfficeFileWrittenBack, AFileItMayNotWriteStaysAndTheFiguresGoToAFileOfItsOwn) {
  enum class Change { readOnly, anotherUsers, closedFolder, twoNames, rewritten, replaced };
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    Change change;
    bool afterFirstFigure;  // else once the file has been read, before any figure
    bool runs;  // root may write where an ordinary user may not, and only root re-owns a file
    std::string why;
  } cases[] = {
      {"read-only", Change::readOnly, false, true, "is read-only"},
      {"made read-only after the first figure", Change::readOnly, true, true, "is read-only"},
      {"another user's", Change::anotherUsers, false, root, "belongs to another user"},
      {"closed folder", Change::closedFolder, false, !root,
       "is in a folder this user may not write in"},
      {"two names", Change::twoNames, false, true,
       "has other names (hard links), which would keep the old figures"},
      {"rewritten after the first figure", Change::rewritten, true, true,
       "was changed by another program since it was read"},
      {"replaced before the first figure", Change::replaced, false, true,
       "was changed by another program since it was read"},
  };
  const fs::path folder = office_.path() / "shared";
  const fs::path file = folder / "buyer.json";
  const std::string sample = office_.readFile(office_.path() / "buyer.json");
  const std::string other = "{\"annualSalary\": 7}\n";
  for (const auto& c : cases) {
    if (!c.runs) continue;
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove_all(keptFolder(), ignored);
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    office_.writeFile(file.string(), sample);
    ::chmod(file.c_str(), 0644);
    const auto change = [&] {
      switch (c.change) {
        case Change::readOnly:
          ::chmod(file.c_str(), 0444);
          break;
        case Change::anotherUsers:
          ::chmod(folder.c_str(), 0777);
          ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
          break;
        case Change::closedFolder:
          ::chmod(folder.c_str(), 0555);
          break;
        case Change::twoNames:
          fs::create_hard_link(file, folder / "copy.json");
          break;
        case Change::rewritten:
          std::ofstream(file, std::ios::trunc) << other;
          break;
        case Change::replaced:
          office_.writeFile((folder / "new.json").string(), other);
          fs::rename(folder / "new.json", file);
          break;
      }
    };
    startWith("shared/buyer.json");
    if (!c.afterFirstFigure) change();
    enterSalary("52000");
    const std::string written = office_.readFile(file);
    if (c.afterFirstFigure) {
      // The first figure went to the office's file.
      EXPECT_NE(written.find("\"annualSalary\": 52000,"), std::string::npos) << written;
      change();
    }
    const Ownership before = ownershipOf(file);
    // Menu A again: each item typed (taken once, a figure is no longer shown).
    ASSERT_TRUE(enteredBuyer(*session_, "2", "61000"));
    endWithChoiceH();
    ::chmod(folder.c_str(), 0755);

    const bool changedByOther = c.change == Change::rewritten || c.change == Change::replaced;
    EXPECT_EQ(office_.readFile(file), changedByOther ? other : written);
    EXPECT_EQ(ownershipOf(file), before);
    if (!c.afterFirstFigure) {
      EXPECT_EQ(written, changedByOther ? other : sample);
    }
    // Nothing else in the office's folder: no copy left beside the file, nothing removed.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"buyer.json"};
    if (c.change == Change::twoNames) expected.push_back("copy.json");
    EXPECT_EQ(names, expected);
    const std::vector<fs::path> kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    const std::string keptText = office_.readFile(kept.front());
    EXPECT_NE(keptText.find("\"annualSalary\": 61000"), std::string::npos) << keptText;
    EXPECT_NE(keptText.find("\"familiesInHome\": 2"), std::string::npos) << keptText;
    EXPECT_NE(keptText.find("\"id\": \"smith-2026-01\""), std::string::npos) << keptText;
    EXPECT_EQ(ownershipOf(kept.front()).mode, 0600u);
    const std::string said = "pyrelkin: shared/buyer.json " + c.why +
                             ", so the figures typed are kept in " + kept.front().string() +
                             "; pyrelkin --recover takes them up again\r\n";
    EXPECT_NE(session_->output().find(said), std::string::npos) << session_->output();
  }
}

// A link is written at the file it names: the link stays, and so do that file's owner and mode.
TEST_F(OfficeFileWrittenBack, ALinkedFileIsWrittenWhereTheLinkPoints) {
  const fs::path target = office_.path() / "buyers" / "smith.json";
  fs::create_directories(target.parent_path());
  fs::copy_file(office_.path() / "buyer.json", target);
  ::chmod(target.c_str(), 0604);
  fs::create_symlink("buyers/smith.json", office_.path() / "linked.json");
  const Ownership before = ownershipOf(target);
  startWith("linked.json");
  enterSalary("52000");
  session_->signal(SIGTERM);
  EXPECT_EQ(session_->waitForExit(), 143);

  EXPECT_TRUE(fs::is_symlink(office_.path() / "linked.json"));
  EXPECT_EQ(fs::read_symlink(office_.path() / "linked.json"), "buyers/smith.json");
  EXPECT_NE(office_.readFile(target).find("\"annualSalary\": 52000,"), std::string::npos);
  const Ownership after = ownershipOf(target);
  EXPECT_EQ(after.mode, before.mode);
  EXPECT_EQ(after.owner, before.owner);
  EXPECT_EQ(after.group, before.group);
  EXPECT_TRUE(keptFiles().empty());
  EXPECT_NE(session_->output().find("pyrelkin: the figures typed are kept in linked.json; "
                                    "pyrelkin --buyer linked.json takes them up again\r\n"),
            std::string::npos)
      << session_->output();
}

}  // namespace
}  // namespace pyrelkin::e2e
