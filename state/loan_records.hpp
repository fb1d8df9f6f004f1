#pragma once

#include <string_view>

#include "state/buyer_profile.hpp"
#include "state/loan_programme.hpp"
#include "state/loan_terms.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The limits a qualification run reads, as the programme's entry selected them for the buyer.
struct ProgrammeLimits {
  VaLimits va;
  // The FHA ratios; for CHFA they hold the county's ratios, copied in by the entry.
  FhaLimits fha;
  float fhaMaximum = 0;           // the row of the families in the home
  float chfaSalesPriceLimit = 0;  // the chosen county's
  // Exactly as the county list names it (kChfaCountyNames, which outlives every run).
  std::string_view chfaCountyName;
};

// Everything one qualification run computes from.
struct QualificationInput {
  LoanType type = LoanType::conv;
  BuyerProfile buyer;
  LoanTerms terms;
  ProgrammeLimits limits;
};

// What the buyer qualifies for under the programme's limit. aboveLimit is true when the
// allowable mortgage is strictly greater than the limit: for VA the no-down-payment maximum
// (the buyer then needs a minimal down payment, and amount stays the allowable mortgage), for
// FHA the family maximum and for CHFA the sales price limit (amount is then that limit). CONV
// has no limit.
struct QualifyingAmount {
  float amount = 0;
  bool aboveLimit = false;
};

// The figures of one qualification run, computed once and read by the screen report, both
// printed copies and the scenario row.
struct QualificationResult {
  float lowRatioPayment = 0;
  float highRatioPayment = 0;
  float allowedPayment = 0;
  float mortgageInsurance = 0;
  float principalAndInterest = 0;
  float paymentFactor = 0;
  float allowableMortgage = 0;
  float totalMonthlyExpenses = 0;
  QualifyingAmount qualifying;
};

}  // namespace pyrelkin
