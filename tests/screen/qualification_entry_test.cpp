#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "qualification/loan_terms_entry.hpp"
#include "qualification/qualification_checks.hpp"
#include "state/limit_selection.hpp"
#include "tests/support/sample_office.hpp"
#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

using test_support::extendedKey;
using test_support::ScriptedConsole;

enum class EntryOutcome { completed, refused };

struct EntryFixture {
  ScriptedConsole screen;
  ProgramState state;

  EntryFixture() {
    screen.console.setScreenColours(kNormalBackground);
    BuyerProfile& b = state.buyer;
    b.annualSalary = 45000;
    b.familyMembers = 4;
    b.familiesInHome = 1;
    b.paymentYears = 30;
    test_support::putLimits(state.reference, "FHALIMIT.SEQ",
                            {150000, 190000, 230000, 285000, 29, 41});
    // County 4, Middlesex: sales price limit 179000, income limits 51500 (1 member), 58800
    // (2 members), 66200 (3 or more), ratios 28 and 36.
    test_support::putLimits(
        state.reference, "CFHARRAY.SEQ",
        test_support::countyTableWith(4, {179000, 51500, 58800, 66200, 28, 36}));
    state.chfaCounty = 4;
  }

  void answer(std::initializer_list<std::string_view> answers) {
    for (std::string_view text : answers) {
      screen.terminal.typeText(text);
      screen.terminal.type({"\r"});
    }
  }

  // Runs the entry; the input it gives stays in input.
  EntryOutcome enter(LoanType type) {
    input = enterLoanTerms(screen.console, state, type);
    EXPECT_EQ(screen.terminal.keysLeft(), 0u);
    if (input) {
      EXPECT_EQ(input->type, type);
    }
    return input ? EntryOutcome::completed : EntryOutcome::refused;
  }

  std::optional<QualificationInput> input;

  std::vector<std::string> rows() const {
    std::vector<std::string> r = screen.rows();
    while (!r.empty() && r.back().empty()) r.pop_back();
    return r;
  }
};

TEST(LoanTermsEntry, ConventionalValuesBelowTheirMinimumAreAskedAgain) {
  EntryFixture f;
  f.answer({"-200", "0.99", "1", "-5", "28", "0", "36", "0.99", "336", "1"});
  EXPECT_EQ(f.enter(LoanType::conv), EntryOutcome::completed);

  const std::vector<std::string> expected = {
      "",
      "",
      "",
      // A negative debt is taken as it is.
      "    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)? -200",
      "    ESTIMATED CONV. DOWN PAYMENT (IN %)? 0.99",
      "",
      "    CONV. DOWN PAYMENT CANNOT BE LESS THAN 1.00",
      "    ESTIMATED CONV. DOWN PAYMENT (IN %)? 1",
      "    CONV. LOWEST QUALIFICATION RATIO (IN %)? -5",
      "",
      "    CONV. LOWEST QUALIFICATION RATIO CANNOT BE LESS THAN 1.00",
      "    CONV. LOWEST QUALIFICATION RATIO (IN %)? 28",
      "    CONV. HIGHEST QUALIFICATION RATIO (IN %)? 0",
      "",
      "    CONV. HIGHEST QUALIFICATION RATIO CANNOT BE LESS THAN 1.00",
      "    CONV. HIGHEST QUALIFICATION RATIO (IN %)? 36",
      "    CONV. INTEREST RATE (IN %)? 0.99",
      "",
      "    INTEREST RATE CANNOT BE LESS THAN 1.00",
      // Over 30 years, (1 + 336 / 1200)^360 is beyond single precision.
      "    CONV. INTEREST RATE (IN %)? 336",
      "",
      "    INTEREST RATE TOO HIGH",
      "    CONV. INTEREST RATE (IN %)? 1",
  };
  EXPECT_EQ(f.rows(), expected) << test_support::describeRowDifferences(expected, f.rows());
  EXPECT_EQ(f.screen.terminal.bells(), 5);
  const LoanTerms& terms = f.input->terms;
  EXPECT_EQ(terms.monthlyDebt, -200);
  EXPECT_EQ(terms.downPaymentPercent, 1);
  EXPECT_EQ(terms.lowestRatio, 28);
  EXPECT_EQ(terms.highestRatio, 36);
  EXPECT_EQ(terms.interestRate, 1);
}

TEST(LoanTermsEntry, VaAsksDebtAndRate) {
  EntryFixture f;
  f.state.buyer.familiesInHome = 6;  // not looked at
  f.answer({"0", "9.5"});
  EXPECT_EQ(f.enter(LoanType::va), EntryOutcome::completed);
  const std::vector<std::string> expected = {"", "", "",
                                             "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)? 0",
                                             "    VA INTEREST RATE (IN %)? 9.5"};
  EXPECT_EQ(f.rows(), expected);
  EXPECT_EQ(f.input->terms.interestRate, 9.5f);
}

