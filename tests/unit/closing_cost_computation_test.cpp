/*
 * Checks the closing cost estimate for conventional, VA, FHA and CHFA loans against figures worked
 * out by hand. The Closing fixture holds the inputs, loan limits and fees of one example; a test
 * changes some inputs, and compute() picks the limits that fit them before it works out the
 * estimate. Figures build on one another, from down payment to mortgage, then to payment,
 * premiums, points and interest, and last to the total, so one changed rounding can move several
 * expectations. Later tests call the title insurance curve, the growth check, the choice of limit
 * row and the storing in the buyer's profile directly.
 */
#include "closing/closing_cost_computation.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "state/crossings.hpp"
#include "state/limit_selection.hpp"
#include "state/rules/payment_factor.hpp"
#include "tests/support/sample_office.hpp"

namespace pyrelkin {
namespace {

// The sample office's limits: VA 144,000; FHA 124,875 / 159,700 / 193,000 / 239,950.
struct Closing {
  ClosingCostInputs inputs;
  ReferenceData limits = test_support::sampleVaAndFhaLimits();
  // The sample office's fees: 1,255 without the fuel oil adjustment of 150.
  FixedClosingCosts fixed = test_support::sampleOfficeFees();

  // The conventional example: 100,000 at 10 % down, 10 % for 30 years, taxes 1,200,
  // insurance 360, two points, no oil heat, one family.
  Closing() {
    inputs.mortgageType = LoanType::conv;
    inputs.salesPrice = 100000;
    inputs.heatingSystem = HeatingSystem::noOilHeat;
    inputs.interestRate = 10;
    inputs.buyerPoints = 2;
    // Differs from the buyer's two points, so a mix-up of the two would show: one point on 90,000
    // is 900, not the 1,800 expected below.
    inputs.sellerPoints = 1;
    inputs.downPaymentPercent = 10;
    inputs.annualTaxes = 1200;
    inputs.annualInsurance = 360;
    inputs.paymentYears = 30;
    inputs.familiesInHome = 1;
  }

