#include "closing/closing_cost_entry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "closing/closing_run.hpp"
#include "tests/support/recording_printer.hpp"
#include "tests/support/sample_office.hpp"
#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

using test_support::RecordingPrinter;
using test_support::ScriptedConsole;
using test_support::ScriptExhausted;

// A closing-cost run over a scripted keyboard. The reference loads stand in for the data
// files: VA 144,000; FHA 124,875 for one family; CHFA county 4, Middlesex, with a sales price
// limit of 172,000. Each load writes one line, as the county screen would write its own.
struct ClosingRun {
  ScriptedConsole s;
  RecordingPrinter printer;
  ReportChannel channel{s.console, printer};
  ProgramState state;
  std::vector<std::string> loadsMade;
  float chfaPriceLimit = 172000;
  ProgrammeLimitsReader loads = [this](Console& console, LoanType type) -> FreshLimits {
    loadsMade.push_back(std::string(loanTypeText(type)));
    switch (type) {
      case LoanType::va:
        return {dataFileIndex("VALIMITS.SEQ"), {144000, 0}, {}};
      case LoanType::fha:
        return {dataFileIndex("FHALIMIT.SEQ"), {124875, 159700, 193000, 239950, 0, 0}, {}};
      case LoanType::chfa:
        console.printLine("COUNTY CHOSEN");
        return {dataFileIndex("CFHARRAY.SEQ"),
                test_support::countyTableWith(4, {chfaPriceLimit, 0, 0, 0, 0, 0}), 4};
      default:  // a programme without a limits file: no load should be made
        loadsMade.push_back("a load for " + std::string(loanTypeText(type)));
        return {};
    }
  };
  // The entry starts from the limits the state holds, as the options menu's run makes it.
  ClosingCostEntry entry{s.console, LimitsRead{state.reference, state.chfaCounty}, loads};

  // The fees of CLOSINGS.SEQ, loaded by the options menu before the run: they add up to
  // 1,255 without the fuel oil adjustment of 150.
  static ProgramState withOfficeFees() {
    ProgramState state;
    test_support::putLimits(state.reference, "CLOSINGS.SEQ", {450, 275, 45, 150, 300, 125, 60});
    return state;
  }
  explicit ClosingRun(ProgramState before = withOfficeFees()) : state(std::move(before)) {
    s.console.setScreenColours(kNormalBackground);
  }

