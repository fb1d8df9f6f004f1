#include "qualification/qualification_computation.hpp"

#include <cassert>
#include <cmath>
#include <limits>

namespace pyrelkin {

namespace {

// The mortgage insurance of FHA and CHFA loans, whatever the figures.
constexpr float kGovernmentMortgageInsurance = 40;
// CONV: the insurance below 20 percent down, none from 20 percent on.
constexpr float kConventionalMortgageInsurance = 25;
constexpr float kConventionalInsuranceFreeDownPayment = 20;

float stored(double x) { return static_cast<float>(x); }

// A ratio (percent) applied to the monthly salary: ratio * salary / 1200, multiplied first.
double ratioPayment(float ratio, float annualSalary) {
  return static_cast<double>(ratio) * annualSalary / 1200.0;
}

float smallerPayment(float low, float high) { return low <= high ? low : high; }

struct PaymentSteps {
  float monthlyRate;   // i
  float paymentCount;  // n
  double growth;       // (1 + i)^n, before it is stored
};

PaymentSteps paymentSteps(float rate, float years) {
  PaymentSteps steps{};
  steps.monthlyRate = stored(static_cast<double>(rate) / 1200.0);
  steps.paymentCount = stored(static_cast<double>(years) * 12.0);
  steps.growth = raisedTo(1.0 + steps.monthlyRate, static_cast<double>(steps.paymentCount));
  return steps;
}

}  // namespace

float paymentPerThousand(float rate, float years) {
  assert(years > 0);
  const PaymentSteps steps = paymentSteps(rate, years);
  const float a = stored(steps.growth * steps.monthlyRate);
  const float b = stored(steps.growth - 1.0);
  const float p = stored(1000.0 * a / b);
  return roundToCents(p);
}

bool paymentFactorInRange(float rate, float years) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  const PaymentSteps steps = paymentSteps(rate, years);
  // Written so that a NaN anywhere counts as out of range.
  return steps.growth <= kLargest && steps.growth * steps.monthlyRate <= kLargest;
}

QualificationResult computeQualification(LoanType type, const BuyerProfile& buyer,
                                         const LoanTerms& terms, const VaLimits& va,
                                         const FhaLimits& fha) {
  QualificationResult r;
  const double obligations =
      static_cast<double>(terms.monthlyDebt) + static_cast<double>(buyer.childCareMonthly);
  switch (type) {
    case LoanType::conv:
      r.lowRatioPayment = stored(ratioPayment(terms.lowestRatio, buyer.annualSalary));
      r.highRatioPayment =
          stored(ratioPayment(terms.highestRatio, buyer.annualSalary) - obligations);
      r.allowedPayment = smallerPayment(r.lowRatioPayment, r.highRatioPayment);
      r.mortgageInsurance = terms.downPaymentPercent < kConventionalInsuranceFreeDownPayment
                                ? kConventionalMortgageInsurance
                                : 0;
      r.principalAndInterest =
          stored(r.allowedPayment - (static_cast<double>(buyer.monthlyInsurance) +
                                     buyer.monthlyTaxes + r.mortgageInsurance));
      break;
    case LoanType::va:
      // One ratio on the housing payment and the debts together; no mortgage insurance.
      r.allowedPayment =
          stored(ratioPayment(va.qualificationRatio, buyer.annualSalary) - obligations);
      r.principalAndInterest = stored(
          r.allowedPayment - (static_cast<double>(buyer.monthlyInsurance) + buyer.monthlyTaxes));
      break;
    case LoanType::fha:
    case LoanType::chfa:
      r.mortgageInsurance = kGovernmentMortgageInsurance;
      r.lowRatioPayment = stored(ratioPayment(fha.lowestRatio, buyer.annualSalary));
      r.highRatioPayment = stored(ratioPayment(fha.highestRatio, buyer.annualSalary) - obligations);
      r.allowedPayment = smallerPayment(r.lowRatioPayment, r.highRatioPayment);
      r.principalAndInterest =
          stored(r.allowedPayment - (static_cast<double>(buyer.monthlyInsurance) +
                                     buyer.monthlyTaxes + kGovernmentMortgageInsurance));
      break;
  }
  r.paymentFactor = paymentPerThousand(terms.interestRate, buyer.paymentYears);
  r.allowableMortgage = stored(1000.0 * r.principalAndInterest / r.paymentFactor);
  return r;
}

void computeQualification(ProgramState& state, LoanType type) {
  QualificationData& q = state.qualification;
  q.result = computeQualification(type, state.buyer, q.termsOf(type), state.reference.va,
                                  state.reference.fha);
}

float totalMonthlyExpenses(LoanType type, const BuyerProfile& buyer, const LoanTerms& terms,
                           const QualificationResult& result) {
  double total = static_cast<double>(buyer.monthlyTaxes) + buyer.monthlyInsurance;
  switch (type) {
    case LoanType::conv:
      total += result.mortgageInsurance;
      break;
    case LoanType::va:
      break;
    case LoanType::fha:
    case LoanType::chfa:
      total += kGovernmentMortgageInsurance;
      break;
  }
  total += buyer.childCareMonthly;
  total += terms.monthlyDebt;
  return stored(total);
}

QualifyingAmount qualifyingAmount(LoanType type, float allowableMortgage, const VaLimits& va,
                                  float fhaMaximum, float chfaSalesPriceLimit) {
  switch (type) {
    case LoanType::conv:
      break;
    case LoanType::va:
      return {allowableMortgage, allowableMortgage > va.maxNoDownPaymentMortgage};
    case LoanType::fha:
      if (allowableMortgage > fhaMaximum) return {fhaMaximum, true};
      break;
    case LoanType::chfa:
      if (allowableMortgage > chfaSalesPriceLimit) return {chfaSalesPriceLimit, true};
      break;
  }
  return {allowableMortgage, false};
}

QualifyingAmount qualifyingAmount(LoanType type, const ProgramState& state) {
  const QualificationData& q = state.qualification;
  return qualifyingAmount(type, q.result.allowableMortgage, state.reference.va, q.fhaMaximum,
                          q.chfaSalesPriceLimit);
}

}  // namespace pyrelkin
