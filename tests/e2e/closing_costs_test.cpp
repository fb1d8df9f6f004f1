// Menu F through the real program: the closing-cost entry, the report read back from the
// screen, the hard copy at the stand-in lp, and the CHFA price refusal through the county
// screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

class ClosingCosts : public ProgramTest {
 protected:
  void SetUp() override {
    // The office's own limits for these tests, whatever the sample folder holds.
    office_.writeFile("CLOSINGS.SEQ", "450,275,45,150,300,125,60\r\n");
    office_.writeFile("VALIMITS.SEQ", "144000,41\r\n");
    office_.writeFile("FHALIMIT.SEQ", "124875,159700,193000,239950,29,41\r\n");
    std::string counties;
    for (int county = 1; county <= 8; ++county) {
      counties += std::to_string(160000 + 1000 * county) + ",50000,57000,64000,28,36\r\n";
    }
    office_.writeFile("CFHARRAY.SEQ", counties);

    ASSERT_NO_FATAL_FAILURE(startAtMenu());
    session_->send("f");
    ASSERT_TRUE(session_->waitForText("     MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)?"))
        << session_->screenText();
  }

  // Items C to M of the conventional example: taxes 1,200, insurance 360, no oil heat, 30 years
  // at 10 %, two points to the buyer and one to the seller, 10 % down, one family.
  void answerTheRest() {
    answer("ANNUAL REAL ESTATE TAXES?", "1200");
    answer("ESTIMATED ANNUAL COST OF H.O INS.?", "360");
    answer("    PRESS Y OR N  ?", "n");
    answer("NAME OF BUYER OR AGENT?", "JOHN SMITH");
    answer("TODAYS DATE (MO/DAY/YR)?", "12/22/26");
    answer("MORTGAGE YEARS ?", "30");
    answer("     INTEREST?", "10");
    answer("POINTS TO BUYER ?", "2");
    answer("POINTS TO SELLER?", "1");
    answer("DOWN PAYMENT (IN %)?", "10");
    answer("NUMBER OF FAMILIES IN HOME?", "1");
  }

  // The rows from the report's title on, as many as expected holds.
  void expectReport(const std::vector<std::string>& expected) {
    PtySession& s = *session_;
    int title = 0;
    for (int row = 1; row <= 24 && title == 0; ++row) {
      if (s.rowText(row) == "                        *** ESTIMATED CLOSING COSTS ***") title = row;
    }
    ASSERT_NE(title, 0) << s.screenText();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(s.rowText(title + static_cast<int>(i)), expected[i]) << s.screenText();
    }
  }
};

TEST_F(ClosingCosts, ConventionalExampleOnTheScreenAndAtThePrinter) {
  PtySession& s = *session_;
  session_->send("conv\r");
  answer("SALES PRICE OF HOME?", "100000");
  answerTheRest();
  ASSERT_TRUE(s.waitForText("          M-NUMBER OF FAMILIES IN HOME---------- 1"))
      << s.screenText();
  EXPECT_EQ(s.rowText(5), "          A-MORTGAGE TYPE (CONV VA FHA OR CHFA)-----CONV");
  EXPECT_EQ(s.rowText(6), "          B-SALES PRICE OF HOME--------------- $100,000");
  answer("     PRESS Y OR N  ?", "n");

  ASSERT_TRUE(s.waitForText("         DO YOU WISH A HARD COPY ?")) << s.screenText();
  s.settle();
  // 100,000 at 10 % down lends 90,000; 789.81 + 100 + 30 + 28.13 mortgage insurance = 947.94.
  // The total: 1,800 points + 1,255 fees + 369.90 interest + 247 title + 600 tax + 360.
  const std::vector<std::string> report = {
      "                        *** ESTIMATED CLOSING COSTS ***",
      "",
      "SALES PRICE= $100,000 :DOWN PAYMENT= $10,000 :MORTGAGE AMOUNT=  $90,000",
      "TYPE OF LOAN-*CONV * :INTEREST= 10 %:BUYER POINTS= 2 :SELLER POINTS= 1",
      " PITI=    $947.94",
      "     POINTS------------------------------   $1,800.00",
      "     APPRAISAL FEE-------------------------    275.00",
      "     CREDIT REPORT-------------------------     45.00",
      "     INTEREST FOR 15 DAYS------------------    369.90",
      "     DOCUMENT PREPARATION------------------    125.00",
      "     ATTORNEY FEE--------------------------    450.00",
      "     TITLE INSURANCE-----------------------    247.00",
      "     RECORDING FEE-------------------------     60.00",
      "     LENDER'S APPLICATION FEE--------------    300.00",
      "     PREPAID 6 MONTH'S TAX-----------------    600.00",
      "     ESTIMATED HOME OWNERS INSURANCE-------    360.00",
      "                                           ----------",
      "         ESTIMATED CLOSING COSTS            $4,631.90",
      "",
      " IF YOU DO NOT HAVE A PRINTER YOU MUST PRESS N FOR THE NEXT QUESTION",
      "         DO YOU WISH A HARD COPY ?",
      "             PRESS Y OR N  ?",
  };
  expectReport(report);
  std::string rule;
  for (int i = 0; i < 40; ++i) rule += "=-";
  EXPECT_EQ(s.rowText(1), rule);  // 80 characters and no empty row after them

  answer("             PRESS Y OR N  ?", "y");
  ASSERT_TRUE(s.waitForText("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN"));
  s.send("\r");
  ASSERT_TRUE(s.waitForRow(23, kYourChoice)) << s.screenText();

  // On paper the rule fills the line: the channel ends it, and its own line end leaves an
  // empty printed line.
  std::string expected = rule + "\r\n\r\n";
  for (std::size_t i = 0; i < report.size() - 3; ++i) {
    expected += report[i];
    if (i == 3) expected += ' ';  // the blank after the seller's points, trimmed on the screen
    expected += "\r\n";
  }
  expected +=
      std::string(11, ' ') + "*** ALL INFORMATION DEEMED RELIABLE BUT NOT GUARANTEED ***\r\n";
  expected += std::string(80, '=') + "\r\n";
  expected += std::string(16, ' ') + "THIS ILLUSTRATION REQUESTED BY JOHN SMITH ON 12/22/26\r\n";
  EXPECT_EQ(office_.readFile(office_.recordFile("lp.input")), expected);
  EXPECT_EQ(office_.readFile(office_.recordFile("lp.args")),
            "-s\n-t\npyrelkin CONV closing costs\n");

  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
}

