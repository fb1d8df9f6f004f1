// Qualification runs through the real program: a buyer typed in on menu A, then menus B, D and
// E with the office folder's data files, the screen report read back and the printed copies
// taken from the stand-in lp.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

// Ends each text with CR LF, the last one too, and an empty text gives a blank line, so the result
// can be compared byte for byte with what the spooler was sent.
std::string lines(std::initializer_list<std::string_view> texts) {
  std::string out;
  for (std::string_view text : texts) {
    out += text;
    out += "\r\n";
  }
  return out;
}

class Qualification : public ProgramTest {
 protected:
  void SetUp() override { startAtMenu(); }

  // The worked example's buyer: 45000 a year, taxes 1800 (150 a month), insurance 480 (40 a
  // month), 30 years, with the given number of families.
  void enterBuyer(std::string_view families) { ASSERT_TRUE(enteredBuyer(*session_, families)); }

  std::string printed() const { return office_.readFile(office_.recordFile("lp.input")); }
};

TEST_F(Qualification, ConventionalRunWithATitledCopy) {
  PtySession& s = *session_;
  enterBuyer("1");
  // Menu choices are single keys without Enter, while the Y or N questions below take a line ended
  // by "\r".
  s.send("b");
  answer("    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)?", "200");
  answer("    ESTIMATED CONV. DOWN PAYMENT (IN %)?", "10");
  answer("    CONV. LOWEST QUALIFICATION RATIO (IN %)?", "28");
  answer("    CONV. HIGHEST QUALIFICATION RATIO (IN %)?", "36");
  answer("    CONV. INTEREST RATE (IN %)?", "10");

  // The prompt on row 22 stands below every row checked here, so waiting for it first keeps the
  // checks from reading a half-drawn report.
  ASSERT_TRUE(s.waitForRow(22, "     PRESS Y OR N  ?")) << s.screenText();
  EXPECT_EQ(s.rowText(1), "                    BUYER INCOME & ESTIMATED EXPENSES");
  // Column 21 falls inside the heading's text, past its 20 leading blanks.
  EXPECT_EQ(s.look(1, 21).background, 1);  // heading colours: red
  // 150 taxes + 40 insurance + 25 mortgage insurance + 200 debt = 415. The 835 used below comes
  // from the lower ratio: 28 % of 3750 = 1050 (36 % less the debt: 1150), and 1050 - (150 + 40 +
  // 25) = 835.
  EXPECT_EQ(s.rowText(13), "     TOTAL MONTHLY EXPENSES                                   $415.00");
  // 835000 / 8.78 = 95102.51
  EXPECT_EQ(s.rowText(16), "      ALLOWABLE CONV. MORTGAGE AMOUNT =   $95,103");
  EXPECT_EQ(s.rowText(20), "DO YOU WISH A HARD COPY WITH TITLE ?");

  s.send("y\r");
  ASSERT_TRUE(s.waitForText("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN"));
  s.send("\r");
  waitForMenu();

  // OFFICE.TXT's lines centred on 80 columns: 23 characters get roundHalfEven(28.5) = 28
  // blanks, 14 get 33, 20 get 30, 18 get 31.
  const std::string expected =
      lines({"                            MAPLE LEAF REALTY, INC.",
             "                                 12 MAIN STREET",
             "                              MIDDLETOWN, CT 06457",
             "                               TEL (860) 555-0100"}) +
      std::string(80, '_') + "\r\n\r\n" +
      lines({"                *** BUYER HAS THE FOLLOWING QUALIFICATIONS ***", "", "",
             "BUYER'S ANNUAL SALARY IS    $45,000   NUMBER OF FAMILY MEMBERS     4",
             "NUMBER OF FAMILIES IN HOME    1", "",
             "     GROSS MONTHLY INCOME                                   $3,750.00 ",
             "     --------------------                                   ---------",
             "     MONTHLY EXPENSES ", "       REAL ESTATE TAXES-------------------------  $150.00",
             "       ESTIMATED HOME OWNERS INSURANCE-------------  40.00",
             "       ESTIMATED PRIVATE MORTGAGE INS.-------------  25.00",
             "       MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)  200.00",
             "     TOTAL MONTHLY EXPENSES                                   $415.00",
             "     ----------------------                                 ---------",
             "         INT.  MORT. MORT.    POINTS TO                      ",
             "  P&I     %    YRS   TYPE     BUYER   SELLER     DOWN PAYMENT   QUALIFIES FOR",
             "------- ------ ---- -----    ------  --------  ---------------  --------------",
             // Columns 1, 8, 16, 22, 33, 48 and 65.
             "   $835 10      30   CONV       EITHER B/S      10 %              $95,103 MORT ",
             "                                                                RATIOS 28 & 36 "});
  // The whole job is compared, so trailing blanks and blank lines count as well.
  EXPECT_EQ(printed(), expected);
  // One run of the spooler: the titled copy goes out as a single job.
  EXPECT_EQ(office_.readFile(office_.recordFile("lp.count")), "1\n");
  EXPECT_EQ(office_.readFile(office_.recordFile("lp.args")),
            "-s\n-t\npyrelkin CONV qualification\n");
}

