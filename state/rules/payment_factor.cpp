#include "state/rules/payment_factor.hpp"

#include <cassert>
#include <cmath>

#include "state/rules/figures.hpp"

namespace pyrelkin {

namespace {

constexpr double wide(float value) { return static_cast<double>(value); }
constexpr float stored(double value) { return static_cast<float>(value); }

PaymentTermCheck checked(float entered, float interestRate, float paymentYears) {
  if (!(entered >= 1)) return PaymentTermCheck::belowOne;
  if (!paymentFactorFits(interestRate, paymentYears)) return PaymentTermCheck::outOfRange;
  return PaymentTermCheck::accepted;
}

}  // namespace

PaymentFactor paymentFactorOf(float interestRate, float paymentYears) {
  PaymentFactor f;
  f.monthlyRate = stored(wide(interestRate) / 1200.0);
  f.paymentCount = stored(wide(paymentYears) * 12.0);
  // The exponent need not be whole: mortgage years may carry a fraction.
  const double growth = raisedTo(1.0 + wide(f.monthlyRate), wide(f.paymentCount));
  f.growthFactor = stored(wide(f.monthlyRate) * growth);
  f.annuityDivisor = stored(growth - 1.0);
  return f;
}

bool paymentFactorFits(float interestRate, float paymentYears) {
  // Every rate from 1 to 100 % over 1 to 60 years fits: (1 + 1/12)^720 is below e^58, far
  // inside single precision, and (1 + 1/1200)^12 - 1 is above 0. The usual terms so need no
  // power computed to be known good.
  if (interestRate >= 1 && interestRate <= 100 && paymentYears >= 1 && paymentYears <= 60) {
    return true;
  }
  const PaymentFactor f = paymentFactorOf(interestRate, paymentYears);
  return std::isfinite(f.growthFactor) && std::isfinite(f.annuityDivisor) && f.annuityDivisor > 0;
}

float exactPaymentPerThousand(const PaymentFactor& factor) {
  return stored(1000.0 * wide(factor.growthFactor) / wide(factor.annuityDivisor));
}

float paymentPerThousand(float interestRate, float paymentYears) {
  assert(paymentYears > 0);
  return roundToCents(exactPaymentPerThousand(paymentFactorOf(interestRate, paymentYears)));
}

PaymentTermCheck checkInterestRate(float interestRate, float paymentYears) {
  return checked(interestRate, interestRate, paymentYears);
}

PaymentTermCheck checkPaymentYears(float paymentYears, float interestRate) {
  return checked(paymentYears, interestRate, paymentYears);
}

}  // namespace pyrelkin
