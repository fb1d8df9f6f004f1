/*
 * Compares the estimated closing cost report, character by character, with text written out by
 * hand, both on the scripted screen and in the bytes a recording printer receives. The estimate's
 * figures are set directly rather than computed, so a failure points to layout, line selection or
 * printer handling and not to the arithmetic. Tests with a ReportFixture change its own copy of
 * the report, type the answers ahead where questions are asked, run one report function and then
 * read the screen rows or the printer's record. The keys must be queued before the call, because
 * the console takes them while the report function runs.
 */
#include "closing/closing_cost_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "closing/closing_cost_checks.hpp"
#include "tests/support/recording_printer.hpp"
#include "tests/support/sample_office.hpp"
#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

using test_support::ScriptedConsole;

// The figures of the conventional example (100,000 at 10 % down, 10 % for 30 years, taxes
// 1,200, insurance 360, two points to the buyer, one to the seller) and the sample office's
// fees, set by hand.
ClosingCostReport conventionalExample() {
  // These numbers have to agree with the texts in kConventionalReport, and several tests start
  // from them. Change a figure here and the expected lines must change with it.
  ClosingCostReport report;
  ClosingCostInputs& in = report.inputs;
  in.mortgageType = LoanType::conv;
  in.salesPrice = 100000;
  in.heatingSystem = HeatingSystem::noOilHeat;
  in.requesterName = "JOHN SMITH";
  in.todaysDate = "12/22/26";
  in.interestRate = 10;
  in.buyerPoints = 2;
  in.sellerPoints = 1;
  in.downPaymentPercent = 10;
  in.annualTaxes = 1200;
  in.annualInsurance = 360;
  ClosingCostEstimate& e = report.estimate;
  // 10 % of 100,000 is 10,000, which leaves 90,000 as the mortgage.
  e.downPayment = 10000;
  e.mortgageAmount = 90000;
  e.piti = 947.94f;
  // Two points are 2 % of the 90,000 mortgage: 1,800.
  e.pointsCost = 1800;
  // A year's interest of 9,000 over 365 days is 24.66 a day when rounded to the cent, and 15 days
  // of that make 369.90.
  e.interestFor15Days = 369.90f;
  e.titleInsurance = 247;
  // Six months of the 1,200 annual taxes.
  e.prepaidTax = 600;
  // Sum of the eleven cost lines: 1,800 + 275 + 45 + 369.90 + 125 + 450 + 247 + 60 + 300 + 600 +
  // 360 = 4,631.90. The report prints this field, so it must be kept in step by hand.
  e.totalClosingCosts = 4631.90f;
  report.fixed = test_support::sampleOfficeFees();
  return report;
}

// The conventional example's report as it stands on the screen and on paper.
const std::vector<std::string> kConventionalReport = {
    "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-",
    "                        *** ESTIMATED CLOSING COSTS ***",
    "",
    "SALES PRICE= $100,000 :DOWN PAYMENT= $10,000 :MORTGAGE AMOUNT=  $90,000",
    "TYPE OF LOAN-*CONV * :INTEREST= 10 %:BUYER POINTS= 2 :SELLER POINTS= 1 ",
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
};

// Takes off trailing blanks only; leading ones are part of the layout and stay. The line that ends
// in "SELLER POINTS= 1 " needs this before it can be compared with a screen row, while on paper
// its last blank is kept.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Joins a console, a report channel and a recording printer with a fresh copy of the example
// report, so a test may alter the report without affecting the next one.
struct ReportFixture : test_support::ConsoleWithPrinter {
  ClosingCostReport report = conventionalExample();

