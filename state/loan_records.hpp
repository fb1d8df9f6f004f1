#pragma once

#include <optional>
#include <string_view>

#include "state/buyer_profile.hpp"
#include "state/loan_programme.hpp"
#include "state/loan_terms.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The ratios a run qualifies on, percent: two (the lowest on the housing payment alone, the
// highest on it and the debts together; the smaller payment is allowed), or one (highest, on
// the housing payment and the debts together; no lowest).
struct QualifyingRatios {
  std::optional<float> lowest;
  float highest = 0;
};

// The limits a run reads, by what they are, as the programme's limits file gives them for the
// buyer (limitsOf, state/limit_selection.hpp); 0 (none) where the file holds no such value.
struct ProgrammeLimits {
  // The ratios of a programme whose ratios come from its limits file.
  QualifyingRatios ratios;
  // The programme's cap (LoanProgramme::limit): the largest mortgage for the families in the
  // home, or the largest sales price.
  float cap = 0;
  // A larger mortgage needs a down payment.
  float noDownPaymentMaximum = 0;
  // The largest annual salary for the buyer's family, where the programme has an income limit.
  std::optional<float> incomeLimit;
  // The county of a limits file of county rows, exactly as the county list names it
  // (kChfaCountyNames, which outlives every run); empty for any other.
  std::string_view countyName;
};

// Everything one qualification run computes from.
struct QualificationInput {
  LoanType type = LoanType::conv;
  BuyerProfile buyer;
  LoanTerms terms;
  ProgrammeLimits limits;
};

// What the buyer qualifies for under the programme's limit. aboveLimit is true when the
// allowable mortgage is strictly greater than the limit: the no-down-payment maximum (the
// buyer then needs a minimal down payment, and amount stays the allowable mortgage), or the
// cap of the mortgage or the price (amount is then the cap).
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
