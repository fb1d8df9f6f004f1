#include "closing/closing_cost_computation.hpp"

#include "state/limit_selection.hpp"
#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

namespace {

// Formulas are worked in double from the stored single-precision figures; every named figure
// is rounded to single precision when it is stored, before a later step reads it. The
// constants of the closing-cost rules keep their own widths: most are single precision, the
// factors of the allowable closing costs and of the title-insurance curve and the step of 50
// are double.
constexpr float kMonthsInYear = 12.0f;
constexpr float kPerThousand = 1000.0f;
constexpr float kPercent = 100.0f;
constexpr float kHalf = 0.5f;
constexpr float kMortgageInsuranceDownPaymentPercent = 20.0f;
constexpr float kConvMortgageInsuranceShare = 0.0003125f;  // 0.375 % a year, monthly
constexpr double kAllowableClosingCostShare = 0.0117677619;
constexpr double kAllowableClosingCostBase = 753.392769;
constexpr float kLendableShare = 0.95f;
constexpr float kLendableAddition = 500.0f;
constexpr double kMaximumMortgageStep = 50.0;
constexpr float kDayInterestDivisor = 36500.0f;  // 365 days times 100 percent
constexpr float kInterestDays = 15.0f;
constexpr double kTitleInsuranceExponent = 0.868955167;
constexpr double kTitleInsuranceFactor = 0.012243398;

constexpr double wide(float value) { return static_cast<double>(value); }
constexpr float stored(double value) { return static_cast<float>(value); }

// The whole part of a sum that is stored as a single-precision figure first.
float wholePartOfStored(double value) { return stored(wholeFloor(wide(stored(value)))); }

// The rules of a loan with the government premium (FHA and CHFA): a maximum mortgage from the
// price and its allowable closing costs, a down payment of at least the rest of the price, for
// a programme with a family maximum the limit for the families in the home, and the premium
// paid in cash or financed.
void computeInsuredLoan(const LoanProgramme& programme, const ClosingCostInputs& inputs,
                        const ProgrammeLimits& limits, ClosingCostEstimate& e) {
  const bool familyMaximum = programme.limit == ProgrammeLimit::mortgageCap;  // FHA's
  e.financedMipRate = programme.financedPremiumRate;
  e.prepaidMipRate = programme.prepaidPremiumRate;
  if (familyMaximum) e.fhaLimit = limits.cap;

  const float price = inputs.salesPrice;
  e.allowableClosingCosts =
      wholePartOfStored(wide(price) * kAllowableClosingCostShare + kAllowableClosingCostBase);
  e.acquisitionCost = stored(wholeFloor(wide(price)) + wide(e.allowableClosingCosts));

  // The lendable share rounded down to a multiple of 50: the hundreds below when the last two
  // digits are 50 or less, the fifty above them otherwise (97,333 and 97,350 give 97,300;
  // 97,351 gives 97,350).
  const double m = wide(
      wholePartOfStored(wide(e.acquisitionCost) * wide(kLendableShare) + wide(kLendableAddition)));
  const double lastTwoDigits = m - 100.0 * wholeFloor(m / 100.0);
  e.maximumMortgage =
      stored(lastTwoDigits <= kMaximumMortgageStep ? m - lastTwoDigits
                                                   : m - lastTwoDigits + kMaximumMortgageStep);
  e.minimumDownPayment = stored(wholeFloor(wide(price) - wide(e.maximumMortgage)));

  if (e.downPayment <= e.minimumDownPayment) e.downPayment = e.minimumDownPayment;
  e.mortgageAmount = stored(wide(price) - wide(e.downPayment));

  if (familyMaximum && e.mortgageAmount > e.fhaLimit) {
    e.mortgageAmount = e.fhaLimit;
    e.downPayment = stored(wide(price) - wide(e.fhaLimit));
  }
  e.prepaidMip = stored(wide(e.prepaidMipRate) * wide(e.mortgageAmount));
  e.financedMip = stored(wide(e.financedMipRate) * wide(e.mortgageAmount));

  e.principalAndInterest =
      stored(wide(e.mortgageAmount) * wide(e.exactPaymentPerThousand) / wide(kPerThousand));
  e.mortgageInsurance = 0;
  e.piti =
      roundToCents(wide(e.principalAndInterest) + wide(e.monthlyTaxes) + wide(e.monthlyInsurance));

  e.mortgageWithMip = stored(wide(e.mortgageAmount) + wide(e.financedMip));
  e.downPaymentWithMip = stored(wide(e.downPayment) + wide(e.prepaidMip));
  const float principalAndInterestWithMip =
      stored(wide(e.mortgageWithMip) * wide(e.exactPaymentPerThousand) / wide(kPerThousand));
  e.pitiWithMip = roundToCents(wide(principalAndInterestWithMip) + wide(e.monthlyTaxes) +
                               wide(e.monthlyInsurance));
}

// The rules of a loan without the government premium (CONV and VA): the price less the down
// payment, up to the VA no-down-payment maximum for VA, and private mortgage insurance for
// CONV with 20 % down or less.
void computeUninsuredLoan(const LoanProgramme& programme, const ClosingCostInputs& inputs,
                          const ProgrammeLimits& limits, ClosingCostEstimate& e) {
  const float vaMaximum = limits.noDownPaymentMaximum;
  if (programme.limit == ProgrammeLimit::noDownPaymentMaximum && inputs.salesPrice > vaMaximum) {
    // Above the VA maximum the loan is the maximum, whatever percentage was entered.
    e.downPayment = stored(wide(inputs.salesPrice) - wide(vaMaximum));
    e.mortgageAmount = vaMaximum;
  } else {
    e.mortgageAmount = stored(wide(inputs.salesPrice) - wide(e.downPayment));
  }
  e.principalAndInterest =
      stored(wide(e.mortgageAmount) * wide(e.growthFactor) / wide(e.annuityDivisor));
  const bool privatelyInsured = programme.insurance == MortgageInsurance::privateWithLittleDown &&
                                inputs.downPaymentPercent <= kMortgageInsuranceDownPaymentPercent;
  e.mortgageInsurance =
      privatelyInsured ? stored(wide(kConvMortgageInsuranceShare) * wide(e.mortgageAmount)) : 0.0f;
  e.piti = roundToCents(wide(e.principalAndInterest) + wide(e.monthlyTaxes) +
                        wide(e.monthlyInsurance) + wide(e.mortgageInsurance));
}

}  // namespace

