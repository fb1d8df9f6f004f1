/*
 * Turns entered figures into monthly ones and gives each refusal as its message, with nothing
 * meaning accepted. A term's rule picks the check, and the rate's upper bound depends on the
 * payment years.
 */
#include "state/entry_rules.hpp"

#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

void computeMonthlyFigures(BuyerProfile& buyer) {
  buyer.monthlyInsurance = buyer.annualInsurance / 12.0f;
  buyer.monthlyTaxes = buyer.annualTaxes / 12.0f;
  buyer.monthlyIncome = buyer.annualSalary / 12.0f;
}

bool admitsSomeRate(float paymentYears) {
  return checkPaymentYears(paymentYears, kLowestRate) == PaymentTermCheck::accepted;
}

std::optional<std::string_view> refusalOfInterestRate(float rate,
                                                      std::optional<float> paymentYears) {
  // Written as a negation so that a NaN, which fails every comparison, is refused too.
  if (!(rate >= 1)) return kInterestRateBelowOne;
  if (paymentYears && checkInterestRate(rate, *paymentYears) == PaymentTermCheck::outOfRange) {
    return kInterestRateTooHigh;
  }
  return std::nullopt;
}

std::optional<std::string_view> refusalOfTerm(const AskedTerm& asked, float value,
                                              std::optional<float> paymentYears) {
  // County and free-number terms leave the switch and are accepted whatever the value.
  switch (asked.term->rule) {
    case TermRule::county:
    case TermRule::anyNumber:
      break;
    case TermRule::atLeastOne:
      // The limit itself passes: 1 is taken, 0.99 refused.
      return refusalOfMinimum({1, true, asked.refusal}, value);
    case TermRule::interestRate:
      return refusalOfInterestRate(value, paymentYears);
  }
  return std::nullopt;
}

}  // namespace pyrelkin
