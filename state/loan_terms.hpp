#pragma once

#include <string_view>

namespace pyrelkin {

// The entered parameters of one programme. Ratios and rates are percent numbers.
struct LoanTerms {
  float monthlyDebt = 0;
  float downPaymentPercent = 0;  // entered ratios (CONV) only
  float lowestRatio = 0;         // entered ratios (CONV) only
  float highestRatio = 0;        // entered ratios (CONV) only
  float interestRate = 0;
};

// How the value of a term is checked: the county is one of the counties, the monthly debt
// any number, the down payment and the entered ratios 1 or more, the interest rate as every
// entry checks it (state/entry_rules.hpp).
enum class TermRule { county, anyNumber, atLeastOne, interestRate };

// A term a programme's entry may ask: its name in buyer files (within the programme's object)
// and in the kept file, the figure of LoanTerms it fills (none for the county, which is the
// county chosen) and its rule. Each term is one of the constants below.
struct LoanTerm {
  std::string_view name;
  float LoanTerms::*field;
  TermRule rule;
};

inline constexpr LoanTerm kCountyTerm{"county", nullptr, TermRule::county};
inline constexpr LoanTerm kMonthlyDebtTerm{"monthlyDebt", &LoanTerms::monthlyDebt,
                                           TermRule::anyNumber};
inline constexpr LoanTerm kDownPaymentTerm{"downPaymentPercent", &LoanTerms::downPaymentPercent,
                                           TermRule::atLeastOne};
// The lowest ratio need not be below the highest: the computation takes the smaller payment.
inline constexpr LoanTerm kLowestRatioTerm{"lowestRatio", &LoanTerms::lowestRatio,
                                           TermRule::atLeastOne};
inline constexpr LoanTerm kHighestRatioTerm{"highestRatio", &LoanTerms::highestRatio,
                                            TermRule::atLeastOne};
inline constexpr LoanTerm kInterestRateTerm{"interestRate", &LoanTerms::interestRate,
                                            TermRule::interestRate};

// Whether two terms are the same one, by name: the terms are told apart when the program is
// built, and the build with the address sanitizer cannot compare their addresses there.
constexpr bool sameTerm(const LoanTerm& a, const LoanTerm& b) { return a.name == b.name; }

// A term as one programme asks it: its prompt and, for a term of 1 or more, the refusal of a
// smaller value in the programme's words. The county has neither: its screen asks it.
struct AskedTerm {
  const LoanTerm* term;
  std::string_view prompt = "";
  std::string_view refusal = "";
};

}  // namespace pyrelkin
