#pragma once

#include <array>
#include <string_view>

#include "state/closing_records.hpp"
#include "state/loan_programme.hpp"
#include "state/loan_records.hpp"

namespace pyrelkin {

// The named figures of the result records, under their names in the records, in the order the
// JSON and CSV outputs give them, each with the programmes it means something for: a figure a
// programme's rules never compute is written as null (an empty CSV cell), not as the 0 the
// record holds.

// Which programmes a figure applies to, read from the programme's row.
namespace figure_rules {
constexpr bool always(const LoanProgramme&) { return true; }
// The low and high ratio payments of a programme with two ratios (VA has one).
constexpr bool twoRatios(const LoanProgramme& row) {
  return row.ratios != RatioSource::oneRatioFromLimitsFile;
}
// The mortgage cap of the row of the families in the home (FHA's).
constexpr bool mortgageCap(const LoanProgramme& row) {
  return row.limit == ProgrammeLimit::mortgageCap;
}
// The maximum mortgage and the premium of a loan with the government premium (FHA, CHFA).
constexpr bool governmentPremium(const LoanProgramme& row) {
  return row.insurance == MortgageInsurance::governmentPremium;
}
}  // namespace figure_rules

struct QualificationFigure {
  std::string_view name;
  float QualificationResult::*field;
  bool (*applies)(const LoanProgramme&) = figure_rules::always;
};

inline constexpr std::array<QualificationFigure, 8> kQualificationFigures = {{
    {"lowRatioPayment", &QualificationResult::lowRatioPayment, figure_rules::twoRatios},
    {"highRatioPayment", &QualificationResult::highRatioPayment, figure_rules::twoRatios},
    {"allowedPayment", &QualificationResult::allowedPayment},
    {"mortgageInsurance", &QualificationResult::mortgageInsurance},
    {"principalAndInterest", &QualificationResult::principalAndInterest},
    {"paymentFactor", &QualificationResult::paymentFactor},
    {"allowableMortgage", &QualificationResult::allowableMortgage},
    {"totalMonthlyExpenses", &QualificationResult::totalMonthlyExpenses},
}};
// Then what the buyer qualifies for under the programme's limit (QualifyingAmount).
inline constexpr std::string_view kQualifyingAmountName = "qualifyingAmount";
inline constexpr std::string_view kAboveLimitName = "aboveLimit";
// The heading of the monthly payment's column in the text output's table of the programmes.
inline constexpr std::string_view kMonthlyPaymentHeading = "MONTHLY P&I";

struct ClosingFigure {
  std::string_view name;
  float ClosingCostEstimate::*field;
  bool (*applies)(const LoanProgramme&) = figure_rules::always;
};

#define PYRELKIN_CLOSING_FIGURE(name) \
  { #name, &ClosingCostEstimate::name }
#define PYRELKIN_CLOSING_FIGURE_FOR(name, rule) \
  { #name, &ClosingCostEstimate::name, figure_rules::rule }
inline constexpr std::array<ClosingFigure, 31> kClosingFigures = {{
    PYRELKIN_CLOSING_FIGURE(monthlyTaxes),
    PYRELKIN_CLOSING_FIGURE(monthlyInsurance),
    PYRELKIN_CLOSING_FIGURE(downPayment),
    PYRELKIN_CLOSING_FIGURE(mortgageAmount),
    PYRELKIN_CLOSING_FIGURE(monthlyRate),
    PYRELKIN_CLOSING_FIGURE(paymentCount),
    PYRELKIN_CLOSING_FIGURE(growthFactor),
    PYRELKIN_CLOSING_FIGURE(annuityDivisor),
    PYRELKIN_CLOSING_FIGURE(exactPaymentPerThousand),
    PYRELKIN_CLOSING_FIGURE(principalAndInterest),
    PYRELKIN_CLOSING_FIGURE(mortgageInsurance),
    PYRELKIN_CLOSING_FIGURE(piti),
    PYRELKIN_CLOSING_FIGURE_FOR(fhaLimit, mortgageCap),
    PYRELKIN_CLOSING_FIGURE_FOR(allowableClosingCosts, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(acquisitionCost, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(maximumMortgage, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(minimumDownPayment, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(financedMipRate, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(prepaidMipRate, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(prepaidMip, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(financedMip, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(mortgageWithMip, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(downPaymentWithMip, governmentPremium),
    PYRELKIN_CLOSING_FIGURE_FOR(pitiWithMip, governmentPremium),
    PYRELKIN_CLOSING_FIGURE(pointsCost),
    PYRELKIN_CLOSING_FIGURE(interestPerDay),
    PYRELKIN_CLOSING_FIGURE(interestFor15Days),
    PYRELKIN_CLOSING_FIGURE(titleInsurance),
    PYRELKIN_CLOSING_FIGURE(prepaidTax),
    PYRELKIN_CLOSING_FIGURE(fuelOilCost),
    PYRELKIN_CLOSING_FIGURE(totalClosingCosts),
}};
#undef PYRELKIN_CLOSING_FIGURE
#undef PYRELKIN_CLOSING_FIGURE_FOR

}  // namespace pyrelkin
