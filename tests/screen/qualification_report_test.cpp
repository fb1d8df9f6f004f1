/*
 * Compares the qualification report, on the screen and on paper, with literal rows and bytes. The
 * fixture holds one worked example; a test changes single figures in it, then runOf sets the
 * programme with its limits and derives the total expenses and the qualifying amount, so changes
 * have to come before that call. The report functions write through the shared channel to the
 * scripted console or the recording printer, whose rows, bytes, job titles and counters are then
 * checked. The last tests type answers into the whole report run, and one starts a step earlier,
 * at the entry.
 */
#include "qualification/qualification_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qualification/qualification_computation.hpp"
#include "qualification/qualification_run.hpp"
#include "qualification/scenario_table.hpp"
#include "tests/support/recording_printer.hpp"
#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

using test_support::ScriptedConsole;
using test_support::ScriptExhausted;

// Stands in for the entry and the computation: input and result are filled by hand, so the tests
// look at the writing of the report and not at how a mortgage is worked out. The members are
// public, and tests overwrite them before they call a helper that goes through runOf.
struct ReportFixture : test_support::ConsoleWithPrinter {
  // The third line is empty and still takes a row of its own in the printed title.
  OfficeLines officeLines = {"HARBOR VIEW REAL ESTATE & LENDING",
                             "144 ELM STREET, MIDDLETOWN CT 06457", "", "FAIRFIELD HOMES"};
  QualificationInput input;
  QualificationResult result;

  // The worked example: a conventional buyer of 45000 a year with 150 of taxes and 40 of
  // insurance a month, 200 of debt, 10 % down, ratios 28 and 36, 10 % over 30 years, who
  // qualifies for 95102.51 with 835 of principal and interest.
  ReportFixture() {
    screen.console.setScreenColours(kNormalBackground);
    BuyerProfile& b = input.buyer;
    b.annualSalary = 45000;
    b.familyMembers = 4;
    b.familiesInHome = 1;
    b.paymentYears = 30;
    // 45000 / 12 = 3750. The figure is set by hand, so a test that changes the salary has to
    // change this one too.
    b.monthlyIncome = 3750;
    b.monthlyTaxes = 150;
    b.monthlyInsurance = 40;
    // Filled by position: debt, down payment, lowest ratio, highest ratio, interest rate. Down
    // payment and rate are both 10, so this example alone would not show the two being swapped.
    input.terms = {200, 10, 28, 36, 10};
    result.mortgageInsurance = 25;
    result.principalAndInterest = 835;
    // The payment for each 1000 borrowed: 835 / 8.78 x 1000 = 95102.51, the allowable mortgage
    // below.
    result.paymentFactor = 8.78f;
    result.allowableMortgage = 95102.51f;
  }

  // The limits of a run of type: VA's no-down-payment maximum of 100,000 and its ratio of 41;
  // FHA's ratios of 29 and 41 and maximum of 150,000; for CHFA the same ratios and Middlesex's
  // sales price limit of 165,000.
  static ProgrammeLimits limitsOf(LoanType type) {
    // A conventional run falls to the default case and leaves these limits as constructed; its
    // ratios are the ones in input.terms.
    ProgrammeLimits limits;
    switch (type) {
      case LoanType::va:
        // VA has one ratio only. With no lowest ratio the report prints "RATIO 41 %" instead of
        // the pair "RATIOS 29 & 41".
        limits.ratios = {std::nullopt, 41};
        // Unlike a cap, this maximum does not cut the amount down: 130694.77 is still reported in
        // full, and the part above 100000 becomes the down payment.
        limits.noDownPaymentMaximum = 100000;
        break;
      case LoanType::fha:
        limits.ratios = {29, 41};
        limits.cap = 150000;
        break;
      case LoanType::chfa:
        limits.ratios = {29, 41};
        limits.cap = 165000;
        limits.countyName = "Middlesex";
        break;
      default:
        break;
    }
    return limits;
  }