  // printClosingCostReport on the printer, as printed lines without their line ends.
  std::vector<std::string> printedLines() {
    // printClosingCostReport writes to a channel that is already open, so the opening and closing
    // are done here. The bytes are read after the close, when the job is complete.
    channel.openPrinter();
    printClosingCostReport(channel, report);
    channel.close();
    std::vector<std::string> lines;
    const std::string& bytes = printer.bytes();
    // Splits at CR LF and steps two bytes past it, so the last line needs its line end too. Two
    // line ends in a row give an empty string: "A", CR LF, CR LF, "B", CR LF becomes "A", "", "B".
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", at);
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

TEST(ClosingCostReportTest, ScreenShowsTheReportAndNSendsNothingToThePrinter) {
  ReportFixture f;
  f.screen.terminal.typeText("n\r");
  showClosingCostReport(f.screen.console, f.channel, f.report);

  std::vector<std::string> expected;
  // On the screen the title comes directly below the rule, without the empty line that the printer
  // gets between them.
  for (const std::string& line : kConventionalReport) expected.push_back(trimmed(line));
  expected.push_back(" IF YOU DO NOT HAVE A PRINTER YOU MUST PRESS N FOR THE NEXT QUESTION");
  expected.push_back("         DO YOU WISH A HARD COPY ?");
  expected.push_back("             PRESS Y OR N  ? n");
  // 23 rows: the cursor waits on row 24 and nothing has scrolled.
  auto rows = f.screen.rows();
  // Cuts the rows down to the 23 expected ones; what stands below the question is not compared.
  rows.resize(expected.size());
  EXPECT_EQ(rows, expected) << test_support::describeRowDifferences(expected, rows);
  // Answering N must leave the printer unopened, which is stricter than sending it no bytes: an
  // opened and closed printer would already count as a job.
  EXPECT_EQ(f.printer.opens, 0);
  EXPECT_FALSE(f.channel.isOpen());
}

TEST(ClosingCostReportTest, HardCopyReachesThePrinterWithItsClosingLines) {
  ReportFixture f;
  // A wrong answer beeps and asks again at once; a key other than Enter beeps at the printer
  // request.
  f.screen.terminal.typeText("x\ry\rz\r");
  showClosingCostReport(f.screen.console, f.channel, f.report);
  // One bell is for the answer x and one for the z at the printer request; y and the Enter keys
  // ring none.
  EXPECT_EQ(f.screen.terminal.bells(), 2);

  std::string expected;
  // The rule fills the printed line: the channel ends it, and its own line end adds an empty
  // printed line.
  expected += kConventionalReport[0] + "\r\n\r\n";
  // Starts at 1 because the rule, with its extra line end, is already in place. The lines are used
  // untrimmed, since paper keeps the trailing blanks.
  for (std::size_t i = 1; i < kConventionalReport.size(); ++i) {
    expected += kConventionalReport[i] + "\r\n";
  }
  expected +=
      std::string(11, ' ') + "*** ALL INFORMATION DEEMED RELIABLE BUT NOT GUARANTEED ***\r\n";
  // This row is also 80 characters wide but is followed by a single line end, unlike the opening
  // rule.
  expected += std::string(80, '=') + "\r\n";
  expected += std::string(16, ' ') + "THIS ILLUSTRATION REQUESTED BY JOHN SMITH ON 12/22/26\r\n";
  // Comparing the whole byte string also catches stray text before, between or after the expected
  // lines.
  EXPECT_EQ(f.printer.bytes(), expected);
  EXPECT_EQ(f.printer.titles, std::vector<std::string>{"pyrelkin CONV closing costs"});
  EXPECT_EQ(f.printer.opens, 1);
  EXPECT_EQ(f.printer.closes, 1);
  EXPECT_FALSE(f.channel.isOpen());

  const auto rows = f.screen.rows();
  // Looks for the request in any row, as the report and the repeated question decide how far down
  // it appears.
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN"),
            rows.end());
  // The closing lines are not shown on the screen.
  for (const std::string& row : rows) EXPECT_EQ(row.find("RELIABLE"), std::string::npos);
}

TEST(ClosingCostReportTest, EmptyNameAndDateLeaveNothingBetweenTheirTexts) {
  ReportFixture f;
  f.report.inputs.requesterName.clear();
  f.report.inputs.todaysDate.clear();
  f.screen.terminal.typeText("y\r\r");
  showClosingCostReport(f.screen.console, f.channel, f.report);
  // The blanks around the two texts belong to the sentence, so empty texts leave two blanks
  // between BY and ON and one before the line end.
  const std::string last = std::string(16, ' ') + "THIS ILLUSTRATION REQUESTED BY  ON \r\n";
  const std::string& bytes = f.printer.bytes();
  // Without this stop, a shorter output would make the unsigned subtraction below wrap round.
  ASSERT_GE(bytes.size(), last.size());
  EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
}

TEST(ClosingCostReportTest, PaymentAndCostLinesFollowTheLoanTypeOilHeatAndPoints) {
  struct Case {
    LoanType type;
    HeatingSystem heating;
    float pointsCost;
    int paymentLines;
    int costLines;
  };
  // Ten cost lines are common to these cases; points above zero add one and oil heat adds one.
  // CHFA with oil heat and 970 in points therefore has 12. FHA and CHFA take three payment lines,
  // the others one.
  const std::vector<Case> cases = {
      {LoanType::conv, HeatingSystem::noOilHeat, 1800, 1, 11},
      {LoanType::va, HeatingSystem::noOilHeat, 0, 1, 10},
      {LoanType::fha, HeatingSystem::oilHeat, 0, 3, 11},
      {LoanType::chfa, HeatingSystem::oilHeat, 970, 3, 12},
      {LoanType::conv, HeatingSystem::oilHeat, -900, 1, 11},  // negative points show no line
  };
  for (const Case& c : cases) {
    ReportFixture f;
    f.report.inputs.mortgageType = c.type;
    f.report.inputs.heatingSystem = c.heating;
    f.report.estimate.pointsCost = c.pointsCost;
    // Set by hand to match the heating system, because no calculation runs here.
    f.report.estimate.fuelOilCost = c.heating == HeatingSystem::oilHeat ? 150 : 0;
    const std::vector<std::string> lines = f.printedLines();
    // The rule, its empty printed line, the title, a blank, the two figure lines; then the
    // payment lines; the cost lines; the dashes, the total and a blank.
    ASSERT_EQ(lines.size(), 6u + c.paymentLines + c.costLines + 3)
        << loanTypeText(c.type) << " " << heatingSystemText(c.heating);
    // Index of the first payment line, counting from 0 after the six lines listed above. For CHFA
    // the costs then start at 6 + 3 = 9, and the whole report has 6 + 3 + 12 + 3 = 24 lines.
    const std::size_t payments = 6;
    if (c.paymentLines == 1) {
      EXPECT_EQ(lines[payments], " PITI=    $947.94") << loanTypeText(c.type);
    } else {
      EXPECT_EQ(lines[payments].substr(0, 11), "      PITI=") << loanTypeText(c.type);
    }
    const std::size_t costs = payments + c.paymentLines;
    // Eleven characters are five blanks and six letters, hence the shortened APPRAI. When no
    // points line is printed, the appraisal fee moves up to be the first cost.
    EXPECT_EQ(lines[costs].substr(0, 11), c.pointsCost > 0 ? "     POINTS" : "     APPRAI")
        << loanTypeText(c.type);
    // rfind with position 0 matches only at the start of a line. The result is compared in both
    // directions, so a fuel line without oil heat fails as well.
    const bool fuelLine = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("     FUEL OIL ADJUSTMENT-------------------    150.00", 0) == 0;
    });
    EXPECT_EQ(fuelLine, c.heating == HeatingSystem::oilHeat) << loanTypeText(c.type);
  }
}

