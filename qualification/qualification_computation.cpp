/*
 * Turns a run's input into its result in one pass. The ratios give the allowed payment, the
 * monthly housing costs are taken off it, the payment factor turns the rest into a mortgage, and
 * the programme's limit then caps or flags that amount. computeQualification fills the result in
 * this order because later steps read figures stored by earlier ones. The helpers keep no state.
 */
#include "qualification/qualification_computation.hpp"

namespace pyrelkin {

namespace {

// The mortgage insurance of FHA and CHFA loans, whatever the figures.
constexpr float kGovernmentMortgageInsurance = 40;
// Private insurance below 20 percent down, none from 20 percent on.
constexpr float kPrivateMortgageInsurance = 25;
constexpr float kInsuranceFreeDownPayment = 20;

// Narrows a double to the single precision a figure is kept in, so that later formulas start from
// the rounded value.
float stored(double x) { return static_cast<float>(x); }

// A ratio (percent) applied to the monthly salary: ratio * salary / 1200, multiplied first.
double ratioPayment(float ratio, float annualSalary) {
  // The 1200 is 12 months times 100 percent: a ratio of 28 on 60,000 a year gives 1,400 a month.
  return static_cast<double>(ratio) * annualSalary / 1200.0;
}

float smallerPayment(float low, float high) { return low <= high ? low : high; }

float mortgageInsuranceOf(MortgageInsurance rule, const LoanTerms& terms) {
  switch (rule) {
    case MortgageInsurance::privateWithLittleDown:
      return terms.downPaymentPercent < kInsuranceFreeDownPayment ? kPrivateMortgageInsurance : 0;
    case MortgageInsurance::none:
      return 0;
    case MortgageInsurance::governmentPremium:
      return kGovernmentMortgageInsurance;
  }
  // Reached only when no case above matches, since each of them returns.
  return 0;
}

// The payments of a lowest and a highest ratio: the lowest on the housing payment alone, the
// highest on it and the debts together; the smaller one is allowed.
void paymentsOfTwoRatios(QualificationResult& r, float lowest, float highest, float annualSalary,
                         double obligations) {
  // With ratios of 28 and 36, a salary of 60,000 and obligations of 500, the two payments are
  // 1,400 and 1,800 - 500 = 1,300, so 1,300 is allowed.
  r.lowRatioPayment = stored(ratioPayment(lowest, annualSalary));
  r.highRatioPayment = stored(ratioPayment(highest, annualSalary) - obligations);
  r.allowedPayment = smallerPayment(r.lowRatioPayment, r.highRatioPayment);
}

}  // namespace

QualificationResult computeQualification(const QualificationInput& input) {
  const LoanProgramme& programme = programmeOf(input.type);
  const BuyerProfile& buyer = input.buyer;
  const LoanTerms& terms = input.terms;
  QualificationResult r;
  const double obligations =
      static_cast<double>(terms.monthlyDebt) + static_cast<double>(buyer.childCareMonthly);
  const QualifyingRatios ratios = ratiosOf(programme, terms, input.limits);
  // An empty lowest ratio selects the single-ratio rule; lowRatioPayment and highRatioPayment are
  // then not written here.
  if (ratios.lowest) {
    paymentsOfTwoRatios(r, *ratios.lowest, ratios.highest, buyer.annualSalary, obligations);
  } else {
    // One ratio on the housing payment and the debts together.
    r.allowedPayment = stored(ratioPayment(ratios.highest, buyer.annualSalary) - obligations);
  }
  r.mortgageInsurance = mortgageInsuranceOf(programme.insurance, terms);
  // An allowed payment of 1,300 less insurance 50, taxes 200 and mortgage insurance 40 leaves
  // 1,010. The cast on the first term makes the whole sum run in double.
  r.principalAndInterest =
      stored(r.allowedPayment - (static_cast<double>(buyer.monthlyInsurance) + buyer.monthlyTaxes +
                                 r.mortgageInsurance + otherHousingExpenses(buyer)));
  r.paymentFactor = paymentPerThousand(terms.interestRate, buyer.paymentYears);
  // The factor is the payment per 1,000 borrowed: 1,010 at a factor of 8 carries 126,250. The
  // payment years must have passed firstRunRefusal's check before this division.
  r.allowableMortgage = stored(1000.0 * r.principalAndInterest / r.paymentFactor);
  // Reads r.mortgageInsurance, so it must stay below that assignment.
  r.totalMonthlyExpenses = totalMonthlyExpenses(buyer, terms, r);
  r.qualifying = qualifyingAmount(programme.limit, r.allowableMortgage, input.limits);
  return r;
}

QualifyingRatios ratiosOf(const LoanProgramme& programme, const LoanTerms& terms,
                          const ProgrammeLimits& limits) {
  switch (programme.ratios) {
    case RatioSource::fixedRatios:
      return {programme.fixedLowestRatio, programme.fixedHighestRatio};
    case RatioSource::enteredWithTerms:
      return {terms.lowestRatio, terms.highestRatio};
    case RatioSource::oneRatioFromLimitsFile:
    case RatioSource::twoRatiosFromLimitsFile:
      break;
  }
  return limits.ratios;
}

float totalMonthlyExpenses(const BuyerProfile& buyer, const LoanTerms& terms,
                           const QualificationResult& result) {
  // Summed in double and rounded once at the end. The principal and interest is not part of this
  // total.
  double total = static_cast<double>(buyer.monthlyTaxes) + buyer.monthlyInsurance;
  total += result.mortgageInsurance;
  total += buyer.childCareMonthly;
  total += terms.monthlyDebt;
  total += otherHousingExpenses(buyer);
  return stored(total);
}

QualifyingAmount qualifyingAmount(ProgrammeLimit limit, float allowableMortgage,
                                  const ProgrammeLimits& limits) {
  switch (limit) {
    case ProgrammeLimit::none:
      break;
    case ProgrammeLimit::noDownPaymentMaximum:
      // The amount is flagged but not cut: 120,000 against a maximum of 100,000 stays 120,000.
      return {allowableMortgage, allowableMortgage > limits.noDownPaymentMaximum};
    case ProgrammeLimit::mortgageCap:
    case ProgrammeLimit::priceCap:
      // Here the amount is cut as well: 120,000 against a cap of 100,000 becomes 100,000. An
      // amount equal to the cap passes unflagged.
      if (allowableMortgage > limits.cap) return {limits.cap, true};
      break;
  }
  return {allowableMortgage, false};
}

bool qualifiesForPrice(const LoanProgramme& programme, const QualifyingAmount& qualifying) {
  // Both conditions are needed: under a price cap, an amount within the cap still counts as a
  // mortgage.
  return programme.limit == ProgrammeLimit::priceCap && qualifying.aboveLimit;
}

}  // namespace pyrelkin