// Before any buyer statistics there is no payment term and so no payment factor: every
// programme refuses at once, and one key (an arrow beeps) goes back to the menu.
TEST(LoanTermsEntry, EveryProgrammeRefusesARunBeforeTheBuyerStatistics) {
  for (LoanType type : {LoanType::conv, LoanType::va, LoanType::fha, LoanType::chfa}) {
    EntryFixture f;
    f.state.buyer = {};
    f.screen.terminal.type({extendedKey(72)});
    EXPECT_EQ(f.enter(type), EntryOutcome::refused) << loanTypeText(type);
    const std::vector<std::string> expected = {
        "", "",
        "", "   ENTER THE BUYER STATISTICS FIRST (OPTIONS MENU A)",
        "", "   PRESS RETURN OR ENTER TO CONTINUE"};
    EXPECT_EQ(f.rows(), expected) << loanTypeText(type);
    EXPECT_EQ(f.screen.terminal.bells(), 1);
  }
}

// A term so long that even 1 % cannot form a payment factor (1 + 1 / 1200 raised to 12 x 10000
// is e^100, past single precision) leaves no rate to enter: the run is refused before the
// rate prompt, which could otherwise never be left. 8000 years (e^80) still take 1 %.
TEST(LoanTermsEntry, ATermNoRateCanCarryIsRefusedBeforeTheRatePrompt) {
  for (LoanType type : {LoanType::conv, LoanType::va, LoanType::fha, LoanType::chfa}) {
    EntryFixture f;
    f.state.buyer.paymentYears = 10000;
    f.screen.terminal.type({"\r"});
    EXPECT_EQ(f.enter(type), EntryOutcome::refused) << loanTypeText(type);
    const std::vector<std::string> expected = {
        "", "",
        "", "   MORTGAGE PAYMENT YEARS TOO LARGE (OPTIONS MENU A)",
        "", "   PRESS RETURN OR ENTER TO CONTINUE"};
    EXPECT_EQ(f.rows(), expected) << loanTypeText(type);
    EXPECT_EQ(f.screen.terminal.bells(), 0);
  }
  EntryFixture f;
  f.state.buyer.paymentYears = 8000;
  f.answer({"0", "1"});
  EXPECT_EQ(f.enter(LoanType::va), EntryOutcome::completed);
  EXPECT_EQ(f.input->terms.interestRate, 1);
}

// The rate of a payment factor just inside single precision is taken: over 38 years
// 257.742767 % leaves every stored figure finite, the next single up does not.
TEST(LoanTermsEntry, ARateWhoseStoredFactorFitsIsTaken) {
  EntryFixture f;
  f.state.buyer.paymentYears = 38;
  f.answer({"0", "257.742798", "257.742767"});
  EXPECT_EQ(f.enter(LoanType::va), EntryOutcome::completed);
  const std::vector<std::string> expected = {"",
                                             "",
                                             "",
                                             "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)? 0",
                                             "    VA INTEREST RATE (IN %)? 257.742798",
                                             "",
                                             "    INTEREST RATE TOO HIGH",
                                             "    VA INTEREST RATE (IN %)? 257.742767"};
  EXPECT_EQ(f.rows(), expected) << test_support::describeRowDifferences(expected, f.rows());
  EXPECT_EQ(f.input->terms.interestRate, 257.742767f);
}

struct FamilyCase {
  float familiesInHome;
  bool accepted;
  float fhaMaximum;  // when accepted
};

// 4 families are accepted, 4.5 and 5 refused. A count that is not whole uses the row of its
// whole part; one below 1 uses row 1.
const FamilyCase kFamilyCases[] = {
    {1, true, 150000}, {2.5f, true, 190000}, {0.5f, true, 150000},
    {4, true, 285000}, {4.5f, false, 0},     {5, false, 0},
};

