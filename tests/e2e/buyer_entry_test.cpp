// Menu A through the real program: a buyer typed in, the review screen read back, and the menu
// again after N.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

class BuyerEntry : public ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startAtMenu());
    session_->send("a");
    ASSERT_TRUE(session_->waitForText("    ANNUAL SALARY?")) << session_->screenText();
  }
};

TEST_F(BuyerEntry, ABuyerIsTypedReviewedAndTheMenuComesBack) {
  PtySession& s = *session_;
  EXPECT_EQ(s.rowText(1), std::string(25, ' ') + "B U Y E R   I N P U T   D A T A");
  EXPECT_EQ(s.look(1, 26).background, 1);  // heading colours: red
  EXPECT_EQ(s.look(1, 25).background, 4);  // normal colours: blue
  EXPECT_EQ(s.rowText(3), "                * ENTER NUMBERS ONLY. NO '$' OR ',' ALLOWED *");

  answer("ANNUAL SALARY?", "45,000");
  ASSERT_TRUE(s.waitForRow(7, "Redo from start")) << s.screenText();
  answer("    ANNUAL SALARY?", "45000");
  answer("NUMBER OF FAMILY MEMBERS?", "4");
  answer("MONTHLY CHILD CARE EXPENSES?", "100");
  answer("ANNUAL REAL ESTATE TAXES?", "0.5");
  ASSERT_TRUE(s.waitForText("    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00"));
  // The refused answer, the empty row and the message, then the prompt once more.
  ASSERT_TRUE(s.waitForRow(14, "    ANNUAL REAL ESTATE TAXES?")) << s.screenText();
  session_->send("2400\r");
  answer("ESTIMATED ANNUAL COST OF H.O INS.?", "600");
  answer("MORTGAGE PAYMENT YEARS?", "30");
  answer("NUMBER OF FAMILIES IN HOME?", "2");

  ASSERT_TRUE(s.waitForText("    PRESS Y OR N  ?")) << s.screenText();
  s.settle();
  const std::vector<std::string> review = {
      "                  B U Y E R   I N P U T   S T A T I S T I C S",
      "",
      "   A--ANNUAL SALARY-------------------------------  $45,000",
      "   B--NUMBER OF FAMILY MEMBERS--------------------------  4",
      "   C--MONTHLY CHILD CARE EXPENSES-----------------     $100",
      "   D--ANNUAL REAL ESTATE TAXES--------------------   $2,400",
      "   E--ESTIMATED ANNUAL COST OF H.O INS.------------    $600",
      "   F--MORTGAGE PAYMENT YEARS---------------------------- 30",
      "   G--NUMBER OF FAMILIES IN HOME------------------------  2",
      "",
      "     REVISE ANNUAL SALARY TO INCLUDE RENTAL INCOME",
      "",
      "    DO YOU WISH TO MAKE ANY CORRECTIONS ?",
      "",
      "    PRESS Y OR N  ?",
  };
  for (std::size_t i = 0; i < review.size(); ++i) {
    EXPECT_EQ(s.rowText(static_cast<int>(i) + 1), review[i]) << "row " << i + 1;
  }
  for (int column = 19; column <= 61; ++column) EXPECT_EQ(s.look(1, column).background, 1);

  // A wrong answer beeps and asks again after an empty row; N goes back to the menu.
  const int bells = s.bells();
  s.send("yes\r");
  ASSERT_TRUE(s.waitForRow(17, "    PRESS Y OR N  ?")) << s.screenText();
  EXPECT_EQ(s.bells(), bells + 1);
  s.send("n\r");
  ASSERT_TRUE(s.waitForRow(23, kYourChoice)) << s.screenText();
  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
}

TEST_F(BuyerEntry, CtrlCInAnEntryLineStopsTheProgramAfterOneKey) {
  PtySession& s = *session_;
  s.send("123\x03");
  ASSERT_TRUE(s.waitForText("    ANNUAL SALARY? 123*Break*")) << s.screenText();
  ASSERT_TRUE(s.waitForRow(6, "Hit any key to return to system")) << s.screenText();
  s.settle(std::chrono::milliseconds(700));  // past the short pause, whose keys are dropped
  s.send("x");
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_TRUE(s.terminalIsCanonicalWithEcho());
}

TEST_F(BuyerEntry, TypedUtf8EntersTheLineAsItsCharacter) {
  PtySession& s = *session_;
  // "é" typed in two halves, as a slow terminal may deliver it, "È" and "’" that code page 437
  // lacks, and a character of two columns ("中"), which beeps and stays out of the line.
  s.send("1\xc3");
  s.settle();
  s.send("\xa9");
  const int bells = s.bells();
  s.send("È’中2\r");
  ASSERT_TRUE(s.waitForRow(7, "Redo from start")) << s.screenText();
  EXPECT_EQ(s.rowText(5), "    ANNUAL SALARY? 1éÈ’2");
  EXPECT_EQ(s.bells(), bells + 1);
}

}  // namespace
}  // namespace pyrelkin::e2e