TEST_F(ClosingCosts, FhaReportCarriesThePremiumLines) {
  PtySession& s = *session_;
  session_->send("fha\r");
  answer("SALES PRICE OF HOME?", "100000");
  answer("ANNUAL REAL ESTATE TAXES?", "1200");
  answer("ESTIMATED ANNUAL COST OF H.O INS.?", "360");
  answer("    PRESS Y OR N  ?", "y");
  answer("NAME OF BUYER OR AGENT?", "");
  answer("TODAYS DATE (MO/DAY/YR)?", "");
  answer("MORTGAGE YEARS ?", "30");
  answer("     INTEREST?", "10");
  answer("POINTS TO BUYER ?", "0");
  answer("POINTS TO SELLER?", "0");
  answer("DOWN PAYMENT (IN %)?", "3");
  answer("NUMBER OF FAMILIES IN HOME?", "5");
  ASSERT_TRUE(s.waitForText("    NUMBER OF FAMILIES CANNOT EXCEED 4")) << s.screenText();
  answer("     NUMBER OF FAMILIES IN HOME?", "4");
  answer("     PRESS Y OR N  ?", "n");
  ASSERT_TRUE(s.waitForText("         DO YOU WISH A HARD COPY ?")) << s.screenText();
  s.settle();
  // 3,000 down stays above the minimum of 2,700; 97,000 lent is within the four-family limit.
  // Premiums 0.03661 and 0.038 of 97,000; 15 days at 26.58; title on 97,000 is 263.
  // Total: 0 points + 1,255 + 398.70 + 263 + 150 fuel oil + 600 + 360 = 3,026.70.
  expectReport({
      "                        *** ESTIMATED CLOSING COSTS ***",
      "",
      "SALES PRICE= $100,000 :DOWN PAYMENT=  $3,000 :MORTGAGE AMOUNT=  $97,000",
      "TYPE OF LOAN-*FHA * :INTEREST= 10 %:BUYER POINTS= 0 :SELLER POINTS= 0",
      "      PITI=    $981.24 [MIP NOT FINANCED]     :PREPAID MIP=   $3,551",
      "   DOWN PAYMENT WITH MIP=  $6,551   : FINANCED MIP=   $3,686",
      "MORTGAGE WITH MIP= $100,686: PITI=  $1,013.59",
      "     APPRAISAL FEE-------------------------    275.00",
      "     CREDIT REPORT-------------------------     45.00",
      "     INTEREST FOR 15 DAYS------------------    398.70",
      "     DOCUMENT PREPARATION------------------    125.00",
      "     ATTORNEY FEE--------------------------    450.00",
      "     TITLE INSURANCE-----------------------    263.00",
      "     RECORDING FEE-------------------------     60.00",
      "     LENDER'S APPLICATION FEE--------------    300.00",
      "     FUEL OIL ADJUSTMENT-------------------    150.00",
      "     PREPAID 6 MONTH'S TAX-----------------    600.00",
      "     ESTIMATED HOME OWNERS INSURANCE-------    360.00",
      "                                           ----------",
      "         ESTIMATED CLOSING COSTS            $3,026.70",
  });
  answer("             PRESS Y OR N  ?", "n");
  ASSERT_TRUE(s.waitForRow(23, kYourChoice)) << s.screenText();
  EXPECT_FALSE(std::filesystem::exists(office_.recordFile("lp.input")));
}

TEST_F(ClosingCosts, ChfaPriceAboveTheCountyLimitEndsTheRun) {
  PtySession& s = *session_;
  session_->send("chfa\r");
  ASSERT_TRUE(s.waitForText("  CHOOSE THE NUMBER OF YOUR COUNTY")) << s.screenText();
  s.send("4");  // Middlesex: a limit of 164,000 in this office's table
  answer("     SALES PRICE OF HOME?", "164001");
  ASSERT_TRUE(s.waitForText("SALES PRICE EXCEEDS LIMIT FOR Middlesex COUNTY")) << s.screenText();
  ASSERT_TRUE(s.waitForText("   Press the enter or return key to continue."));
  s.send("\r");
  ASSERT_TRUE(s.waitForRow(23, kYourChoice)) << s.screenText();
}

}  // namespace
}  // namespace pyrelkin::e2e