  // The figures set by hand made a run of type: the total expenses and the qualifying amount
  // completed as the computation completes them.
  void runOf(LoanType type) {
    // Has to run after a test's changes and before any report function, because the two derived
    // figures are not updated by themselves. The limits must be in place before qualifyingAmount
    // reads them.
    input.type = type;
    input.limits = limitsOf(type);
    // Child care, debt or mortgage insurance that a test changed beforehand reaches the total
    // here; a later change would leave the old sum in the report.
    result.totalMonthlyExpenses = totalMonthlyExpenses(input.buyer, input.terms, result);
    result.qualifying =
        qualifyingAmount(programmeOf(type).limit, result.allowableMortgage, input.limits);
  }

  // The report on the screen, as the report run writes it; returns the rows it wrote.
  std::vector<std::string> screenBody(LoanType type) {
    runOf(type);
    printScreenReport(channel, input, result);
    // The report function opens and closes the channel itself, so the caller does neither.
    EXPECT_FALSE(channel.isOpen());
    // The rows below the report are empty and are dropped, so back() is the last line the report
    // wrote.
    std::vector<std::string> rows = screen.rows();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }

  // Returns the raw bytes of the results-only copy, so blanks at the end of a line and the line
  // ends themselves count in a comparison.
  std::string printedRows(LoanType type) {
    runOf(type);
    printResultsOnlyCopy(channel, input, result);
    EXPECT_FALSE(channel.isOpen());
    return printer.bytes();
  }
};

// Each text gets its own CR LF, the last one too; an empty text becomes a bare line end, which is
// how the expected copies spell an empty row.
std::string lines(std::initializer_list<std::string_view> texts) {
  std::string out;
  for (std::string_view text : texts) {
    out += text;
    out += "\r\n";
  }
  return out;
}

// The worked example's scenario row: $835 in columns 1-7, " 10 " from 8, " 30 " from 16, CONV
// from 22, EITHER B/S from 33, " 10 %" from 48, $95,103 in columns 65-73, then " MORT ".
constexpr std::string_view kWorkedExampleRow =
    "   $835 10      30   CONV       EITHER B/S      10 %              $95,103 MORT ";
constexpr std::string_view kWorkedExampleRatios =
    "                                                                RATIOS 28 & 36 ";

// An office line with letters beyond ASCII is centred by the columns it takes: "CAFÉ ÇA
// REALTY" is 14 letters (16 bytes), roundHalfEven(33) = 33 blanks.
TEST(QualificationReport, TitleCentresAnAccentedOfficeLineByItsLetters) {
  ReportFixture f;
  // The literal is split before "A REALTY" because a hex escape takes in all hex digits that
  // follow: unsplit, \x87A would be read as one escape too large for a char.
  f.officeLines = {
      "CAF\xC3\x89 \xC3\x87"
      "A REALTY",
      "", "", ""};
  // printReportTitle writes to a channel that is already open, so this test opens and closes the
  // print job itself, while the complete copies do both on their own.
  f.channel.openPrinter();
  printReportTitle(f.channel, f.officeLines);
  f.channel.close();
  const std::string bytes = f.printer.bytes();
  // Only the first line is compared. Counting the 16 bytes instead of the 14 letters would give
  // (80 - 16) / 2 = 32 blanks, one too few.
  EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), std::string(33, ' ') +
                                                     "CAF\xC3\x89 \xC3\x87"
                                                     "A REALTY");
}

TEST(QualificationReport, TitledCopyReachesThePrinterByteForByte) {
  ReportFixture f;
  f.runOf(LoanType::conv);
  // The copy is title, rule, body and scenario table in one print job, which the single open and
  // the single close below confirm.
  printTitledCopy(f.channel, f.officeLines, f.input, f.result);
  EXPECT_FALSE(f.channel.isOpen());

  const std::string expected =
      // Office lines centred: 33 characters get roundHalfEven(23.5) = 24 blanks, 35 get
      // roundHalfEven(22.5) = 22, the empty line 40, 15 characters roundHalfEven(32.5) = 32.
      lines({"                        HARBOR VIEW REAL ESTATE & LENDING",
             "                      144 ELM STREET, MIDDLETOWN CT 06457",
             "                                        ",
             "                                FAIRFIELD HOMES"}) +
      // The rule fills the line: the break after column 80 and the line end.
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
             // 150 + 40 + 25 + 0 + 200 = 415
             "     TOTAL MONTHLY EXPENSES                                   $415.00",
             "     ----------------------                                 ---------",
             "         INT.  MORT. MORT.    POINTS TO                      ",
             "  P&I     %    YRS   TYPE     BUYER   SELLER     DOWN PAYMENT   QUALIFIES FOR",
             "------- ------ ---- -----    ------  --------  ---------------  --------------",
             kWorkedExampleRow, kWorkedExampleRatios});
  EXPECT_EQ(f.printer.bytes(), expected);
  EXPECT_EQ(f.result.totalMonthlyExpenses, 415);
  EXPECT_EQ(f.printer.titles, std::vector<std::string>{"pyrelkin CONV qualification"});
  EXPECT_EQ(f.printer.opens, 1);
  EXPECT_EQ(f.printer.closes, 1);
}

