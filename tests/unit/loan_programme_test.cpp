/*
 * Holds a second, hand-written copy of each loan programme's rules and checks the programme table
 * against it. The same cases drive three tests: the first compares the table's rows field by
 * field, the second looks programmes up by name, and the third runs the qualification entry on a
 * scripted console and reads the prompts off its screen. A change to a rule or a prompt therefore
 * has to be made in the cases here as well.
 */
#include "state/loan_programme.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qualification/loan_terms_entry.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

// What one programme's row must hold, together with two screen rows that come from running the
// entry and not from the table.
struct ProgrammeCase {
  LoanType type;
  std::string_view name;
  LimitSource limitSource;
  RatioSource ratios;
  MortgageInsurance insurance;
  ProgrammeLimit limit;
  bool atMostFourFamilies;
  float financedPremiumRate;
  float prepaidPremiumRate;
  // The last two rows of the qualification entry, as the screen shows them after "0" and "10".
  std::string_view debtRow;
  std::string_view rateRow;
};

// One row per programme, in the order of LoanType and of the options-menu letters B to E.
const ProgrammeCase kCases[] = {
    {LoanType::conv, "CONV", LimitSource::none, RatioSource::enteredWithTerms,
     MortgageInsurance::privateWithLittleDown, ProgrammeLimit::none, false, 0, 0,
     "    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)? 0", "    CONV. INTEREST RATE (IN %)? 10"},
    {LoanType::va, "VA", LimitSource::vaFile, RatioSource::oneRatioFromLimitsFile,
     MortgageInsurance::none, ProgrammeLimit::noDownPaymentMaximum, false, 0, 0,
     "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)? 0", "    VA INTEREST RATE (IN %)? 10"},
    {LoanType::fha, "FHA", LimitSource::fhaFile, RatioSource::twoRatiosFromLimitsFile,
     MortgageInsurance::governmentPremium, ProgrammeLimit::familyMaximum, true, 0.038f, 0.03661f,
     "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (FHA)? 0", "    FHA INTEREST RATE (IN %)? 10"},
    {LoanType::chfa, "CHFA", LimitSource::chfaCountyTable, RatioSource::twoRatiosFromCountyRow,
     MortgageInsurance::governmentPremium, ProgrammeLimit::countySalesPrice, true, 0.024f, 0.02344f,
     "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (CFHA)? 0", "    CFHA INTEREST RATE (IN %)? 10"},
};

TEST(LoanProgrammeTable, EveryLoanTypeHasItsRowWithItsRules) {
  // A programme added to the table without a case here fails at once, since the loop below visits
  // only the cases.
  ASSERT_EQ(kLoanProgrammes.size(), std::size(kCases));
  for (const ProgrammeCase& c : kCases) {
    const LoanProgramme& row = programmeOf(c.type);
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(row.type, c.type);
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(loanTypeText(c.type), c.name);
    EXPECT_EQ(row.limitSource, c.limitSource);
    EXPECT_EQ(row.ratios, c.ratios);
    EXPECT_EQ(row.insurance, c.insurance);
    EXPECT_EQ(row.limit, c.limit);
    EXPECT_EQ(row.atMostFourFamilies, c.atMostFourFamilies);
    // Both rates are compared exactly, with no tolerance, so the table must hold the very same
    // single as the case.
    EXPECT_EQ(row.financedPremiumRate, c.financedPremiumRate);
    EXPECT_EQ(row.prepaidPremiumRate, c.prepaidPremiumRate);
  }
}

// The typed mortgage type is matched exactly, once upper-cased by the entry.
TEST(LoanProgrammeTable, ANameNamesItsProgrammeAndNothingElseDoes) {
  for (const ProgrammeCase& c : kCases) EXPECT_EQ(loanTypeNamed(c.name), c.type) << c.name;
  // Case and blanks count: "conv", " VA" and "FHA " are all refused. So is "CFHA", the spelling
  // the prompts show, because the name is "CHFA".
  for (std::string_view other : {"", "conv", "CONVENTIONAL", " VA", "CFHA", "FHA "}) {
    EXPECT_FALSE(loanTypeNamed(other)) << '"' << other << '"';
  }
}

// The rows' prompts are what the qualification entry shows, programme by programme (the CONV
// down payment and ratio questions between them are asked only for entered ratios).
TEST(LoanProgrammeTable, TheEntryAsksThePromptsOfTheRow) {
  for (const ProgrammeCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name));
    test_support::ScriptedConsole s;
    ProgramState state;
    state.buyer.annualSalary = 45000;
    state.buyer.familyMembers = 1;
    state.buyer.familiesInHome = 1;
    state.buyer.paymentYears = 30;
    // The row filled here and the county chosen below must have the same index.
    state.reference.chfaCounties[2] = {0, 200000, 60000, 70000, 80000, 28, 36};
    state.chfaCounty = 2;
    const std::vector<std::string_view> answers =
        c.ratios == RatioSource::enteredWithTerms
            ? std::vector<std::string_view>{"0", "5", "28", "36", "10"}
            : std::vector<std::string_view>{"0", "10"};
    // All answers are typed ahead, each ended by Enter, before the entry runs, so their number and
    // order must fit its questions.
    for (std::string_view answer : answers) {
      s.terminal.typeText(answer);
      s.terminal.type({"\r"});
    }
    ASSERT_TRUE(enterLoanTerms(s.console, state, c.type));
    std::vector<std::string> rows = s.rows();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.back(), c.rateRow);
    // Counted from the last row up: CONV has five questions, debt, down payment, two ratios and
    // rate, so of 12 rows the debt is at index 7. The others ask only debt and rate, which puts it
    // at index 10.
    const std::size_t debtAt = rows.size() - (c.ratios == RatioSource::enteredWithTerms ? 5 : 2);
    EXPECT_EQ(rows[debtAt], c.debtRow);
  }
}

}  // namespace
}  // namespace pyrelkin
