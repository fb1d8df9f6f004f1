#include "qualification/qualification_computation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "state/rules/figures.hpp"

namespace pyrelkin {
namespace {

// Payment factors worked out step by step at single precision:
//   10 % over 30 years: i = 10 / 1200 = 0.0083333, n = 360, (1 + i)^360 = 19.8374,
//     a = 19.8374 * 0.0083333 = 0.165312, b = 18.8374, p = 1000 * a / b = 8.7757,
//     floor(877.57 + 0.5) / 100 = 8.78.
//   9.5 % over 30 years: (1.0079167)^360 = 17.1365, p = 8.4085 -> 8.41.
//   10 % over 15 years: (1.0083333)^180 = 4.4402, p = 10.7461 -> 10.75.
//   1 % over 30 years: (1.00083333)^360 = 1.34935, p = 3.2164 -> 3.22.
TEST(PaymentPerThousand, RoundsThePaymentToCents) {
  EXPECT_EQ(paymentPerThousand(10, 30), 8.78f);
  EXPECT_EQ(paymentPerThousand(9.5f, 30), 8.41f);
  EXPECT_EQ(paymentPerThousand(10, 15), 10.75f);
  EXPECT_EQ(paymentPerThousand(1, 30), 3.22f);
}

TEST(Figures, WholeFloorIsTheLargestWholeNumberNotAbove) {
  const std::pair<double, double> cases[] = {{2.5, 2.0},
                                             {-2.5, -3.0},
                                             {7.0, 7.0},
                                             {-7.0, -7.0},
                                             {0.3, 0.0},
                                             {-0.3, -1.0},
                                             {-1e-300, -1.0},
                                             {0.999999999999999889, 0.0},
                                             {4503599627370495.5, 4503599627370495.0},
                                             {-4503599627370495.5, -4503599627370496.0},
                                             {9007199254740993.0, 9007199254740992.0},
                                             {1e300, 1e300}};
  for (auto [x, expected] : cases) EXPECT_EQ(wholeFloor(x), expected) << x;
  EXPECT_TRUE(std::signbit(wholeFloor(-0.0)));
  EXPECT_FALSE(std::signbit(wholeFloor(0.25)));
  EXPECT_EQ(wholeFloor(-HUGE_VAL), -HUGE_VAL);
  EXPECT_TRUE(std::isnan(wholeFloor(std::nan(""))));
}

TEST(PaymentPerThousand, CentsRoundHalvesUpByTheWholePart) {
  EXPECT_EQ(roundToCents(8.125), 8.13f);    // floor(812.5 + 0.5) = 813
  EXPECT_EQ(roundToCents(8.1249), 8.12f);   // floor(812.49 + 0.5) = 812
  EXPECT_EQ(roundToCents(-8.125), -8.12f);  // floor(-812.5 + 0.5) = -812: the whole part is a floor
  EXPECT_EQ(roundToCents(-8.126), -8.13f);  // floor(-812.6 + 0.5) = floor(-812.1) = -813
}

// Over 30 years (n = 360), (1 + i)^360 passes the largest single-precision value
// (3.40282e38) between 335 % ((1.2791667)^360 = 3.12e38) and 336 % ((1.28)^360 = 3.94e38).
TEST(PaymentPerThousand, FactorRangeEndsWhereTheGrowthLeavesSinglePrecision) {
  EXPECT_TRUE(paymentFactorFits(10, 30));
  EXPECT_TRUE(paymentFactorFits(335, 30));
  EXPECT_FALSE(paymentFactorFits(336, 30));
  EXPECT_FALSE(paymentFactorFits(1e30f, 1));
}

// The qualification and the closing costs refuse a rate by one criterion: the stored figures of
// the payment factor must be finite. At 257.742767 % over 38 years (n = 456), (1 + i)^456 is
// 3.40282349E+38, a hair above the largest single (3.40282347E+38), but (1 + i)^456 - 1 rounds
// to that largest single when it is stored: the factor fits, 1000 x 7.30878E+37 / 3.40282E+38 =
// 214.79. The next single up, 257.742798 %, gives 3.40286E+38, whose stored divisor is infinite.
// (The qualification used to refuse 257.742767 % too, testing (1 + i)^n before it was stored.)
TEST(PaymentPerThousand, TheRangeEndsWhereAStoredFigureOfTheFactorWouldBeInfinite) {
  EXPECT_TRUE(paymentFactorFits(257.742767f, 38));
  EXPECT_EQ(paymentPerThousand(257.742767f, 38), 214.79f);
  EXPECT_FALSE(paymentFactorFits(257.742798f, 38));
  EXPECT_EQ(checkInterestRate(257.742767f, 38), PaymentTermCheck::accepted);
  EXPECT_EQ(checkInterestRate(257.742798f, 38), PaymentTermCheck::outOfRange);
  EXPECT_EQ(checkInterestRate(0.99f, 38), PaymentTermCheck::belowOne);
  EXPECT_EQ(checkPaymentYears(0.5f, 10), PaymentTermCheck::belowOne);
  EXPECT_EQ(checkPaymentYears(9000, 1), PaymentTermCheck::outOfRange);
  EXPECT_EQ(checkPaymentYears(8000, 1), PaymentTermCheck::accepted);
}

struct Figures {
  float lowRatioPayment;
  float highRatioPayment;
  float allowedPayment;
  float mortgageInsurance;
  float principalAndInterest;
  float paymentFactor;
  float allowableMortgage;
};

struct ComputationCase {
  const char* name;
  LoanType type;
  float annualSalary;
  float childCareMonthly;
  float monthlyDebt;
  float downPaymentPercent;
  float lowestRatio;   // CONV: entered; FHA and CHFA: the limits file's
  float highestRatio;  // CONV: entered; FHA and CHFA: the limits file's
  float vaRatio;
  float interestRate;
  Figures expected;
};

void PrintTo(const ComputationCase& c, std::ostream* out) { *out << c.name; }

class Computation : public ::testing::TestWithParam<ComputationCase> {};

// Every case has taxes of 150 and insurance of 40 a month over 30 years; the ratios that a
// programme does not read are set to values that would change the result if it read them.
TEST_P(Computation, GivesEveryFigure) {
  const ComputationCase& c = GetParam();
  QualificationInput input;
  input.type = c.type;
  BuyerProfile& buyer = input.buyer;
  buyer.annualSalary = c.annualSalary;
  buyer.childCareMonthly = c.childCareMonthly;
  buyer.monthlyTaxes = 150;
  buyer.monthlyInsurance = 40;
  buyer.paymentYears = 30;
  LoanTerms& terms = input.terms;
  terms.monthlyDebt = c.monthlyDebt;
  terms.downPaymentPercent = c.downPaymentPercent;
  terms.interestRate = c.interestRate;
  QualifyingRatios& fromFile = input.limits.ratios;
  if (c.type == LoanType::conv) {
    terms.lowestRatio = c.lowestRatio;
    terms.highestRatio = c.highestRatio;
    fromFile = {99, 99};
  } else if (c.type == LoanType::va) {
    terms.lowestRatio = 99;
    terms.highestRatio = 99;
    fromFile = {std::nullopt, c.vaRatio};
  } else {
    terms.lowestRatio = 99;
    terms.highestRatio = 99;
    fromFile = {c.lowestRatio, c.highestRatio};
  }

  const QualificationResult r = computeQualification(input);
  EXPECT_EQ(r.lowRatioPayment, c.expected.lowRatioPayment);
  EXPECT_EQ(r.highRatioPayment, c.expected.highRatioPayment);
  EXPECT_EQ(r.allowedPayment, c.expected.allowedPayment);
  EXPECT_EQ(r.mortgageInsurance, c.expected.mortgageInsurance);
  EXPECT_EQ(r.principalAndInterest, c.expected.principalAndInterest);
  EXPECT_EQ(r.paymentFactor, c.expected.paymentFactor);
  EXPECT_EQ(r.allowableMortgage, c.expected.allowableMortgage);
}

using LT = LoanType;

INSTANTIATE_TEST_SUITE_P(
    Qualification, Computation,
    ::testing::Values(
        // 28 * 45000 / 1200 = 1050; 36 * 45000 / 1200 - 200 = 1150; 1050 - (40 + 150 + 25) =
        // 835; 835000 / 8.78 = 95102.51.
        ComputationCase{"WorkedExample",
                        LT::conv,
                        45000,
                        0,
                        200,
                        10,
                        28,
                        36,
                        0,
                        10,
                        {1050, 1150, 1050, 25, 835, 8.78f, 95102.51f}},
        // 1350 - (200 + 100) = 1050, the same as the low ratio payment.
        ComputationCase{"EqualPayments",
                        LT::conv,
                        45000,
                        100,
                        200,
                        10,
                        28,
                        36,
                        0,
                        10,
                        {1050, 1050, 1050, 25, 835, 8.78f, 95102.51f}},
        // 40 % gives 1500, 30 % gives 1125: the smaller wins whichever ratio it comes from;
        // 1125 - 215 = 910; 910000 / 8.78 = 103644.65.
        ComputationCase{"LowestRatioAboveHighest",
                        LT::conv,
                        45000,
                        0,
                        0,
                        10,
                        40,
                        30,
                        0,
                        10,
                        {1500, 1125, 1125, 25, 910, 8.78f, 103644.65f}},
        // 20 % down: no mortgage insurance; 1050 - 190 = 860; 860000 / 8.78 = 97949.89.
        ComputationCase{"TwentyPercentDown",
                        LT::conv,
                        45000,
                        0,
                        200,
                        20,
                        28,
                        36,
                        0,
                        10,
                        {1050, 1150, 1050, 0, 860, 8.78f, 97949.89f}},
        ComputationCase{"JustBelowTwentyPercentDown",
                        LT::conv,
                        45000,
                        0,
                        200,
                        19.99f,
                        28,
                        36,
                        0,
                        10,
                        {1050, 1150, 1050, 25, 835, 8.78f, 95102.51f}},
        // 28 * 12000 / 1200 = 280; 36 * 12000 / 1200 - 500 = -140; -140 - 215 = -355;
        // -355000 / 8.78 = -40432.80.
        ComputationCase{"NegativeResults",
                        LT::conv,
                        12000,
                        0,
                        500,
                        10,
                        28,
                        36,
                        0,
                        10,
                        {280, -140, -140, 25, -355, 8.78f, -40432.8046875f}},
        // 41 * 45000 / 1200 - 200 = 1337.5; 1337.5 - 190 = 1147.5; 1147500 / 8.78 = 130694.77.
        ComputationCase{"Va",
                        LT::va,
                        45000,
                        0,
                        200,
                        10,
                        28,
                        36,
                        41,
                        10,
                        {0, 0, 1337.5f, 0, 1147.5f, 8.78f, 130694.765625f}},
        // Child care is an obligation next to the debt: 1537.5 - 300 = 1237.5; - 190 = 1047.5;
        // 1047500 / 8.78 = 119305.24.
        ComputationCase{"VaCountsChildCare",
                        LT::va,
                        45000,
                        100,
                        200,
                        10,
                        28,
                        36,
                        41,
                        10,
                        {0, 0, 1237.5f, 0, 1047.5f, 8.78f, 119305.24f}},
        // 29 % gives 1087.5, 41 % gives 1537.5 - 200 = 1337.5; 1087.5 - (40 + 150 + 40) =
        // 857.5; 857500 / 8.78 = 97665.15.
        ComputationCase{"Fha",
                        LT::fha,
                        45000,
                        0,
                        200,
                        10,
                        29,
                        41,
                        0,
                        10,
                        {1087.5f, 1337.5f, 1087.5f, 40, 857.5f, 8.78f, 97665.15f}},
        // The county's 28 and 36 at 9.5 %: 1050 - 230 = 820; 820000 / 8.41 = 97502.98.
        ComputationCase{"Chfa",
                        LT::chfa,
                        45000,
                        0,
                        200,
                        10,
                        28,
                        36,
                        0,
                        9.5f,
                        {1050, 1150, 1050, 40, 820, 8.41f, 97502.98f}}),
    [](const ::testing::TestParamInfo<ComputationCase>& c) { return c.param.name; });

TEST(Qualification, TotalMonthlyExpensesPerProgramme) {
  QualificationInput input;
  input.buyer.monthlyTaxes = 150;
  input.buyer.monthlyInsurance = 40;
  input.buyer.childCareMonthly = 10;
  input.buyer.paymentYears = 30;
  input.terms.monthlyDebt = 200;
  input.terms.interestRate = 10;
  struct Case {
    LoanType type;
    float downPaymentPercent;
    float total;
  };
  const Case cases[] = {
      {LT::conv, 10, 425},  // 150 + 40 + 25 + 10 + 200
      {LT::conv, 20, 400},  // no insurance from 20 % down
      {LT::va, 10, 400},    // never insured
      {LT::fha, 20, 440},   // FHA and CHFA always count 40
      {LT::chfa, 20, 440},
  };
  for (const Case& c : cases) {
    input.type = c.type;
    input.terms.downPaymentPercent = c.downPaymentPercent;
    EXPECT_EQ(computeQualification(input).totalMonthlyExpenses, c.total) << loanTypeText(c.type);
  }
  QualificationResult withInsurance;
  withInsurance.mortgageInsurance = 25;
  EXPECT_EQ(totalMonthlyExpenses(input.buyer, input.terms, withInsurance), 425);
  EXPECT_EQ(totalMonthlyExpenses(input.buyer, input.terms, QualificationResult{}), 400);
}

struct OutcomeCase {
  LoanType type;
  float allowableMortgage;
  float amount;
  bool aboveLimit;
};

// Limits: VA no-down-payment maximum 100000, FHA maximum 150000, CHFA sales price 165000.
// Each limit is reached exactly (not above it) and passed by one dollar.
TEST(Qualification, OutcomeRulesCompareStrictly) {
  ProgrammeLimits limits;
  limits.noDownPaymentMaximum = 100000;
  const OutcomeCase cases[] = {
      {LT::conv, 1e6f, 1e6f, false},    {LT::va, 100000, 100000, false},
      {LT::va, 100001, 100001, true},   {LT::fha, 150000, 150000, false},
      {LT::fha, 150001, 150000, true},  {LT::chfa, 165000, 165000, false},
      {LT::chfa, 165001, 165000, true}, {LT::fha, -500, -500, false},
  };
  for (const OutcomeCase& c : cases) {
    limits.cap = c.type == LT::fha ? 150000 : 165000;
    const QualifyingAmount q =
        qualifyingAmount(programmeOf(c.type).limit, c.allowableMortgage, limits);
    EXPECT_EQ(q.amount, c.amount) << loanTypeText(c.type) << " " << c.allowableMortgage;
    EXPECT_EQ(q.aboveLimit, c.aboveLimit) << loanTypeText(c.type) << " " << c.allowableMortgage;
  }
}

}  // namespace
}  // namespace pyrelkin