  // The limits are chosen again from the current inputs on each call, so a test may change the
  // loan type or the number of families between two calls without any further step.
  ClosingCostEstimate compute() {
    return computeClosingCosts(inputs, closingLimitsOf(inputs, limits, std::nullopt), fixed);
  }
};

TEST(ClosingCostComputationTest, ConventionalExample) {
  Closing c;
  const ClosingCostEstimate e = c.compute();
  EXPECT_EQ(e.monthlyTaxes, 100);     // 1,200 / 12
  EXPECT_EQ(e.monthlyInsurance, 30);  // 360 / 12
  EXPECT_EQ(e.downPayment, 10000);
  EXPECT_EQ(e.mortgageAmount, 90000);
  // 1000 x i(1+i)^360 / ((1+i)^360 - 1) with i = 10/1200: 8.7757 a thousand.
  EXPECT_NEAR(e.exactPaymentPerThousand, 8.7757, 0.00005);
  EXPECT_NEAR(e.principalAndInterest, 789.81, 0.005);  // 90 x 8.7757
  // Kept with its half cent, not rounded to 28.13; the rounding to the cent shows in the sum,
  // piti.
  EXPECT_EQ(e.mortgageInsurance, 28.125f);             // 0.0003125 x 90,000
  // 789.814 + 100 + 30 + 28.125 = 947.939, to the cent 947.94.
  EXPECT_EQ(e.piti, 947.94f);
  EXPECT_EQ(e.pointsCost, 1800);            // 2 % of 90,000
  EXPECT_EQ(e.interestPerDay, 24.66f);      // 90,000 x 10 / 36,500 = 24.6575
  // Multiplies the day's interest after it was rounded to the cent. From the unrounded 24.6575 the
  // result would be 369.86 and the total four cents lower.
  EXPECT_EQ(e.interestFor15Days, 369.90f);  // 15 x 24.66
  EXPECT_EQ(e.titleInsurance, 247);         // whole part of 0.012243398 x 90,000^0.868955167
  EXPECT_EQ(e.fuelOilCost, 0);
  // Half of the 1,200 annual taxes, while the insurance enters the total below with its whole
  // year, 360.
  EXPECT_EQ(e.prepaidTax, 600);
  // 1,800 + 275 + 45 + 369.90 + 125 + 450 + 247 + 60 + 300 + 0 + 600 + 360 = 4,631.90.
  EXPECT_EQ(e.totalClosingCosts, 4631.90f);
  // No premium for a conventional loan.
  EXPECT_EQ(e.prepaidMip, 0);
  // Stays 0 where there is no premium; it does not fall back to the plain payment of 947.94.
  EXPECT_EQ(e.pitiWithMip, 0);

  // With oil heat the fuel oil adjustment of 150 enters the total.
  c.inputs.heatingSystem = HeatingSystem::oilHeat;
  const ClosingCostEstimate oil = c.compute();
  EXPECT_EQ(oil.fuelOilCost, 150);
  EXPECT_EQ(oil.totalClosingCosts, 4781.90f);
}

// The bound itself still pays: at exactly 20 % the insurance is due, and the first step above it
// drops to 0.
TEST(ClosingCostComputationTest, ConventionalMortgageInsuranceStopsAbove20PercentDown) {
  Closing c;
  c.inputs.downPaymentPercent = 20;
  // The exact comparison holds because floats near 25 lie about 0.000002 apart, so 24.9999994 is
  // stored as 25.
  EXPECT_EQ(c.compute().mortgageInsurance, 25.0f);  // 0.000312499993 x 80,000 = 24.9999994
  c.inputs.downPaymentPercent = 20.01f;
  EXPECT_EQ(c.compute().mortgageInsurance, 0);
}

// The entered percentage counts only up to a price of 144,000. Above it the loan is the maximum
// and the down payment is whatever remains, so 200,000 gives 56,000 down although 50 % would be
// 100,000. The loan therefore jumps from 136,800 to 144,000 when the price passes the maximum by
// one dollar.
TEST(ClosingCostComputationTest, VaLendsThePriceLessTheDownPaymentUpToTheMaximum) {
  struct Case {
    float price;
    float percent;
    float downPayment;
    float mortgage;
  };
  const std::vector<Case> cases = {
      {144000, 5, 7200, 136800},  // at the maximum: 5 % down
      {144001, 5, 1, 144000},     // one dollar above: the maximum, one dollar down
      {144001, 0, 1, 144000},
      {200000, 50, 56000, 144000},  // a larger entered percentage is not used either
  };
  for (const Case& k : cases) {
    Closing c;
    c.inputs.mortgageType = LoanType::va;
    c.inputs.salesPrice = k.price;
    c.inputs.downPaymentPercent = k.percent;
    const ClosingCostEstimate e = c.compute();
    EXPECT_EQ(e.downPayment, k.downPayment) << k.price << " " << k.percent;
    EXPECT_EQ(e.mortgageAmount, k.mortgage) << k.price << " " << k.percent;
    // Holds even at 0 % and 5 % down, where a conventional loan would pay insurance.
    EXPECT_EQ(e.mortgageInsurance, 0) << k.price;
  }
}

// The allowable costs are cut to whole dollars before they join the price, and the resulting
// maximum is cut down to a multiple of 50: 97,333 becomes 97,300 and 116,556 becomes 116,550. The
// minimum down payment is the price, not the acquisition cost, less that maximum: 100,000 - 97,300
// = 2,700.
TEST(ClosingCostComputationTest, FhaMaximumMortgageFromThePriceAndItsAllowableClosingCosts) {
  struct Case {
    float price;
    float allowable;
    float acquisition;
    float maximum;
    float minimumDown;
  };
  const std::vector<Case> cases = {
      // 100,000 x 0.0117677619 + 753.392769 = 1,930.17; 101,930 x 0.95 + 500 = 97,333.5,
      // m = 97,333, last two digits 33: 97,300.
      {100000, 1930, 101930, 97300, 2700},
      // 1,412.13 + 753.39 = 2,165.52; 122,165 x 0.95 + 500 = 116,556.75, m = 116,556,
      // last two digits 56: 116,550.
      {120000, 2165, 122165, 116550, 3450},
  };
  for (const Case& k : cases) {
    Closing c;
    c.inputs.mortgageType = LoanType::fha;
    c.inputs.salesPrice = k.price;
    c.inputs.downPaymentPercent = 0;
    const ClosingCostEstimate e = c.compute();
    EXPECT_EQ(e.allowableClosingCosts, k.allowable) << k.price;
    EXPECT_EQ(e.acquisitionCost, k.acquisition) << k.price;
    EXPECT_EQ(e.maximumMortgage, k.maximum) << k.price;
    EXPECT_EQ(e.minimumDownPayment, k.minimumDown) << k.price;
    EXPECT_EQ(e.downPayment, k.minimumDown) << k.price;  // 0 % entered: the minimum
    EXPECT_EQ(e.mortgageAmount, k.maximum) << k.price;
  }
}

// A percentage that yields too little is raised, not refused: 2 % of 100,000 is 2,000, which
// becomes 2,700, and the loan stays at the maximum of 97,300.
TEST(ClosingCostComputationTest, FhaDownPaymentIsAtLeastTheMinimum) {
  struct Case {
    float percent;
    float downPayment;
    float mortgage;
  };
  // At 100,000 the minimum down payment is 2,700.
  const std::vector<Case> cases = {
      {3, 3000, 97000},  // above the minimum: stays
      {2.7f, 2700, 97300},
      {2, 2700, 97300},
  };
  for (const Case& k : cases) {
    Closing c;
    c.inputs.mortgageType = LoanType::fha;
    c.inputs.downPaymentPercent = k.percent;
    const ClosingCostEstimate e = c.compute();
    EXPECT_EQ(e.downPayment, k.downPayment) << k.percent;
    EXPECT_EQ(e.mortgageAmount, k.mortgage) << k.percent;
  }
}

// The premium is worked out in two alternative ways. Prepaid, it is added to the down payment:
// 3,000 + 3,551.17 = 6,551.17. Financed, at a slightly higher rate, it is added to the loan:
// 97,000 + 3,686 = 100,686. The plain piti uses the loan without it.
TEST(ClosingCostComputationTest, FhaAndChfaPremiumsAndPaymentsWithThePremiumFinanced) {
  Closing c;
  c.inputs.mortgageType = LoanType::fha;
  c.inputs.downPaymentPercent = 3;
  ClosingCostEstimate e = c.compute();
  EXPECT_EQ(e.fhaLimit, 124875);
  EXPECT_EQ(e.mortgageAmount, 97000);
  EXPECT_EQ(e.financedMipRate, 0.038f);
  EXPECT_EQ(e.prepaidMipRate, 0.03661f);
  EXPECT_NEAR(e.prepaidMip, 3551.17, 0.001);  // 0.03661 x 97,000
  EXPECT_NEAR(e.financedMip, 3686, 0.001);    // 0.038 x 97,000
  EXPECT_EQ(e.mortgageWithMip, 100686);
  EXPECT_NEAR(e.downPaymentWithMip, 6551.17, 0.001);
  EXPECT_EQ(e.mortgageInsurance, 0);
  // With more digits the factor is 8.775716, which makes the sum 981.2444 and so rounds down to
  // 981.24.
  EXPECT_EQ(e.piti, 981.24f);          // 97 x 8.77572 = 851.245, + 130
  EXPECT_EQ(e.pitiWithMip, 1013.59f);  // 100.686 x 8.77572 = 883.585, + 130
  // Taken on the 97,000 without the financed premium; at 100,000 the curve already gives 270.
  EXPECT_EQ(e.titleInsurance, 263);

  // The 3 % down stays set, so the loan is again 97,000 and the changes below come from the loan
  // type alone.
  c.inputs.mortgageType = LoanType::chfa;
  e = c.compute();
  EXPECT_EQ(e.fhaLimit, 0);  // CHFA has no family limit
  EXPECT_EQ(e.mortgageAmount, 97000);
  EXPECT_EQ(e.financedMipRate, 0.024f);
  EXPECT_EQ(e.prepaidMipRate, 0.02344f);
  EXPECT_NEAR(e.prepaidMip, 2273.68, 0.001);  // 0.02344 x 97,000
  EXPECT_NEAR(e.financedMip, 2328, 0.001);    // 0.024 x 97,000
  EXPECT_EQ(e.mortgageWithMip, 99328);
  EXPECT_EQ(e.pitiWithMip, 1001.67f);  // 99.328 x 8.77572 = 871.67, + 130
}

// What the limit cuts from the loan is added to the down payment: with 0 % entered, 150,000 -
// 124,875 leaves 25,125 to pay, far above the minimum of 4,650.
TEST(ClosingCostComputationTest, FhaMortgageAboveTheFamilyLimitIsTheLimit) {
  struct Case {
    float price;
    float families;
    float mortgage;
    float downPayment;
  };
  const std::vector<Case> cases = {
      // 150,000: maximum mortgage 145,350 (m = 145,392), above the one-family 124,875.
      {150000, 1, 124875, 25125},
      // 250,000: maximum 241,500, above the four-family 239,950.
      {250000, 4, 239950, 10050},
      // 170,000: maximum 164,600; 2.5 families use the two-family 159,700.
      {170000, 2.5f, 159700, 10300},
      // Fewer than one family use the one-family row.
      {150000, 0.5f, 124875, 25125},
  };
  for (const Case& k : cases) {
    Closing c;
    c.inputs.mortgageType = LoanType::fha;
    c.inputs.salesPrice = k.price;
    c.inputs.downPaymentPercent = 0;
    c.inputs.familiesInHome = k.families;
    const ClosingCostEstimate e = c.compute();
    // The limit binds in each row, so the expected mortgage serves as the expected limit too.
    EXPECT_EQ(e.fhaLimit, k.mortgage) << k.price << " " << k.families;
    EXPECT_EQ(e.mortgageAmount, k.mortgage) << k.price << " " << k.families;
    EXPECT_EQ(e.downPayment, k.downPayment) << k.price << " " << k.families;
    if (k.price == 150000 && k.families == 1) {
      // Both premiums are taken on the limit: 0.03661 and 0.038 of 124,875.
      EXPECT_NEAR(e.prepaidMip, 4571.67, 0.005);
      EXPECT_NEAR(e.financedMip, 4745.25, 0.005);
    }
  }

  // CHFA is not capped: the same 150,000 lends the whole maximum mortgage.
  Closing c;
  c.inputs.mortgageType = LoanType::chfa;
  c.inputs.salesPrice = 150000;
  c.inputs.downPaymentPercent = 0;
  c.inputs.familiesInHome = 4;
  EXPECT_EQ(c.compute().mortgageAmount, 145350);
}

// The curve is cut to whole dollars, not rounded: at 100,000 it gives about 270.8, expected as
// 270. A negative mortgage needs its own answer, since a fractional power of a negative number is
// NaN in the C library.
TEST(ClosingCostComputationTest, TitleInsuranceCurve) {
  struct Case {
    float mortgage;
    float premium;
  };
  const std::vector<Case> cases = {
      {50000, 148}, {100000, 270}, {200000, 494},
      {90000, 247}, {0, 0},        {-50000, 0},  // a down payment above 100 %: no title insurance
  };
  for (const Case& k : cases) EXPECT_EQ(titleInsuranceFor(k.mortgage), k.premium) << k.mortgage;
}

// The conventional loan has no floor at zero: 100,000 less 150,000 gives -50,000, and points and
// interest turn negative with it, which pulls the total below the fixed fees of 1,255.
TEST(ClosingCostComputationTest, DownPaymentAbove100PercentGivesFiguresWithoutTitleInsurance) {
  Closing c;
  c.inputs.downPaymentPercent = 150;
  const ClosingCostEstimate e = c.compute();
  EXPECT_EQ(e.mortgageAmount, -50000);
  EXPECT_EQ(e.titleInsurance, 0);
  EXPECT_EQ(e.pointsCost, -1000);
  // -1,000 + 1,255 - 205.50 (15 x -13.70) + 0 + 600 + 360 = 1,009.50.
  EXPECT_EQ(e.interestFor15Days, -205.50f);
  EXPECT_EQ(e.totalClosingCosts, 1009.50f);
}

TEST(ClosingCostComputationTest, FifteenDaysOfInterest) {
  Closing c;
  c.inputs.mortgageType = LoanType::fha;
  c.inputs.downPaymentPercent = 0;  // 97,300 lent
  const ClosingCostEstimate e = c.compute();
  EXPECT_EQ(e.mortgageAmount, 97300);
  EXPECT_EQ(e.interestPerDay, 26.66f);      // 97,300 x 10 / 36,500 = 26.6575
  EXPECT_EQ(e.interestFor15Days, 399.90f);  // 15 x 26.66
}

TEST(ClosingCostComputationTest, PointsOfZeroOrBelowEnterTheTotalAsTheyAre) {
  Closing c;
  c.inputs.buyerPoints = 0;
  ClosingCostEstimate e = c.compute();
  EXPECT_EQ(e.pointsCost, 0);
  EXPECT_EQ(e.totalClosingCosts, 2831.90f);  // 4,631.90 - 1,800
  c.inputs.buyerPoints = -1;
  e = c.compute();
  EXPECT_EQ(e.pointsCost, -900);
  EXPECT_EQ(e.totalClosingCosts, 1931.90f);  // 4,631.90 - 1,800 - 900
}

TEST(ClosingCostComputationTest, ComputingTwiceGivesTheSameFigures) {
  for (const LoanType type : {LoanType::conv, LoanType::va, LoanType::fha, LoanType::chfa}) {
    Closing c;
    c.inputs.mortgageType = type;
    c.inputs.heatingSystem = HeatingSystem::oilHeat;
    const ClosingCostEstimate first = c.compute();
    const ClosingCostEstimate second = c.compute();
    // Compares bytes, which is stricter than comparing values: 0 and -0 would differ. Padding
    // bytes count as well, so a new member that brings padding into the struct could fail here
    // although the figures agree.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0) << loanTypeText(type);
  }
}

// The growth over 12 x years months must stay below the largest float, about 3.4E+38. Rate and
// term count together: 1,000 % fits over one year, where the growth is only about 1,442, but not
// over 30.
TEST(ClosingCostComputationTest, RatesAndTermsWhoseGrowthLeavesSinglePrecision) {
  struct Case {
    float rate;
    float years;
    bool fits;
  };
  const std::vector<Case> cases = {
      {10, 30, true},    {1, 1, true}, {1, 8000, true},  // (1 + 1/1200)^96,000 = 5.4E+34
      {1, 9000, false},                                  // (1 + 1/1200)^108,000 = 1.2E+39
      {1000, 30, false},                                 // (1 + 1000/1200)^360 = 5.8E+94
      {1000, 1, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(paymentFactorFits(k.rate, k.years), k.fits) << k.rate << " " << k.years;
  }
}

// The families are cut, not rounded, so 1.99 still takes the first row. The row is then held
// between one and four: 0.5 takes the first, and 7 takes the fourth, not the zeros stored after
// it.
TEST(ClosingCostComputationTest, FhaMaximumRowIsTheWholePartOfTheFamilies) {
  ReferenceData fha;
  test_support::putLimits(fha, "FHALIMIT.SEQ", {100, 200, 300, 400, 0, 0});
  const std::vector<std::pair<float, float>> cases = {
      {0.5f, 100}, {1, 100}, {1.99f, 100}, {2, 200}, {2.5f, 200}, {3.7f, 300}, {4, 400}, {7, 400}};
  for (const auto& [families, maximum] : cases) {
    EXPECT_EQ(limitsOf(programmeOf(LoanType::fha), fha, families, 0, std::nullopt).cap, maximum)
        << families;
  }
}

// The run stores items C, D, H and M in the buyer's profile with the monthly figures the
// computation made of them; the rest of the profile stays.
TEST(ClosingCostComputationTest, TheItemsOfTheBuyerGoIntoTheBuyersProfile) {
  Closing c;
  c.inputs.familiesInHome = 2;
  BuyerProfile buyer;
  buyer.annualSalary = 45000;
  buyer.monthlyIncome = 3750;
  // The two 9s are stale values that the call must replace with 1,200 and 100, while the salary
  // and income set above must survive it.
  buyer.annualTaxes = 9;
  buyer.monthlyTaxes = 9;
  storeClosingItemsInBuyer(buyer, c.inputs, c.compute());
  EXPECT_EQ(buyer.annualTaxes, 1200);
  EXPECT_EQ(buyer.annualInsurance, 360);
  EXPECT_EQ(buyer.paymentYears, 30);
  EXPECT_EQ(buyer.familiesInHome, 2);
  EXPECT_EQ(buyer.monthlyTaxes, 100);
  EXPECT_EQ(buyer.monthlyInsurance, 30);
  EXPECT_EQ(buyer.annualSalary, 45000);
  EXPECT_EQ(buyer.monthlyIncome, 3750);
}

}  // namespace
}  // namespace pyrelkin