float titleInsuranceFor(float mortgageAmount) {
  if (!(mortgageAmount > 0)) return 0;
  return wholePartOfStored(kTitleInsuranceFactor *
                           raisedTo(wide(mortgageAmount), kTitleInsuranceExponent));
}

ProgrammeLimits closingLimitsOf(const ClosingCostInputs& inputs, const ReferenceData& reference,
                                std::optional<int> county) {
  // A family count is all a closing-cost run has: the members are the buyer's, not its own.
  return limitsOf(programmeOf(inputs.mortgageType), reference, inputs.familiesInHome, 0, county);
}

ClosingCostEstimate computeClosingCosts(const ClosingCostInputs& inputs,
                                        const ProgrammeLimits& limits,
                                        const FixedClosingCosts& fixed) {
  const LoanProgramme& programme = programmeOf(inputs.mortgageType);
  ClosingCostEstimate e;

  e.monthlyInsurance = stored(wide(inputs.annualInsurance) / wide(kMonthsInYear));
  e.monthlyTaxes = stored(wide(inputs.annualTaxes) / wide(kMonthsInYear));

  const PaymentFactor f = paymentFactorOf(inputs.interestRate, inputs.paymentYears);
  e.monthlyRate = f.monthlyRate;
  e.paymentCount = f.paymentCount;
  e.growthFactor = f.growthFactor;
  e.annuityDivisor = f.annuityDivisor;
  e.exactPaymentPerThousand = exactPaymentPerThousand(f);

  e.downPayment =
      stored(wide(inputs.downPaymentPercent) * wide(inputs.salesPrice) / wide(kPercent));

  if (programme.insurance == MortgageInsurance::governmentPremium) {
    computeInsuredLoan(programme, inputs, limits, e);
  } else {
    computeUninsuredLoan(programme, inputs, limits, e);
  }

  e.pointsCost = stored(wide(inputs.buyerPoints) * wide(e.mortgageAmount) / wide(kPercent));
  e.interestPerDay =
      roundToCents(wide(e.mortgageAmount) * wide(inputs.interestRate) / wide(kDayInterestDivisor));
  e.interestFor15Days = roundToCents(wide(kInterestDays) * wide(e.interestPerDay));
  e.titleInsurance = titleInsuranceFor(e.mortgageAmount);
  e.fuelOilCost = inputs.heatingSystem == HeatingSystem::oilHeat ? fixed.fuelOilAdjustment : 0.0f;
  e.prepaidTax = stored(wide(kHalf) * wide(inputs.annualTaxes));

  // Added in this order; the premiums, the down payment and the seller's points are not part
  // of the closing costs.
  double total = wide(e.pointsCost);
  total += wide(fixed.appraisalFee);
  total += wide(fixed.creditReportFee);
  total += wide(e.interestFor15Days);
  total += wide(fixed.documentPreparationFee);
  total += wide(fixed.attorneyFee);
  total += wide(e.titleInsurance);
  total += wide(fixed.recordingFee);
  total += wide(fixed.lenderApplicationFee);
  total += wide(e.fuelOilCost);
  total += wide(e.prepaidTax);
  total += wide(inputs.annualInsurance);
  e.totalClosingCosts = roundToCents(total);
  return e;
}

}  // namespace pyrelkin