TEST(LoanTermsEntry, FhaTakesUpToFourFamilies) {
  for (const FamilyCase& c : kFamilyCases) {
    EntryFixture f;
    f.state.buyer.familiesInHome = c.familiesInHome;
    if (c.accepted) {
      f.answer({"150", "1"});
      EXPECT_EQ(f.enter(LoanType::fha), EntryOutcome::completed) << c.familiesInHome;
      const std::vector<std::string> expected = {
          "", "", "", "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (FHA)? 150",
          "    FHA INTEREST RATE (IN %)? 1"};
      EXPECT_EQ(f.rows(), expected) << c.familiesInHome;
      EXPECT_EQ(f.input->limits.cap, c.fhaMaximum) << c.familiesInHome;
      EXPECT_EQ(f.input->limits.ratios.lowest, 29) << c.familiesInHome;
    } else {
      f.screen.terminal.type({"\r"});
      EXPECT_EQ(f.enter(LoanType::fha), EntryOutcome::refused) << c.familiesInHome;
      const std::vector<std::string> expected = {
          "", "",
          "", " FHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES",
          "", "   PRESS RETURN OR ENTER TO CONTINUE"};
      EXPECT_EQ(f.rows(), expected) << c.familiesInHome;
      EXPECT_EQ(f.screen.terminal.bells(), 0);  // Enter ends the wait without a beep
    }
  }
}

TEST(LoanTermsEntry, ChfaTakesUpToFourFamiliesAndTestsThemBeforeTheIncome) {
  for (const FamilyCase& c : kFamilyCases) {
    EntryFixture f;
    f.state.buyer.familiesInHome = c.familiesInHome;
    // Far above every income limit: only the family test can speak when it refuses.
    f.state.buyer.annualSalary = c.accepted ? 45000 : 999999;
    if (c.accepted) {
      f.answer({"-10", "7.25"});
      EXPECT_EQ(f.enter(LoanType::chfa), EntryOutcome::completed) << c.familiesInHome;
      // Two blank rows, then the questions from row 3.
      const std::vector<std::string> expected = {
          "", "", "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (CFHA)? -10",
          "    CFHA INTEREST RATE (IN %)? 7.25"};
      EXPECT_EQ(f.rows(), expected) << c.familiesInHome;
      EXPECT_EQ(f.input->terms.monthlyDebt, -10);
      EXPECT_EQ(f.input->limits.cap, 179000) << c.familiesInHome;
      EXPECT_EQ(f.input->limits.countyName, "Middlesex");
    } else {
      f.screen.terminal.type({"q"});
      EXPECT_EQ(f.enter(LoanType::chfa), EntryOutcome::refused) << c.familiesInHome;
      const std::vector<std::string> expected = {"", "",
                                                 " CFHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES",
                                                 "", "   PRESS RETURN OR ENTER TO CONTINUE"};
      EXPECT_EQ(f.rows(), expected) << c.familiesInHome;
      EXPECT_EQ(f.screen.terminal.bells(), 1);
    }
  }
}

struct IncomeCase {
  float familyMembers;
  float annualSalary;
  bool accepted;
  float incomeLimit;
};

TEST(LoanTermsEntry, ChfaIncomeLimitOfTheFamilySize) {
  const IncomeCase cases[] = {
      {1, 51500, true, 51500},   // a salary equal to the limit passes
      {1, 51501, false, 51500},  // one dollar above it is refused
      {2, 58800, true, 58800},    {2.5f, 58801, false, 58800},  // not whole: the row of 2 members
      {0.5f, 51500, true, 51500},                               // below 1: the row of 1 member
      {3, 66200, true, 66200},    {7, 66201, false, 66200},  // 7 members: the limit for 3 or more
  };
  for (const IncomeCase& c : cases) {
    EntryFixture f;
    f.state.buyer.familyMembers = c.familyMembers;
    f.state.buyer.annualSalary = c.annualSalary;
    if (c.accepted) {
      f.answer({"0", "10"});
      EXPECT_EQ(f.enter(LoanType::chfa), EntryOutcome::completed) << c.familyMembers;
    } else {
      f.screen.terminal.type({"\r"});
      EXPECT_EQ(f.enter(LoanType::chfa), EntryOutcome::refused) << c.familyMembers;
      const std::vector<std::string> expected = {
          "", "", " MONTHLY INCOME EXCEEDS LIMIT FOR Middlesex COUNTY", "",
          "   Press the enter or return key to continue."};
      EXPECT_EQ(f.rows(), expected) << c.familyMembers;
    }
    EXPECT_EQ(limitsForRun(programmeOf(LoanType::chfa), f.state.reference, f.state.buyer,
                           f.state.chfaCounty)
                  .incomeLimit,
              c.incomeLimit)
        << c.familyMembers;
    if (f.input) {
      EXPECT_EQ(f.input->limits.ratios.lowest, 28);
      EXPECT_EQ(f.input->limits.ratios.highest, 36);
    }
    // The run reads the county's ratios; what was read of FHALIMIT.SEQ stays as read.
    EXPECT_EQ(f.state.reference.of("FHALIMIT.SEQ"),
              (DataValues{150000, 190000, 230000, 285000, 29, 41}));
  }
}

}  // namespace
}  // namespace pyrelkin