  void answer(std::initializer_list<std::string_view> answers) {
    for (std::string_view text : answers) {
      s.terminal.typeText(text);
      s.terminal.type({"\r"});
    }
  }
  // Items C to M after items A and B: the conventional example with two points to the buyer
  // and one to the seller, no oil heat, one family.
  void answerTheRest(std::string_view families = "1") {
    answer({"1200", "360", "n", "JOHN SMITH", "12/22/26", "30", "10", "2", "1", "10"});
    answer({families});
  }
  // Runs the whole closing-cost run until the keys run out (or it returns).
  void run() {
    try {
      runClosingCosts(s.console, channel, state, entry);
    } catch (const ScriptExhausted&) {
    }
  }
  bool shows(std::string_view row) const {
    const auto rows = s.rows();
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
  // The rows from the first one equal to first, as many as expected holds.
  std::vector<std::string> rowsFrom(std::string_view first, std::size_t count) const {
    const auto rows = s.rows();
    auto at = std::find(rows.begin(), rows.end(), first);
    std::vector<std::string> out(at, rows.end());
    out.resize(std::min(out.size(), count));
    return out;
  }
};

void expectRows(const std::vector<std::string>& actual, const std::vector<std::string>& expected,
                const std::string& screen) {
  EXPECT_EQ(actual, expected) << test_support::describeRowDifferences(expected, actual) << "\n"
                              << screen;
}

TEST(ClosingCostEntryTest, FirstEntryAsksTheThirteenItems) {
  ClosingRun r;
  r.answer({"conv", "100000"});
  r.answerTheRest();
  EXPECT_TRUE(r.entry.enterClosingCostData());

  const auto expected =
      test_support::readFixtureRows(PYRELKIN_FIXTURES_DIR "/closing_cost_entry.txt");
  const auto actual = test_support::utf8Rows(r.s.console.screen());
  expectRows(actual, expected, r.s.text());
  // The heading stands in heading colours after 27 blanks in the normal colours.
  EXPECT_EQ(r.s.console.screen().cell(3, 27).background, 1);
  EXPECT_EQ(r.s.console.screen().cell(3, 28).background, 4);
  EXPECT_EQ(r.s.console.screen().cell(3, 47).background, 4);
  EXPECT_EQ(r.s.console.screen().cell(6, 1).background, 1);

  const ClosingCostInputs& in = r.entry.inputs();
  EXPECT_EQ(in.mortgageType, LoanType::conv);
  EXPECT_EQ(in.salesPrice, 100000);
  EXPECT_EQ(in.heatingSystem, HeatingSystem::noOilHeat);
  EXPECT_EQ(in.requesterName, "JOHN SMITH");
  EXPECT_EQ(in.todaysDate, "12/22/26");
  EXPECT_EQ(in.interestRate, 10);
  EXPECT_EQ(in.buyerPoints, 2);
  EXPECT_EQ(in.sellerPoints, 1);
  EXPECT_EQ(in.downPaymentPercent, 10);
  EXPECT_EQ(in.annualTaxes, 1200);
  EXPECT_EQ(in.annualInsurance, 360);
  EXPECT_EQ(in.paymentYears, 30);
  EXPECT_EQ(in.familiesInHome, 1);
  EXPECT_TRUE(r.loadsMade.empty());
  EXPECT_EQ(r.s.terminal.bells(), 0);
}

TEST(ClosingCostEntryTest, MortgageTypesAreUpperCasedAndOthersBeep) {
  struct Case {
    std::vector<std::string_view> answers;  // the last one is accepted
    std::string type;
    int bells;
    std::vector<std::string> loads;
  };
  const std::vector<Case> cases = {
      {{"Va"}, "VA", 0, {"VA"}},
      {{"fha"}, "FHA", 0, {"FHA"}},
      {{"CONVENTIONAL", "", " ", "conv"}, "CONV", 3, {}},
      {{"chfa"}, "CHFA", 0, {"CHFA"}},
  };
  for (const Case& c : cases) {
    ClosingRun r;
    for (std::string_view text : c.answers) r.answer({text});
    r.run();  // the keys run out at the sales price
    EXPECT_EQ(loanTypeText(r.entry.inputs().mortgageType), c.type);
    EXPECT_EQ(r.s.terminal.bells(), c.bells) << c.type;
    EXPECT_EQ(r.loadsMade, c.loads) << c.type;
    const auto rows = r.s.rows();
    if (c.type == "CHFA") {
      // The county screen is cleared away and the price comes after two empty rows.
      EXPECT_EQ(rows[2], "     SALES PRICE OF HOME?") << r.s.text();
    } else {
      // A refused type is asked again on the next row, with no message.
      EXPECT_EQ(rows[5 + c.answers.size()], "     SALES PRICE OF HOME?") << r.s.text();
    }
  }
}

TEST(ClosingCostEntryTest, EachNumberItemRefusesWithItsOwnMessage) {
  struct Case {
    std::vector<std::string_view> answers;  // after type CONV and price 100000
    std::vector<std::string> tail;          // from the refused answer's row on
  };
  const std::vector<Case> cases = {
      {{"0.99"},
       {"     ANNUAL REAL ESTATE TAXES? 0.99", "",
        "    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00", "     ANNUAL REAL ESTATE TAXES?"}},
      {{"1", "0"},
       {"     ESTIMATED ANNUAL COST OF H.O INS.? 0", "",
        "    ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00",
        "     ESTIMATED ANNUAL COST OF H.O INS.?"}},
      {{"1", "1", "maybe", "y", "", "", "0.99"},
       {"     MORTGAGE YEARS ? 0.99", "", "    MORTGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00",
        "     MORTGAGE YEARS ?"}},
      // Beyond some 8,900 years not even a rate of 1 % keeps the payment factor in range.
      {{"1", "1", "y", "", "", "9000"},
       {"     MORTGAGE YEARS ? 9000", "", "    INTEREST RATE TOO HIGH", "     MORTGAGE YEARS ?"}},
      {{"1", "1", "y", "", "", "1", "0.99"},
       {"     INTEREST? 0.99", "", "    INTEREST RATE CANNOT BE LESS THAN 1.00", "     INTEREST?"}},
      // (1 + 1000 / 1200)^360 is beyond single precision.
      {{"1", "1", "y", "", "", "30", "1000"},
       {"     INTEREST? 1000", "", "    INTEREST RATE TOO HIGH", "     INTEREST?"}},
      // The families question writes its message first and the empty row after it.
      {{"1", "1", "y", "", "", "1", "1", "-1", "0", "-5", "0"},
       {"     NUMBER OF FAMILIES IN HOME? 0", "    NUMBER OF FAMILIES CANNOT BE 0", "",
        "     NUMBER OF FAMILIES IN HOME?"}},
      {{"100000"},
       {"     ANNUAL REAL ESTATE TAXES? 100000", "     ESTIMATED ANNUAL COST OF H.O INS.?"}},
  };
  for (const Case& c : cases) {
    ClosingRun r;
    r.answer({"conv", "100000"});
    for (std::string_view text : c.answers) r.answer({text});
    r.run();
    expectRows(r.rowsFrom(c.tail.front(), c.tail.size()), c.tail, r.s.text());
    // A wrong Y/N answer beeps too.
    const bool yesNoRefused =
        std::find(c.answers.begin(), c.answers.end(), "maybe") != c.answers.end();
    EXPECT_EQ(r.s.terminal.bells(), c.tail.size() == 2 ? 0 : 1 + (yesNoRefused ? 1 : 0))
        << c.tail.front();
  }
}

TEST(ClosingCostEntryTest, SalesPriceRefusals) {
  ClosingRun r;
  r.answer({"conv", "0", "-1", "1"});
  r.run();
  const std::vector<std::string> tail = {"     SALES PRICE OF HOME? 0",
                                         "",
                                         "   SALES PRICE OF HOME CANNOT BE 0",
                                         "     SALES PRICE OF HOME? -1",
                                         "",
                                         "   SALES PRICE OF HOME CANNOT BE 0",
                                         "     SALES PRICE OF HOME? 1",
                                         "     ANNUAL REAL ESTATE TAXES?"};
  expectRows(r.rowsFrom(tail.front(), tail.size()), tail, r.s.text());
  EXPECT_EQ(r.s.terminal.bells(), 2);
}

TEST(ClosingCostEntryTest, ChfaPriceAtTheCountyLimitPassesAndOneDollarAboveEndsTheRun) {
  {
    ClosingRun r;
    r.answer({"CHFA", "172000"});
    r.run();
    EXPECT_TRUE(r.shows("     ANNUAL REAL ESTATE TAXES?")) << r.s.text();
    EXPECT_EQ(r.s.terminal.bells(), 0);
  }
  ClosingRun r;
  r.state.buyer.annualTaxes = 999;
  r.answer({"CHFA", "172001"});
  r.s.terminal.typeText("x");  // any key ends it, with a beep when it is not Enter
  runClosingCosts(r.s.console, r.channel, r.state, r.entry);
  const std::vector<std::string> tail = {"     SALES PRICE OF HOME? 172001", "",
                                         "SALES PRICE EXCEEDS LIMIT FOR Middlesex COUNTY", "",
                                         "   Press the enter or return key to continue."};
  expectRows(r.rowsFrom(tail.front(), tail.size()), tail, r.s.text());
  EXPECT_EQ(r.s.terminal.bells(), 2);
  EXPECT_EQ(r.s.terminal.keysLeft(), 0u);
  // Nothing computed, nothing reported, the state untouched: the buyer profile, and the county
  // the entry chose.
  EXPECT_FALSE(r.shows("                        *** ESTIMATED CLOSING COSTS ***")) << r.s.text();
  EXPECT_EQ(r.state.buyer.annualTaxes, 999);
  EXPECT_EQ(r.state.buyer.monthlyTaxes, 0);
  EXPECT_FALSE(r.state.chfaCounty);
}

TEST(ClosingCostEntryTest, ReviewShowsTheThirteenItems) {
  ClosingRun r;
  r.answer({"conv", "100000"});
  r.answerTheRest();
  r.run();  // the keys run out at the corrections question
  const auto expected =
      test_support::readFixtureRows(PYRELKIN_FIXTURES_DIR "/closing_cost_review.txt");
  const auto actual = test_support::utf8Rows(r.s.console.screen());
  expectRows(actual, expected, r.s.text());
  EXPECT_EQ(r.s.console.screen().cell(2, 28).background, 4);
  EXPECT_EQ(r.s.console.screen().cell(2, 27).background, 1);
}

// Runs an entry of the conventional example (of the given type and families) to its review,
// answers Y and types the given keys; the run goes on until the keys run out.
void runCorrection(ClosingRun& r, std::initializer_list<std::string_view> keys,
                   std::string_view type = "conv", std::string_view price = "100000",
                   std::string_view families = "1") {
  r.s.terminal.recordScreens();
  r.answer({type, price});
  r.answerTheRest(families);
  r.answer({"y"});
  for (std::string_view key : keys) r.s.terminal.typeText(key);
  r.run();
}

// The last screen shown (at a key wait) that holds row.
std::vector<std::string> lastScreenWith(const ClosingRun& r, std::string_view row) {
  const auto& screens = r.s.terminal.shownScreens();
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    if (std::find(it->begin(), it->end(), row) != it->end()) return *it;
  }
  return {};
}

