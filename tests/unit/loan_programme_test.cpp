#include "state/loan_programme.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "qualification/qualification_checks.hpp"
#include "qualification/qualification_computation.hpp"
#include "tests/support/sample_office.hpp"

namespace pyrelkin {
namespace {

// One buyer under every programme, with the sample office's limits and, for CHFA, county 2
// of price limit 200,000, income limits 60,000 / 70,000 / 80,000 and ratios 28 and 36.
// The buyer earns 60,000 a year (5,000 a month), owes 300 a month, pays 150 of taxes and 50 of
// insurance a month, has two members in one family, and borrows at 10 % over 30 years: a
// payment factor of 8.78 a thousand (8.7757 to the cent). CONV is entered with 10 % down and ratios
// 28 / 36.
struct SampleRun {
  BuyerProfile buyer;
  ReferenceData limits = test_support::sampleVaAndFhaLimits();
  std::optional<int> county = 2;

  SampleRun() {
    buyer.annualSalary = 60000;
    buyer.monthlyIncome = 5000;
    buyer.monthlyTaxes = 150;
    buyer.monthlyInsurance = 50;
    buyer.paymentYears = 30;
    buyer.familyMembers = 2;
    buyer.familiesInHome = 1;
    test_support::putLimits(
        limits, "CFHARRAY.SEQ",
        test_support::countyTableWith(2, {200000, 60000, 70000, 80000, 28, 36}));
  }

  ProgrammeLimits limitsFor(LoanType type) const {
    return limitsForRun(programmeOf(type), limits, buyer, county);
  }

  std::optional<RunRefusal> refusal(LoanType type) const {
    return firstRunRefusal(programmeOf(type), buyer, limitsFor(type));
  }