// Each copy is a print job named for its programme and what it holds.
TEST(QualificationReport, EachCopyIsAPrintJobNamedForItsProgramme) {
  const struct {
    LoanType type;
    const char* titled;
    const char* resultsOnly;
  } cases[] = {
      {LoanType::conv, "pyrelkin CONV qualification", "pyrelkin CONV qualification results"},
      {LoanType::va, "pyrelkin VA qualification", "pyrelkin VA qualification results"},
      {LoanType::fha, "pyrelkin FHA qualification", "pyrelkin FHA qualification results"},
      {LoanType::chfa, "pyrelkin CHFA qualification", "pyrelkin CHFA qualification results"},
  };
  // Both copies use the same fixture, so the list shows the order of the jobs as well, and that
  // the channel can be opened again after the first copy has closed it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.titled);
    ReportFixture f;
    f.runOf(c.type);
    printTitledCopy(f.channel, f.officeLines, f.input, f.result);
    printResultsOnlyCopy(f.channel, f.input, f.result);
    const std::vector<std::string> expected = {c.titled, c.resultsOnly};
    EXPECT_EQ(f.printer.titles, expected);
  }
}

TEST(QualificationReport, ScreenBodyEndsWithTheAllowableAmount) {
  ReportFixture f;
  // Screen rows come back trimmed, so "$3,750.00" and "MONTHLY EXPENSES" have no blank at the end
  // here, while the printed copy keeps it. The screen ends with the allowable amount where the
  // paper has the scenario table.
  const std::vector<std::string> expected = {
      "BUYER'S ANNUAL SALARY IS    $45,000   NUMBER OF FAMILY MEMBERS     4",
      "NUMBER OF FAMILIES IN HOME    1",
      "",
      "     GROSS MONTHLY INCOME                                   $3,750.00",
      "     --------------------                                   ---------",
      "     MONTHLY EXPENSES",
      "       REAL ESTATE TAXES-------------------------  $150.00",
      "       ESTIMATED HOME OWNERS INSURANCE-------------  40.00",
      "       ESTIMATED PRIVATE MORTGAGE INS.-------------  25.00",
      "       MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)  200.00",
      "     TOTAL MONTHLY EXPENSES                                   $415.00",
      "     ----------------------                                 ---------",
      "",
      "      ALLOWABLE CONV. MORTGAGE AMOUNT =   $95,103",
  };
  const std::vector<std::string> rows = f.screenBody(LoanType::conv);
  EXPECT_EQ(rows, expected) << test_support::describeRowDifferences(expected, rows);
  EXPECT_EQ(f.printer.opens, 0);
}

// One programme with the three expenses that may be missing. A 0 in childCare, debt or
// mortgageInsurance goes with a missing line in expected, not with a line showing 0.00. The salary
// row above and the amount line below the compared part are left to other tests.
struct BodyCase {
  const char* name;
  LoanType type;
  float childCare;
  float debt;
  float mortgageInsurance;
  std::vector<std::string> expected;  // the rows from the second one to the total
};

// googletest finds this by argument-dependent lookup and prints the case's name in a failure,
// instead of a dump of the struct's bytes.
void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.name; }

class ReportBodyLines : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ReportBodyLines, ShowTheProgrammesExpenses) {
  const BodyCase& c = GetParam();
  ReportFixture f;
  // These three have to be set before screenBody, which computes the total from them through
  // runOf.
  f.input.buyer.childCareMonthly = c.childCare;
  f.input.terms.monthlyDebt = c.debt;
  f.result.mortgageInsurance = c.mortgageInsurance;
  std::vector<std::string> rows = f.screenBody(c.type);
  // The slice below starts at the second row, so it needs one row more than expected holds. The
  // test stops here if there are fewer, because an iterator past the end would be undefined
  // behaviour.
  ASSERT_GE(rows.size(), c.expected.size() + 1);
  rows = std::vector<std::string>(rows.begin() + 1, rows.begin() + 1 + c.expected.size());
  EXPECT_EQ(rows, c.expected) << test_support::describeRowDifferences(c.expected, rows);
}