std::vector<std::string> rowsFrom(const std::vector<std::string>& rows, std::string_view first,
                                  std::size_t count) {
  auto at = std::find(rows.begin(), rows.end(), first);
  std::vector<std::string> out(at, rows.end());
  out.resize(std::min(out.size(), count));
  return out;
}

TEST(ClosingCostCorrectionTest, LettersOutsideAToMAreRefusedWithoutRepeatingTheQuestion) {
  ClosingRun r;
  runCorrection(r, {"n", "1", "m"});
  const std::vector<std::string> tail = {
      "     PRESS Y OR N  ? y",         "", "WHICH LETTERED ITEM ?",       "",
      "   LETTERS FROM A TO M ONLY",    "", "   LETTERS FROM A TO M ONLY", "",
      "    NUMBER OF FAMILIES IN HOME?"};
  expectRows(r.rowsFrom(tail.front(), tail.size()), tail, r.s.text());
  EXPECT_EQ(r.s.terminal.bells(), 2);
}

TEST(ClosingCostCorrectionTest, FamiliesCorrectedToZeroGoOnWithTheFamiliesQuestion) {
  ClosingRun r;
  runCorrection(r, {"m", "0\r", "3\r", "n\r"});
  const std::vector<std::string> tail = {"    NUMBER OF FAMILIES IN HOME? 0",
                                         "    NUMBER OF FAMILIES CANNOT BE 0", "",
                                         "     NUMBER OF FAMILIES IN HOME? 3"};
  expectRows(rowsFrom(lastScreenWith(r, tail.front()), tail.front(), tail.size()), tail,
             r.s.text());
  // Back at the review with the new number, then the computation and the report.
  EXPECT_FALSE(lastScreenWith(r, "          M-NUMBER OF FAMILIES IN HOME---------- 3").empty());
  EXPECT_EQ(r.state.buyer.familiesInHome, 3);
  EXPECT_TRUE(r.shows(" PITI=    $947.94")) << r.s.text();
  EXPECT_TRUE(r.shows("         DO YOU WISH A HARD COPY ?")) << r.s.text();
  EXPECT_EQ(r.s.terminal.bells(), 1);
}