// Sets the figures with and without the mortgage insurance premium so that they add up: 3,000 +
// 3,551.17 = 6,551.17 down, and 97,000 + 3,686 = 100,686 financed. The premium, down payment and
// mortgage print in whole dollars, the payments with cents.
TEST(ClosingCostReportTest, FhaPaymentLinesCarryThePremiumPaidAndFinanced) {
  ReportFixture f;
  ClosingCostInputs& in = f.report.inputs;
  in.mortgageType = LoanType::fha;
  in.interestRate = 10.5f;
  in.buyerPoints = 0;
  in.sellerPoints = -1.5f;
  ClosingCostEstimate& e = f.report.estimate;
  e.downPayment = 3000;
  e.mortgageAmount = 97000;
  e.piti = 981.24f;
  e.prepaidMip = 3551.17f;
  e.downPaymentWithMip = 6551.17f;
  e.financedMip = 3686;
  e.mortgageWithMip = 100686;
  e.pitiWithMip = 1013.59f;
  const std::vector<std::string> lines = f.printedLines();
  // Index 8 is the last one read below; a shorter report has to stop the test here.
  ASSERT_GE(lines.size(), 9u);
  // Index 4 rather than 3, because the rule leaves an empty printed line behind it.
  EXPECT_EQ(lines[4], "SALES PRICE= $100,000 :DOWN PAYMENT=  $3,000 :MORTGAGE AMOUNT=  $97,000");
  // Plain numbers: a sign position, the digits and one blank.
  EXPECT_EQ(lines[5], "TYPE OF LOAN-*FHA * :INTEREST= 10.5 %:BUYER POINTS= 0 :SELLER POINTS=-1.5 ");
  EXPECT_EQ(lines[6], "      PITI=    $981.24 [MIP NOT FINANCED]     :PREPAID MIP=   $3,551");
  EXPECT_EQ(lines[7], "   DOWN PAYMENT WITH MIP=  $6,551   : FINANCED MIP=   $3,686");
  EXPECT_EQ(lines[8], "MORTGAGE WITH MIP= $100,686: PITI=  $1,013.59");
}

// The printed copy is a print job named for the loan type of item A.
TEST(ClosingCostReportTest, PrintedCopyIsAJobNamedForItsLoanType) {
  const std::pair<LoanType, const char*> cases[] = {
      {LoanType::va, "pyrelkin VA closing costs"},
      {LoanType::chfa, "pyrelkin CHFA closing costs"},
  };
  for (const auto& [type, title] : cases) {
    ReportFixture f;
    f.report.inputs.mortgageType = type;
    // Called with the channel closed: unlike printClosingCostReport it opens the printer itself,
    // and that is where the job gets its title.
    printClosingCostCopy(f.channel, f.report);
    EXPECT_EQ(f.printer.titles, std::vector<std::string>{title});
  }
}

}  // namespace
}  // namespace pyrelkin