// Rows that several cases share. The CHFA case spells out its own families row, because the county
// follows on the same line.
const std::string kFamilies = "NUMBER OF FAMILIES IN HOME    1";
const std::string kIncome = "     GROSS MONTHLY INCOME                                   $3,750.00";
const std::string kIncomeRule =
    "     --------------------                                   ---------";
const std::string kExpenses = "     MONTHLY EXPENSES";
const std::string kTaxes = "       REAL ESTATE TAXES-------------------------  $150.00";
const std::string kInsurance = "       ESTIMATED HOME OWNERS INSURANCE-------------  40.00";
const std::string kChildCare = "       CHILD CARE EXPENSES------------------------- 100.00";

// The lambda at the end names the tests after the name field, so a new case needs a unique name of
// letters, digits and underscores. The label of the debt line differs between programmes: it
// counts 10 months for a conventional loan and 6 for the others.
INSTANTIATE_TEST_SUITE_P(
    QualificationReport, ReportBodyLines,
    ::testing::Values(
        // 20 % down: no mortgage insurance, and no child care or debt to show.
        BodyCase{"ConvWithoutInsuranceChildCareOrDebt",
                 LoanType::conv,
                 0,
                 0,
                 0,
                 {kFamilies, "", kIncome, kIncomeRule, kExpenses, kTaxes, kInsurance,
                  "     TOTAL MONTHLY EXPENSES                                   $190.00"}},
        // VA never has mortgage insurance to show: 150 + 40 + 100 + 200 = 490.
        BodyCase{"VaWithChildCareAndDebt",
                 LoanType::va,
                 100,
                 200,
                 0,
                 {kFamilies, "", kIncome, kIncomeRule, kExpenses, kTaxes, kInsurance, kChildCare,
                  "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)----- 200.00",
                  "     TOTAL MONTHLY EXPENSES                                   $490.00"}},
        // FHA always shows 40 of insurance: 150 + 40 + 40 = 230.
        BodyCase{"FhaAlwaysInsured",
                 LoanType::fha,
                 0,
                 0,
                 40,
                 {kFamilies, "", kIncome, kIncomeRule, kExpenses, kTaxes, kInsurance,
                  "       ESTIMATED PRIVATE MORTGAGE INS.-------------  40.00",
                  "     TOTAL MONTHLY EXPENSES                                   $230.00"}},
        // CHFA names the county: 150 + 40 + 40 + 100 + 50 = 380.
        BodyCase{"ChfaWithTheCounty",
                 LoanType::chfa,
                 100,
                 50,
                 40,
                 {"NUMBER OF FAMILIES IN HOME    1       COUNTY   Middlesex", "", kIncome,
                  kIncomeRule, kExpenses, kTaxes, kInsurance,
                  "       ESTIMATED PRIVATE MORTGAGE INS.-------------  40.00", kChildCare,
                  "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS(FHA/CFHA)  50.00",
                  "     TOTAL MONTHLY EXPENSES                                   $380.00"}}),
    [](const ::testing::TestParamInfo<BodyCase>& c) { return c.param.name; });

struct OutcomeLineCase {
  LoanType type;
  float allowableMortgage;
  const char* line;
};