// A computed run leaves in the state every file item A read, each as read for the run, the
// county chosen and the fees; a file it did not read keeps what the state held.
TEST(ClosingCostCorrectionTest, ARunKeepsInTheStateTheLimitsItsEntryRead) {
  ProgramState before = ClosingRun::withOfficeFees();
  // Read by an earlier run: VALIMITS.SEQ replaced by item A's, FHALIMIT.SEQ not read by this run.
  test_support::putLimits(before.reference, "VALIMITS.SEQ", {1, 41});
  test_support::putLimits(before.reference, "FHALIMIT.SEQ", {1, 2, 3, 4, 29, 41});
  before.chfaCounty = 2;
  ClosingRun r(before);
  runCorrection(r, {"a", "chfa\r", "n\r", "n\r"}, "va");
  EXPECT_EQ(r.loadsMade, (std::vector<std::string>{"VA", "CHFA"}));
  ASSERT_TRUE(r.shows("         DO YOU WISH A HARD COPY ?")) << r.s.text();
  EXPECT_EQ(r.state.reference.of("VALIMITS.SEQ"), (DataValues{144000, 0}));
  EXPECT_EQ(r.state.reference.of("FHALIMIT.SEQ"), (DataValues{1, 2, 3, 4, 29, 41}));
  EXPECT_EQ(r.state.reference.of("CFHARRAY.SEQ")[3 * 6], 172000);  // county 4's price limit
  EXPECT_EQ(r.state.chfaCounty, 4);
  EXPECT_EQ(r.state.reference.of("CLOSINGS.SEQ")[0], 450);
  EXPECT_EQ(r.state.buyer.monthlyTaxes, 100);
}

