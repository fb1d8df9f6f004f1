#include "app/buyer_statistics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

using test_support::ScriptedConsole;
using test_support::ScriptExhausted;

// Types each answer followed by Enter.
void answer(ScriptedConsole& s, std::initializer_list<std::string_view> answers) {
  for (std::string_view text : answers) {
    s.terminal.typeText(text);
    s.terminal.type({"\r"});
  }
}

// Answers Y to the corrections question, chooses the item with one key and types its value.
void correct(ScriptedConsole& s, std::string_view letter, std::string_view value) {
  answer(s, {"y"});
  s.terminal.typeText(letter);
  if (!value.empty()) answer(s, {value});
}

const std::initializer_list<std::string_view> kTwoFamilyBuyer = {"45000", "4",  "100", "2400",
                                                                 "600",   "30", "2"};

// Runs choice A with the given keys until they run out, as happens at the next wait.
void runUntilKeysRunOut(ScriptedConsole& s, ProgramState& state) {
  EXPECT_THROW(enterBuyerStatistics(s.console, state), ScriptExhausted);
}

TEST(BuyerEntryTest, RefusedAndMalformedAnswersAreAskedAgain) {
  ScriptedConsole s;
  s.console.setScreenColours(kNormalBackground);  // as the menu leaves them
  ProgramState state;
  answer(s, {"0", "45,000", "45000", "-1", "2.5", "-100"});
  runUntilKeysRunOut(s, state);

  const std::vector<std::string> expected = {
      std::string(25, ' ') + "B U Y E R   I N P U T   D A T A",
      "",
      "                * ENTER NUMBERS ONLY. NO '$' OR ',' ALLOWED *",
      "",
      "    ANNUAL SALARY? 0",
      "",
      "   ANNUAL SALARY CANNOT BE 0",
      "    ANNUAL SALARY? 45,000",
      "",
      "Redo from start",
      "    ANNUAL SALARY? 45000",
      "    NUMBER OF FAMILY MEMBERS? -1",
      "",
      "   NUMBER OF FAMILY MEMBERS CANNOT BE 0",
      "    NUMBER OF FAMILY MEMBERS? 2.5",
      "    MONTHLY CHILD CARE EXPENSES? -100",
      "    ANNUAL REAL ESTATE TAXES?",
  };
  auto rows = s.rows();
  rows.resize(expected.size());
  EXPECT_EQ(rows, expected) << test_support::describeRowDifferences(expected, rows);
  EXPECT_EQ(s.terminal.bells(), 2);  // the two range refusals; "Redo from start" has no beep

  // The heading stands in columns 26 to 56 in heading colours.
  EXPECT_EQ(s.console.screen().cell(1, 25).background, 1);
  EXPECT_EQ(s.console.screen().cell(1, 26).background, 4);
  EXPECT_EQ(s.console.screen().cell(1, 56).background, 4);
  EXPECT_EQ(state.buyer.annualSalary, 45000);
  EXPECT_EQ(state.buyer.familyMembers, 2.5f);
  EXPECT_EQ(state.buyer.childCareMonthly, -100);
}

TEST(BuyerEntryTest, EachItemRefusesWithItsOwnMessage) {
  struct Case {
    std::vector<std::string_view> answers;  // from item A on; the last is refused
    std::vector<std::string> lines;         // written after the refused answer's row
  };
  const std::vector<Case> cases = {
      {{""}, {"", "   ANNUAL SALARY CANNOT BE 0"}},
      {{"1", "0.99"}, {}},  // child care is item C: 0.99 family members is accepted
      {{"1", "1", "5", "0.99"}, {"", "    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00"}},
      {{"1", "1", "5", "1", "0"}, {"", "    ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00"}},
      {{"1", "1", "5", "1", "1", "0.5"},
       {"", "    MORGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00"}},
      // At first entry item G writes its message first, then the empty row.
      {{"1", "1", "5", "1", "1", "1", "0"}, {"    NUMBER OF FAMILIES CANNOT BE 0", ""}},
  };
  for (const Case& c : cases) {
    ScriptedConsole s;
    ProgramState state;
    for (std::string_view text : c.answers) answer(s, {text});
    runUntilKeysRunOut(s, state);
    const auto rows = s.rows();
    // Prompts start on row 5, one row per accepted answer.
    const std::size_t refused = 4 + c.answers.size() - 1;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(rows[refused + 1 + i], c.lines[i]) << c.answers.back();
    }
    EXPECT_EQ(s.terminal.bells(), c.lines.empty() ? 0 : 1) << c.answers.back();
  }
}

TEST(BuyerReviewTest, ShowsTheSevenPicturesAndTheNoticeThenDerivesTheMonthlyFigures) {
  ScriptedConsole s;
  ProgramState state;
  answer(s, kTwoFamilyBuyer);
  answer(s, {"n"});
  enterBuyerStatistics(s.console, state);

  const auto expected = test_support::readFixtureRows(PYRELKIN_FIXTURES_DIR "/buyer_review.txt");
  const auto actual = test_support::utf8Rows(s.console.screen());
  EXPECT_EQ(expected, actual) << test_support::describeRowDifferences(expected, actual);
  EXPECT_TRUE(state.rentalNoticeShown);
  EXPECT_EQ(state.buyer.monthlyIncome, 3750);
  EXPECT_EQ(state.buyer.monthlyTaxes, 200);
  EXPECT_EQ(state.buyer.monthlyInsurance, 50);
  EXPECT_EQ(s.terminal.keysLeft(), 0u);
}