// Limits: VA no-down-payment maximum 100000, FHA maximum 150000, CHFA sales price 165000.
TEST(QualificationReport, AllowableAmountLineFollowsTheOutcome) {
  // The limits are inclusive, so VA, FHA and CHFA each come as a pair, at the limit and one dollar
  // above it. Above it FHA and CHFA show the limit, VA the full amount. The conventional case
  // shows that a negative amount is written with the minus before the dollar sign and rounded:
  // -40432.8 becomes -$40,433.
  const OutcomeLineCase cases[] = {
      {LoanType::va, 100000, "  QUALIFIES FOR A NO DOWN PAYMENT VA MORTGAGE =  $100,000"},
      {LoanType::va, 100001, "  QUALIFIES FOR A MINIMAL DOWN PAYMENT VA MORTGAGE =  $100,001"},
      {LoanType::fha, 150000, "     ALLOWABLE FHA MORTGAGE  =  $150,000"},
      {LoanType::fha, 150001, "    FHA MORTGAGE CANNOT EXCEED =  $150,000"},
      {LoanType::chfa, 165000, "    QUALIFIES FOR A CHFA MORTGAGE =  $165,000"},
      {LoanType::chfa, 165001, "    CFHA SALES PRICE CANNOT EXCEED =  $165,000"},
      {LoanType::conv, -40432.8f, "      ALLOWABLE CONV. MORTGAGE AMOUNT =  -$40,433"},
  };
  for (const OutcomeLineCase& c : cases) {
    ReportFixture f;
    // Set before screenBody, so that qualifyingAmount compares the new figure with the programme's
    // limit.
    f.result.allowableMortgage = c.allowableMortgage;
    const std::vector<std::string> rows = f.screenBody(c.type);
    // back() on an empty vector would be undefined behaviour, so the test ends here if nothing was
    // written.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), c.line) << loanTypeText(c.type) << " " << c.allowableMortgage;
  }
}

// One scenario row with its ratio line. expected holds complete printer bytes, built with lines,
// so column positions and blanks at the end are part of the check.
struct ScenarioCase {
  const char* name;
  LoanType type;
  float principalAndInterest;
  float allowableMortgage;
  std::string expected;
};

void PrintTo(const ScenarioCase& c, std::ostream* out) { *out << c.name; }

class ScenarioRows : public ::testing::TestWithParam<ScenarioCase> {};

// The results-only copy: exactly the row and the ratio line, no heading.
TEST_P(ScenarioRows, PrintInTheirColumns) {
  const ScenarioCase& c = GetParam();
  ReportFixture f;
  // The payment and the amount are set independently and need not fit each other: the copy prints
  // both as they stand, apart from the programme's limit on the amount.
  f.result.principalAndInterest = c.principalAndInterest;
  f.result.allowableMortgage = c.allowableMortgage;
  f.input.terms.interestRate = 10;
  EXPECT_EQ(f.printedRows(c.type), c.expected);
  EXPECT_EQ(f.printer.closes, 1);
}

// 64 blanks put the ratios in column 65, under the start of the qualifying amount.
const std::string kRatioColumn(64, ' ');

// The amount column holds the figure after the limit was applied: FHA's 160000 prints as $150,000
// and CHFA's 170000 as $165,000. The word behind it is PRICE only for the CHFA amount above its
// limit; at exactly 165000 it is MORT. In the last case $123,456 needs eight characters in a field
// of seven, so a % is put in front of it.
INSTANTIATE_TEST_SUITE_P(
    QualificationReport, ScenarioRows,
    ::testing::Values(
        ScenarioCase{"WorkedExample", LoanType::conv, 835, 95102.51f,
                     lines({kWorkedExampleRow, kWorkedExampleRatios})},
        // Within the no-down-payment maximum: NONE right after the points text.
        ScenarioCase{
            "VaWithoutDownPayment", LoanType::va, 835, 100000,
            lines(
                {"   $835 10      30   VA         2     VARIES         NONE        $100,000 MORT ",
                 kRatioColumn + "RATIO 41 %"})},
        // Above it: the excess 130694.77 - 100000 = 30694.77 shows as $30,695.
        ScenarioCase{
            "VaWithMinimalDownPayment", LoanType::va, 1147.5f, 130694.77f,
            lines(
                {" $1,148 10      30   VA         2     VARIES       $30,695       $130,695 MORT ",
                 kRatioColumn + "RATIO 41 %"})},
        ScenarioCase{
            "FhaAboveItsMaximum", LoanType::fha, 1200, 160000,
            lines(
                {" $1,200 10      30   FHA        EITHER B/S      3.00 % (APPR.)   $150,000 MORT ",
                 kRatioColumn + "RATIOS 29 & 41 "})},
        ScenarioCase{
            "ChfaAboveTheSalesPriceLimit", LoanType::chfa, 1300, 170000,
            lines(
                {" $1,300 10      30   CHFA       EITHER B/S      3.00 % (APPR.)   $165,000 PRICE",
                 kRatioColumn + "RATIOS 29 & 41 "})},
        ScenarioCase{
            "ChfaAtTheSalesPriceLimit", LoanType::chfa, 1300, 165000,
            lines(
                {" $1,300 10      30   CHFA       EITHER B/S      3.00 % (APPR.)   $165,000 MORT ",
                 kRatioColumn + "RATIOS 29 & 41 "})},
        // %$123,456 runs to column 9, past column 8: the rest of the row goes on at column 8
        // of a new line.
        ScenarioCase{"FieldPastTheNextColumn", LoanType::conv, 123456, 95102.51f,
                     lines({"%$123,456",
                            "        10      30   CONV       EITHER B/S      10 %              "
                            "$95,103 MORT ",
                            kWorkedExampleRatios})}),
    [](const ::testing::TestParamInfo<ScenarioCase>& c) { return c.param.name; });