TEST(ClosingCostCorrectionTest, TypeChangedToFhaWithFiveFamiliesAsksTheFamiliesAgain) {
  ClosingRun r;
  runCorrection(r, {"a", "fha\r", "5\r", "4\r"}, "conv", "100000", "5");
  EXPECT_EQ(r.loadsMade, std::vector<std::string>{"FHA"});
  const std::vector<std::string> screen = lastScreenWith(r, "     NUMBER OF FAMILIES IN HOME? 5");
  const std::vector<std::string> expected = {"",
                                             " NUMBER OF FAMILIES CANNOT BE > 4 FOR FHA MORTGAGE",
                                             "",
                                             "     NUMBER OF FAMILIES IN HOME? 5",
                                             "    NUMBER OF FAMILIES CANNOT EXCEED 4",
                                             "",
                                             "     NUMBER OF FAMILIES IN HOME? 4"};
  std::vector<std::string> top(
      screen.begin(), screen.begin() + static_cast<long>(std::min(screen.size(), expected.size())));
  expectRows(top, expected, r.s.text());
  // The review again, with four families.
  EXPECT_TRUE(r.shows("          A-MORTGAGE TYPE (CONV VA FHA OR CHFA)-----FHA")) << r.s.text();
  EXPECT_TRUE(r.shows("          M-NUMBER OF FAMILIES IN HOME---------- 4")) << r.s.text();
  EXPECT_EQ(r.s.terminal.bells(), 2);
}

