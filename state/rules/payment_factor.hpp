#pragma once

namespace pyrelkin {

// The payment factor of a loan, shared by the qualification and the closing-cost arithmetic.
// Each named figure is stored at single precision before the next step reads it.
struct PaymentFactor {
  float monthlyRate = 0;     // i: the yearly rate in percent / 1200
  float paymentCount = 0;    // n: the years * 12 (a fraction of a year is kept)
  float growthFactor = 0;    // (1 + i)^n * i
  float annuityDivisor = 0;  // (1 + i)^n - 1
};

PaymentFactor paymentFactorOf(float interestRate, float paymentYears);

// Whether every figure of the payment factor stays within single precision: the growth
// factor and the annuity divisor are finite, and the divisor is above 0, so that the payment
// they make is a number. Beyond that every payment figure of a run would be infinite or not a
// number, so such a rate (or term) is refused where it is entered.
bool paymentFactorFits(float interestRate, float paymentYears);

// The monthly payment that repays 1000 dollars: 1000 * growthFactor / annuityDivisor, stored.
// The qualification rounds it to cents (paymentPerThousand); the closing costs use it exact.
float exactPaymentPerThousand(const PaymentFactor& factor);

// The monthly payment per 1000 dollars at rate percent a year over years, rounded to cents.
// years must be above 0 (a term of 0 leaves nothing to divide by).
float paymentPerThousand(float interestRate, float paymentYears);

// How an entered interest rate or term of years fares: both must be 1 or more, and together
// they must form a payment factor that fits.
enum class PaymentTermCheck { accepted, belowOne, outOfRange };

PaymentTermCheck checkInterestRate(float interestRate, float paymentYears);
PaymentTermCheck checkPaymentYears(float paymentYears, float interestRate);

}  // namespace pyrelkin