TEST(QualificationReport, ConventionalRatiosPrintInTheOrderEntered) {
  ReportFixture f;
  // The lowest ratio is deliberately above the highest. A conventional run prints the two from
  // input.terms, without sorting them and without looking at input.limits.
  f.input.terms.lowestRatio = 40;
  f.input.terms.highestRatio = 30;
  const std::string bytes = f.printedRows(LoanType::conv);
  // Skips the scenario row with its line end and compares the ratio line alone.
  EXPECT_EQ(bytes.substr(bytes.find("\r\n") + 2), lines({kRatioColumn + "RATIOS 40 & 30 "}));
}

// The report run over the worked example, its answers typed in turn.
struct RunFixture : ReportFixture {
  // Types all answers before the run starts, because the questions read them while it runs. An
  // answer to a Y or N question carries its own "\r"; a prompt that waits for a single key takes
  // just that key. No key may be left over, so a question that never came shows up as a failure.
  void run(std::initializer_list<std::string_view> answers) {
    for (std::string_view answer : answers) screen.terminal.typeText(answer);
    runOf(LoanType::conv);
    runQualificationReport(screen.console, channel, officeLines, input, result);
    EXPECT_FALSE(channel.isOpen());
    EXPECT_EQ(screen.terminal.keysLeft(), 0u);
  }
};

TEST(QualificationRun, ScreenReportUnderItsHeadingThenTheQuestions) {
  RunFixture f;
  // Without answers the run stops at its first question, which leaves the screen just as it stands
  // when that question is asked. The exception also skips the checks at the end of run.
  EXPECT_THROW(f.run({}), ScriptExhausted);
  const std::vector<std::string> rows = f.screen.rows();
  EXPECT_EQ(rows[0], "                    BUYER INCOME & ESTIMATED EXPENSES");
  EXPECT_EQ(rows[2], "BUYER'S ANNUAL SALARY IS    $45,000   NUMBER OF FAMILY MEMBERS     4");
  EXPECT_EQ(rows[15], "      ALLOWABLE CONV. MORTGAGE AMOUNT =   $95,103");
  // The six rows right after the allowable amount at index 15, up to the prompt that waits for an
  // answer.
  const std::vector<std::string> questions(rows.begin() + 16, rows.begin() + 22);
  const std::vector<std::string> expected = {
      "", "IF YOU DO NOT HAVE A PRINTER YOU MUST PRESS N FOR THE NEXT TWO QUESTIONS",
      "", "DO YOU WISH A HARD COPY WITH TITLE ?",
      "", "     PRESS Y OR N  ?"};
  EXPECT_EQ(questions, expected) << test_support::describeRowDifferences(expected, questions);
  // The heading colours stand behind the heading's text only (columns 21 to 53).
  const CellScreen& cells = f.screen.console.screen();
  // The heading is 20 blanks and 33 characters of text, so the text ends in column 20 + 33 = 53.
  // The cells on both sides of each edge are tested, so colours reaching one column too far or too
  // short are noticed.
  EXPECT_EQ(cells.cell(1, 20).background, 1);
  EXPECT_EQ(cells.cell(1, 21).background, 4);
  EXPECT_EQ(cells.cell(1, 53).background, 4);
  EXPECT_EQ(cells.cell(1, 54).background, 1);
}

