#pragma once

#include <array>
#include <string_view>

namespace pyrelkin {

// The four loan programmes, in the order of their options-menu letters B to E.
enum class LoanType { conv, va, fha, chfa };

constexpr std::string_view loanTypeText(LoanType type) {
  switch (type) {
    case LoanType::conv:
      return "CONV";
    case LoanType::va:
      return "VA";
    case LoanType::fha:
      return "FHA";
    case LoanType::chfa:
      return "CHFA";
  }
  return "CONV";
}

// The entered parameters of one programme. Ratios and rates are percent numbers.
struct LoanTerms {
  float monthlyDebt = 0;
  float downPaymentPercent = 0;  // CONV only
  float lowestRatio = 0;         // CONV only
  float highestRatio = 0;        // CONV only
  float interestRate = 0;
};

// The figures of the last qualification computation.
struct QualificationResult {
  float lowRatioPayment = 0;
  float highRatioPayment = 0;
  float allowedPayment = 0;
  float mortgageInsurance = 0;
  float principalAndInterest = 0;
  float paymentFactor = 0;
  float allowableMortgage = 0;
  float totalMonthlyExpenses = 0;
};

// Everything the qualification runs keep: one LoanTerms per programme, the limits selected by
// the entries, and the last result.
struct QualificationData {
  std::array<LoanTerms, 4> terms{};  // indexed by LoanType
  float fhaMaximum = 0;
  float chfaSalesPriceLimit = 0;
  float chfaIncomeLimit = 0;
  QualificationResult result;

  LoanTerms& termsOf(LoanType type) { return terms[static_cast<std::size_t>(type)]; }
  const LoanTerms& termsOf(LoanType type) const { return terms[static_cast<std::size_t>(type)]; }
};

}  // namespace pyrelkin