  QualificationResult qualify(LoanType type) const {
    QualificationInput input;
    input.type = type;
    input.buyer = buyer;
    input.terms = {.monthlyDebt = 300,
                   .downPaymentPercent = 10,
                   .lowestRatio = 28,
                   .highestRatio = 36,
                   .interestRate = 10};
    input.limits = limitsFor(type);
    return computeQualification(input);
  }
};

struct ExpectedRun {
  LoanType type;
  float allowedPayment;
  float allowableMortgage;  // to the dollar: principal and interest / 8.78 x 1,000
  float qualifyingAmount;
  bool aboveLimit;
};

// Worked by hand from the rules:
// CONV: 28 % of 5,000 = 1,400 against 36 % less the debt = 1,500; 1,400 less 150, 50 and the
//   private insurance of 25 (below 20 % down) leaves 1,175: 133,827, no limit.
// VA: 41 % of 5,000 less the debt = 1,750, no insurance: 1,550 carries 176,538, above the
//   no-down-payment maximum of 144,000, which asks a down payment and leaves the amount.
// FHA: 29 % = 1,450 against 2,050 - 300 = 1,750; 1,450 less 240 (insurance 40) = 1,210:
//   137,813, capped at the one-family maximum of 124,875.
// CHFA: the county's 28 % = 1,400 against 1,800 - 300; 1,400 - 240 = 1,160: 132,118, below the
//   price limit of 200,000.
const ExpectedRun kExpectedRuns[] = {
    {LoanType::conv, 1400, 133827, 133827, false},
    {LoanType::va, 1750, 176538, 176538, true},
    {LoanType::fha, 1450, 137813, 124875, true},
    {LoanType::chfa, 1400, 132118, 132118, false},
};

TEST(LoanProgrammes, EachProgrammeQualifiesTheSampleBuyerByItsOwnRules) {
  ASSERT_EQ(std::size(kExpectedRuns), kLoanTypeCount);
  const SampleRun run;
  for (const ExpectedRun& e : kExpectedRuns) {
    SCOPED_TRACE(std::string(loanTypeText(e.type)));
    ASSERT_FALSE(run.refusal(e.type));
    const QualificationResult r = run.qualify(e.type);
    EXPECT_EQ(r.allowedPayment, e.allowedPayment);
    EXPECT_NEAR(r.allowableMortgage, e.allowableMortgage, 0.5);
    EXPECT_NEAR(r.qualifying.amount, e.qualifyingAmount, 0.5);
    EXPECT_EQ(r.qualifying.aboveLimit, e.aboveLimit);
  }
}

// The refusals before the terms: more than four families for FHA and CHFA only; the county's
// income limit for the family's size (2 members: 70,000; 3 or more: 80,000), a salary equal to
// it passing.
TEST(LoanProgrammes, TheRunRefusalsFollowEachProgrammesLimits) {
  SampleRun run;
  run.buyer.familiesInHome = 5;
  EXPECT_FALSE(run.refusal(LoanType::conv));
  EXPECT_FALSE(run.refusal(LoanType::va));
  EXPECT_EQ(run.refusal(LoanType::fha), RunRefusal::tooManyFamilies);
  EXPECT_EQ(run.refusal(LoanType::chfa), RunRefusal::tooManyFamilies);

  run.buyer.familiesInHome = 1;
  run.buyer.annualSalary = 70000;
  EXPECT_FALSE(run.refusal(LoanType::chfa));
  run.buyer.annualSalary = 75000;
  EXPECT_EQ(run.refusal(LoanType::chfa), RunRefusal::countyIncome);
  EXPECT_EQ(refusalLine(RunRefusal::countyIncome, programmeOf(LoanType::chfa),
                        run.limitsFor(LoanType::chfa)),
            " MONTHLY INCOME EXCEEDS LIMIT FOR Hartford COUNTY");
  run.buyer.familyMembers = 3;
  EXPECT_FALSE(run.refusal(LoanType::chfa));
  EXPECT_FALSE(run.refusal(LoanType::fha));  // FHA has no income limit
}

// The screens' lists and the typed mortgage type are the programmes the menu offers, matched
// exactly once upper-cased by the entry.
TEST(LoanProgrammes, TheMenusProgrammesAreNamedAndListed) {
  EXPECT_EQ(menuProgrammeNames(" ", " OR "), "CONV VA FHA OR CHFA");
  EXPECT_EQ(loanTypeNamed("CONV"), LoanType::conv);
  EXPECT_EQ(loanTypeNamed("CHFA"), LoanType::chfa);
  for (std::string_view other : {"", "conv", "CONVENTIONAL", " VA", "CFHA", "FHA "}) {
    EXPECT_FALSE(loanTypeNamed(other)) << '"' << other << '"';
  }
}

// The table's own checks refuse a row whose rules read what is not there, and menu letters
// out of their order.
TEST(LoanProgrammes, TheTableRefusesRowsItCannotRun) {
  using Table = std::array<LoanProgramme, kLoanTypeCount>;
  auto changed = [](auto change) {
    Table rows = kLoanProgrammes;
    change(rows);
    return tableIsWhole(rows);
  };
  EXPECT_TRUE(changed([](Table&) {}));
  EXPECT_FALSE(changed([](Table& t) { std::swap(t[0].menuLetter, t[1].menuLetter); }));
  EXPECT_FALSE(changed([](Table& t) { t[3].menuLetter = 'F'; }));
  // A programme without a letter leaves the next letters to the rows after it.
  EXPECT_FALSE(changed([](Table& t) { t[1].menuLetter = 0; }));
  EXPECT_TRUE(changed([](Table& t) { t[3].menuLetter = 0; }));
  // Ratios from a file that holds none, a cap from no file, a county table without the county.
  EXPECT_FALSE(changed([](Table& t) { t[0].ratios = RatioSource::twoRatiosFromLimitsFile; }));
  EXPECT_FALSE(changed([](Table& t) { t[1].ratios = RatioSource::twoRatiosFromLimitsFile; }));
  EXPECT_FALSE(changed([](Table& t) { t[0].limit = ProgrammeLimit::mortgageCap; }));
  EXPECT_FALSE(changed([](Table& t) { t[2].limitsFile = "NOSUCH.SEQ"; }));
  EXPECT_FALSE(changed([](Table& t) { t[3].terms = t[2].terms; }));
  EXPECT_FALSE(changed([](Table& t) { t[2].commandName = "conv"; }));
}

}  // namespace
}  // namespace pyrelkin