TEST(QualificationRun, NoToBothQuestionsPrintsNothing) {
  RunFixture f;
  // YES is refused with a beep and the prompt again after an empty row.
  f.run({"yes\r", "n\r", "N\r"});
  EXPECT_EQ(f.screen.terminal.bells(), 1);
  EXPECT_EQ(f.printer.opens, 0);
  EXPECT_EQ(f.printer.bytes(), "");
  const std::vector<std::string> rows = f.screen.rows();
  // Counted from the bottom because the window has scrolled by now. The last row is left out: it
  // is the empty one the cursor moved to after the final answer.
  const std::vector<std::string> tail(rows.end() - 7, rows.end() - 1);
  const std::vector<std::string> expected = {"     PRESS Y OR N  ? yes",
                                             "",
                                             "     PRESS Y OR N  ? n",
                                             "DO YOU WISH A HARD COPY OF RESULTS ONLY ?",
                                             "",
                                             "     PRESS Y OR N  ? N"};
  EXPECT_EQ(tail, expected) << f.screen.text();
}

TEST(QualificationRun, TitledCopyAfterThePrinterIsReady) {
  RunFixture f;
  f.screen.terminal.recordScreens();
  // A key other than Enter at the printer-ready prompt beeps and the wait goes on.
  f.run({"y\r", "x", "\r"});
  // The one beep belongs to the x; the y and the Enter are accepted silently.
  EXPECT_EQ(f.screen.terminal.bells(), 1);
  EXPECT_EQ(f.printer.opens, 1);
  EXPECT_EQ(f.printer.closes, 1);
  const std::string& bytes = f.printer.bytes();
  // Position 0 means that the title opens the print job and nothing is sent ahead of it.
  EXPECT_EQ(bytes.find("                        HARBOR VIEW REAL ESTATE & LENDING\r\n"), 0u);
  EXPECT_NE(bytes.find("*** BUYER HAS THE FOLLOWING QUALIFICATIONS ***"), std::string::npos);
  const std::string scenario = lines({kWorkedExampleRow, kWorkedExampleRatios});
  // Guards the subtraction below: the sizes are unsigned, and a shorter output would wrap to a
  // huge offset.
  ASSERT_GT(bytes.size(), scenario.size());
  EXPECT_EQ(bytes.substr(bytes.size() - scenario.size()), scenario);
  // The results-only question never comes.
  const std::string text = f.screen.text();
  EXPECT_NE(text.find("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN"),
            std::string::npos);
  EXPECT_EQ(text.find("RESULTS ONLY"), std::string::npos);
}

// A refused entry computes and reports nothing.
TEST(QualificationRun, RefusedEntryReportsNothing) {
  // Calls runQualification directly instead of the fixture's run, so the entry takes part; only
  // the worked example's buyer is carried over into the state.
  RunFixture f;
  ProgramState state;
  state.buyer = f.input.buyer;
  // FHA accepts at most 4 families, so 5 are refused before any question about the loan, and the
  // single Enter only ends the wait after the message.
  state.buyer.familiesInHome = 5;
  f.screen.terminal.type({"\r"});
  runQualification(f.screen.console, f.channel, state, LoanType::fha);
  EXPECT_EQ(f.screen.terminal.keysLeft(), 0u);
  EXPECT_NE(f.screen.text().find("FHA LOANS ONLY AVAILABLE"), std::string::npos);
  // These words are in the report's heading, so their absence shows that the report was never
  // started.
  EXPECT_EQ(f.screen.text().find("BUYER INCOME"), std::string::npos);
  EXPECT_EQ(f.printer.opens, 0);
}

TEST(QualificationRun, ResultsOnlyCopyHasNoPrinterPromptAndNoHeading) {
  RunFixture f;
  // Two answers are enough because the results-only copy prints at once. A printer-ready prompt
  // would find no key left, and the run would end in ScriptExhausted.
  f.run({"n\r", "y\r"});
  EXPECT_EQ(f.printer.bytes(), lines({kWorkedExampleRow, kWorkedExampleRatios}));
  EXPECT_EQ(f.screen.text().find("MAKE SURE PRINTER"), std::string::npos);
  EXPECT_EQ(f.screen.terminal.bells(), 0);
}

}  // namespace
}  // namespace pyrelkin