// For every review screen shown while the keys were answered: whether it held the notice.
std::vector<bool> noticesAtReviews(const ScriptedConsole& s) {
  std::vector<bool> notices;
  for (const auto& rows : s.terminal.shownScreens()) {
    // A review waiting for its first key: the corrections prompt with nothing typed yet.
    const auto prompt = std::find(rows.begin(), rows.end(), "    PRESS Y OR N  ?");
    if (prompt == rows.end() || rows[0].find("S T A T I S T I C S") == std::string::npos) continue;
    notices.push_back(
        std::find(rows.begin(), rows.end(), "     REVISE ANNUAL SALARY TO INCLUDE RENTAL INCOME") !=
        rows.end());
  }
  return notices;
}

TEST(BuyerReviewTest, RentalNoticeIsShownOnceUntilAReviewFindsOneFamily) {
  ScriptedConsole s;
  s.terminal.recordScreens();
  ProgramState state;
  answer(s, kTwoFamilyBuyer);
  correct(s, "a", "50000");  // the salary: no notice at the next review
  correct(s, "g", "1");      // one family: no notice, and the flag is cleared
  correct(s, "G", "2");      // two families again: the notice once more
  answer(s, {"n"});
  enterBuyerStatistics(s.console, state);
  EXPECT_EQ(noticesAtReviews(s), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(state.buyer.annualSalary, 50000);

  // A second buyer in the same run with two families: the notice is not shown again.
  answer(s, kTwoFamilyBuyer);
  answer(s, {"N"});
  enterBuyerStatistics(s.console, state);
  EXPECT_EQ(noticesAtReviews(s), (std::vector<bool>{true, false, false, true, false}));
  EXPECT_TRUE(state.rentalNoticeShown);
}

TEST(BuyerReviewTest, FamiliesBetweenZeroAndOneNeitherShowNorClearTheNotice) {
  ScriptedConsole s;
  s.terminal.recordScreens();
  ProgramState state;
  state.rentalNoticeShown = true;
  answer(s, {"45000", "4", "100", "2400", "600", "30", "0.5"});
  correct(s, "g", "3");
  answer(s, {"n"});
  enterBuyerStatistics(s.console, state);
  EXPECT_EQ(noticesAtReviews(s), (std::vector<bool>{false, false}));
}

TEST(BuyerCorrectionTest, AWrongLetterRepeatsTheQuestionAndGToZeroHasItsOwnMessage) {
  ScriptedConsole s;
  ProgramState state;
  answer(s, kTwoFamilyBuyer);
  correct(s, "h", "");  // refused: the question comes again
  s.terminal.typeText("g");
  answer(s, {"0"});
  runUntilKeysRunOut(s, state);

  auto rows = s.rows();
  const std::vector<std::string> tail = {
      "    PRESS Y OR N  ? y",
      "",
      "   WHICH LETTERED ITEM ?",
      "",
      "   LETTERS FROM A TO G ONLY",
      "",
      "   WHICH LETTERED ITEM ?",
      "",
      "    NUMBER OF FAMILIES IN HOME? 0",
      "",
      "NUMBER OF FAMILIES IN HOME CANNOT BE 0",
      "",
      "    NUMBER OF FAMILIES IN HOME?",
  };
  const auto first = std::find(rows.begin(), rows.end(), tail.front());
  ASSERT_NE(first, rows.end()) << s.text();
  const std::vector<std::string> actual(
      first, std::min(rows.end(), first + static_cast<long>(tail.size())));
  EXPECT_EQ(actual, tail) << test_support::describeRowDifferences(tail, actual);
  EXPECT_EQ(s.terminal.bells(), 2);          // the wrong letter and the refused 0
  EXPECT_EQ(state.buyer.familiesInHome, 2);  // unchanged until a value is accepted
}

TEST(BuyerStatisticsTest, MonthlyFiguresAreSinglePrecisionTwelfths) {
  BuyerProfile buyer;
  buyer.annualSalary = 45001;
  buyer.annualTaxes = 1;
  buyer.annualInsurance = 1000;
  computeMonthlyFigures(buyer);
  // The single-precision numbers nearest to 3750.0833..., 0.08333... and 83.333...: the float
  // grid there is 1/4096, 1/134217728 and 1/131072 apart.
  EXPECT_EQ(buyer.monthlyIncome, 3750.083251953125f);
  EXPECT_EQ(buyer.monthlyTaxes, 0.083333335816860198974609375f);
  EXPECT_EQ(buyer.monthlyInsurance, 83.33333587646484375f);
}

}  // namespace
}  // namespace pyrelkin