TEST_F(Qualification, FhaRefusesFiveFamiliesAndReturnsAfterOneKey) {
  PtySession& s = *session_;
  // Five is the first number above the limit of 4, so the refusal comes before any FHA question.
  enterBuyer("5");
  s.send("d");
  ASSERT_TRUE(s.waitForRow(4, " FHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES")) << s.screenText();
  ASSERT_TRUE(s.waitForRow(6, "   PRESS RETURN OR ENTER TO CONTINUE")) << s.screenText();
  // Output has to fall quiet before the bells are counted, or a late beep from an earlier step
  // would be taken for the one that "x" causes.
  s.settle();
  const int bells = s.bells();
  s.send("x");
  waitForMenu();
  EXPECT_EQ(s.bells(), bells + 1);  // a key other than Enter beeps, and one key is enough
  // A refused run must not reach the spooler at all.
  EXPECT_FALSE(std::filesystem::exists(office_.recordFile("lp.input")));
}

TEST_F(Qualification, ChfaRunInTheChosenCountyWithAResultsOnlyCopy) {
  PtySession& s = *session_;
  enterBuyer("1");
  s.send("e");
  ASSERT_TRUE(s.waitForText("  CHOOSE THE NUMBER OF YOUR COUNTY")) << s.screenText();
  // The buyer's 45000 a year is well under the county's limit, so the run goes on to the questions
  // instead of an income refusal.
  s.send("4");
  // Middlesex: income limit 170400 for 3 or more members, ratios 33 and 43.
  answer("    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (CFHA)?", "200");
  answer("    CFHA INTEREST RATE (IN %)?", "10");

  ASSERT_TRUE(s.waitForText("DO YOU WISH A HARD COPY WITH TITLE ?")) << s.screenText();
  EXPECT_EQ(s.rowText(4), "NUMBER OF FAMILIES IN HOME    1       COUNTY   Middlesex");
  // 33 % of 3750 = 1237.5 (43 % less the debt: 1412.5); 1237.5 - (40 + 150 + 40) = 1007.5;
  // 1007500 / 8.78 = 114749.43.
  EXPECT_EQ(s.rowText(16), "    QUALIFIES FOR A CHFA MORTGAGE =  $114,749");
  // Declining the titled copy is what brings up the offer of results only.
  answer("     PRESS Y OR N  ?", "n");
  ASSERT_TRUE(s.waitForText("DO YOU WISH A HARD COPY OF RESULTS ONLY ?")) << s.screenText();
  s.settle();
  s.send("y\r");
  waitForMenu();
  // Only the two result lines are sent, without office heading or expenses. The payment of 1007.5
  // is printed in whole dollars as $1,008, though the mortgage is worked out from the unrounded
  // figure.
  EXPECT_EQ(
      printed(),
      lines({" $1,008 10      30   CHFA       EITHER B/S      3.00 % (APPR.)   $114,749 MORT ",
             "                                                                RATIOS 33 & 43 "}));
  // The word "results" at the end of the job title sets this copy apart from a titled one.
  EXPECT_EQ(office_.readFile(office_.recordFile("lp.args")),
            "-s\n-t\npyrelkin CHFA qualification results\n");
}

}  // namespace
}  // namespace pyrelkin::e2e