TEST(ClosingCostCorrectionTest, TypeChangedToChfaAboveTheLimitForcesANewPriceThenTheFamilyCheck) {
  ClosingRun r;
  runCorrection(r, {"A", "chfa\r", "172001\r", "172000\r", "2\r"}, "conv", "180000", "5");
  const std::vector<std::string> tail = {
      "COUNTY CHOSEN",
      "",
      "   SALES PRICE CANNOT EXCEED  172000  FOR Middlesex COUNTY",
      "   SALES PRICE OF HOME              ? 172001",
      "",
      "   SALES PRICE CANNOT EXCEED  172000  FOR Middlesex COUNTY",
      "   SALES PRICE OF HOME              ? 172000"};
  expectRows(rowsFrom(lastScreenWith(r, tail.back()), tail.front(), tail.size()), tail, r.s.text());
  // The price accepted, the closing check still refuses five families.
  const std::vector<std::string> check = {"    NUMBER OF FAMILIES CANNOT EXCEED 4", "",
                                          "     NUMBER OF FAMILIES IN HOME? 2"};
  const std::vector<std::string> screen = lastScreenWith(r, check.back());
  expectRows(rowsFrom(screen, check.front(), check.size()), check, r.s.text());
  EXPECT_EQ(screen.front(), check.front());  // on a cleared screen
  EXPECT_EQ(r.entry.inputs().salesPrice, 172000);
  EXPECT_EQ(r.entry.inputs().familiesInHome, 2);
  EXPECT_TRUE(r.shows("          B-SALES PRICE OF HOME--------------- $172,000")) << r.s.text();
  EXPECT_EQ(r.s.terminal.bells(), 3);
}

TEST(ClosingCostCorrectionTest, ChfaPriceCorrectedAboveTheLimitIsAskedAgain) {
  ClosingRun r;
  runCorrection(r, {"b", "172001\r"}, "chfa", "150000", "2");
  const std::vector<std::string> tail = {
      "   SALES PRICE OF HOME              ? 172001", "",
      "   SALES PRICE CANNOT EXCEED  172000  FOR Middlesex COUNTY",
      "   SALES PRICE OF HOME              ?"};
  expectRows(r.rowsFrom(tail.front(), tail.size()), tail, r.s.text());
  EXPECT_EQ(r.entry.inputs().salesPrice, 150000);
}

// A county limit of 0 in the office's data refuses every price: the forced correction refuses
// once and keeps the price, rather than asking for ever.
TEST(ClosingCostCorrectionTest, ChfaLimitOfZeroRefusesOnceAndKeepsThePrice) {
  ClosingRun r;
  r.chfaPriceLimit = 0;
  runCorrection(r, {"A", "chfa\r", "150000\r"}, "conv", "180000", "1");
  const std::vector<std::string> tail = {"   SALES PRICE CANNOT EXCEED  0  FOR Middlesex COUNTY",
                                         "   SALES PRICE OF HOME              ? 150000"};
  expectRows(rowsFrom(lastScreenWith(r, tail.front()), tail.front(), tail.size()), tail,
             r.s.text());
  EXPECT_EQ(r.entry.inputs().salesPrice, 180000);
  EXPECT_EQ(r.entry.inputs().mortgageType, LoanType::chfa);
  // One bell for the type's price, one for the refused price; the run goes on to the review,
  // with the price as it was.
  EXPECT_EQ(r.s.terminal.bells(), 2);
  EXPECT_TRUE(r.shows("          B-SALES PRICE OF HOME--------------- $180,000")) << r.s.text();
}

