// Menu G through the real program in its office folder: a view of a data file written for the
// test, the stop on a missing or unusable data file, the documentation through the stand-in
// pager and the form file through the stand-in lp.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

const CellLook kNormal{15, 4};
const CellLook kPlain{7, 0};

class LimitsMenu : public ProgramTest {
 protected:
  // Starts the program and goes through the title screen and options-menu choice G.
  void start() {
    ASSERT_NO_FATAL_FAILURE(startAtMenu(withStandInPager(office_)));
    session_->send("g");
    ASSERT_TRUE(session_->waitForRow(3, kLimitsTitle)) << session_->screenText();
  }

  // Back to the options menu with 8, then H: the program ends with status 0.
  void leave() {
    PtySession& s = *session_;
    ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
    s.send("8");
    ASSERT_TRUE(s.waitForRow(23, kYourChoice)) << s.screenText();
    s.send("h");
    EXPECT_EQ(s.waitForExit(), 0);
  }

  // The stop line, an empty row and the notice; one key after the pause ends the program.
  void expectStop(const std::string& stopLine) {
    PtySession& s = *session_;
    ASSERT_TRUE(s.waitForText("Hit any key to return to system")) << s.screenText();
    bool found = false;
    for (int row = 1; row <= 22 && !found; ++row) {
      found = s.rowText(row) == stopLine && s.rowText(row + 1).empty() &&
              s.rowText(row + 2) == "Hit any key to return to system";
    }
    EXPECT_TRUE(found) << s.screenText();
    EXPECT_FALSE(s.waitForExit(1200ms).has_value());
    s.send("x");
    EXPECT_EQ(s.waitForExit(), 0);
  }
};

TEST_F(LimitsMenu, Choice1ShowsTheLastWholeGroupOfTheFileAsItIsNow) {
  // Two groups, the first split by a thousands separator; Ctrl-Z ends the file before the rest.
  office_.writeFile("VALIMITS.SEQ",
                    "1,234\r\n987654.5  41.5\r\n\x1A"
                    "5,5\r\n");
  start();
  PtySession& s = *session_;
  s.send("1");
  ASSERT_TRUE(s.waitForRow(6, "   Press the enter or return key to continue.")) << s.screenText();
  EXPECT_EQ(s.rowText(1), "");
  EXPECT_EQ(s.rowText(2), "   MAX. MORTGAGE WITH NO DOWN PAYMENT = $987,655");
  EXPECT_EQ(s.rowText(3), "   VA QUALIFICATION RATIO (PITI + DEBT)/(MO.GROSS SALARY)= 41.5 %");
  EXPECT_EQ(s.look(2, 5), kNormal);

  s.send("x");  // only Enter leaves the view
  ASSERT_TRUE(s.waitForBells(1)) << s.screenText();
  EXPECT_EQ(s.rowText(3), "   VA QUALIFICATION RATIO (PITI + DEBT)/(MO.GROSS SALARY)= 41.5 %");
  s.send("\r");
  leave();
}

TEST_F(LimitsMenu, AMissingOrUnusableDataFileStopsTheProgram) {
  office_.removeFile("VALIMITS.SEQ");
  start();
  session_->send("1");
  expectStop("File not found in module PYRELKIN at address 2B00:0110");
}

TEST_F(LimitsMenu, ADataFileThatIsAFifoIsNotWaitedOn) {
  office_.removeFile("CLOSINGS.SEQ");
  ASSERT_EQ(::mkfifo((office_.path() / "CLOSINGS.SEQ").c_str(), 0600), 0);
  start();
  session_->send("4");
  expectStop("File not found in module PYRELKIN at address 2B00:0410");
}

TEST_F(LimitsMenu, Choice5RunsThePagerAndTheMenuComesBackInNormalColours) {
  start();
  PtySession& s = *session_;
  s.send("5");
  ASSERT_TRUE(s.waitForRow(6, "      PRESS THE SPACE BAR NOW")) << s.screenText();
  EXPECT_EQ(s.rowText(3), "     TO VIEW ADDITIONAL INFORMATION ON SCREEN");
  EXPECT_EQ(s.rowText(4), "     PRESS THE SPACE BAR WHEN YOU SEE -- MORE --");
  EXPECT_EQ(s.look(3, 6), kPlain);
  EXPECT_EQ(s.look(20, 40), kPlain);

  s.send("\r");
  ASSERT_TRUE(s.waitForBells(1));
  EXPECT_FALSE(fs::exists(office_.recordFile("pager.args")));
  s.send(" ");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  s.settle();
  EXPECT_EQ(office_.readFile(office_.recordFile("pager.args")), "/dev/fd/3\n");
  EXPECT_EQ(office_.readFile(office_.recordFile("pager.input")),
            office_.readFile(sourceDirectory() / "office" / "PYRELKIN.DOC"));
  EXPECT_EQ(s.look(3, 5), kNormal);
  EXPECT_EQ(s.look(24, 80), kNormal);
  leave();
}

TEST_F(LimitsMenu, Choice7SendsTheFormFileToTheSpoolerByteForByte) {
  start();
  PtySession& s = *session_;
  s.send("7");
  ASSERT_TRUE(s.waitForRow(5, "           PRESS THE SPACE BAR NOW")) << s.screenText();
  EXPECT_EQ(s.rowText(3), "     *** MAKE SURE YOUR PRINTER IS ON AND READY ***");
  EXPECT_EQ(s.look(3, 6), kNormal);
  s.send(" ");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  EXPECT_EQ(office_.readFile(office_.recordFile("lp.args")), "-s\n-t\nPYRFORM\n");
  EXPECT_EQ(office_.readFile(office_.recordFile("lp.input")),
            office_.readFile(sourceDirectory() / "office" / "PYRFORM"));
  leave();
}

}  // namespace
}  // namespace pyrelkin::e2e