TEST(ClosingCostCorrectionTest, EachItemHasItsCorrectionPromptAndChecks) {
  struct Case {
    std::vector<std::string_view> keys;
    std::vector<std::string> tail;  // the rows from the first one on, where the keys ran out
  };
  const std::vector<Case> cases = {
      {{"c", "0\r"},
       {"   ANNUAL REAL ESTATE TAXES         ? 0", "",
        "    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00",
        "   ANNUAL REAL ESTATE TAXES         ?"}},
      {{"d", "0.5\r"},
       {"   ESTIMATED ANNUAL COST OF H.O INS.? 0.5", "",
        "    ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00",
        "   ESTIMATED ANNUAL COST OF H.O INS.?"}},
      {{"e"}, {"", "  DOES THE HOME USE OIL HEAT ?", "    PRESS Y OR N  ?"}},
      {{"f"}, {"", "   BUYER/AGENT'S NAME               ?"}},
      {{"g"}, {"", "   TODAY'S DATE                     ?"}},
      // The correction spells the years message MORGAGE.
      {{"h", "0.99\r"},
       {"   MORTGAGE YEARS                   ? 0.99", "",
        "    MORGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00",
        "   MORTGAGE YEARS                   ?"}},
      // 1,000 years at the 10 % already entered: the rate is refused through the term.
      {{"h", "1000\r"},
       {"   MORTGAGE YEARS                   ? 1000", "", "    INTEREST RATE TOO HIGH",
        "   MORTGAGE YEARS                   ?"}},
      {{"i", "0\r"},
       {"   INTEREST (IN %)                  ? 0", "", "    INTEREST RATE CANNOT BE LESS THAN 1.00",
        "   INTEREST (IN %)                  ?"}},
      {{"i", "900\r"},
       {"   INTEREST (IN %)                  ? 900", "", "    INTEREST RATE TOO HIGH",
        "   INTEREST (IN %)                  ?"}},
      {{"j"}, {"", "   POINTS TO BUYER                  ?"}},
      {{"k"}, {"", "   POINTS TO SELLER                 ?"}},
      {{"l"}, {"", "   DOWN PAYMENT (IN %)              ?"}},
      {{"a", "conventional\r"},
       {"WHICH LETTERED ITEM ?", "   MORTGAGE TYPE (CONV VA FHA OR CHFA)  ? conventional",
        "   MORTGAGE TYPE (CONV VA FHA OR CHFA)  ?"}},
  };
  for (const Case& c : cases) {
    ClosingRun r;
    r.s.terminal.recordScreens();
    r.answer({"conv", "100000"});
    r.answerTheRest();
    r.answer({"y"});
    for (std::string_view key : c.keys) r.s.terminal.typeText(key);
    r.run();
    const auto rows = r.s.rows();
    // The tail stands at the bottom of what was written: the cursor waits on the row below.
    auto at = std::search(rows.begin(), rows.end(), c.tail.begin(), c.tail.end());
    EXPECT_NE(at, rows.end()) << c.keys.front() << "\n" << r.s.text();
    EXPECT_EQ(r.s.terminal.bells(), c.tail.size() == 4 || c.keys.front() == "a" ? 1 : 0)
        << c.keys.front();
  }
}

TEST(ClosingCostCorrectionTest, CorrectedValuesShowOnTheNextReview) {
  ClosingRun r;
  runCorrection(
      r, {"e", "y\r", "y\r", "f", "\"SMITH, JOHN\"\r", "y\r", "j", "-1.5\r", "y\r", "H", "15\r"});
  EXPECT_TRUE(r.shows("          E-HEATING SYSTEM----------------------OH")) << r.s.text();
  EXPECT_TRUE(r.shows("          F-BUYER/AGENT'S NAME------------------SMITH, JOHN")) << r.s.text();
  // The plain form of -1.5: its minus sign stands in the sign position.
  EXPECT_TRUE(r.shows("          J-POINTS TO BUYER----------------------1.5")) << r.s.text();
  EXPECT_TRUE(r.shows("          H-MORTGAGE YEARS---------------------- 15")) << r.s.text();
}

TEST(ClosingCostRunTest, SalesPriceLineStandsAloneWhileTheFiguresAreComputed) {
  ClosingRun r;
  showSalesPriceLine(r.s.console, 100000);
  const auto rows = r.s.rows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "   SALES PRICE = $100,000");
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(r.s.console.screen().row(), 4);
}

TEST(ClosingCostRunTest, AWholeRunWithoutCorrectionsEndsWithTheReport) {
  ClosingRun r;
  r.answer({"conv", "100000"});
  r.answerTheRest();
  r.answer({"n", "n"});
  runClosingCosts(r.s.console, r.channel, r.state, r.entry);
  EXPECT_EQ(r.s.terminal.keysLeft(), 0u);
  EXPECT_EQ(r.state.buyer.monthlyTaxes, 100);
  EXPECT_EQ(r.state.buyer.monthlyInsurance, 30);
  EXPECT_TRUE(r.shows("         ESTIMATED CLOSING COSTS            $4,631.90")) << r.s.text();
  EXPECT_EQ(r.printer.opens, 0);
}

}  // namespace
}  // namespace pyrelkin
