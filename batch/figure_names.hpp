#pragma once

#include <array>
#include <string_view>

#include "state/closing_records.hpp"
#include "state/loan_records.hpp"

namespace pyrelkin {

// The named figures of the result records, under their names in the records, in the order the
// JSON and CSV outputs give them.

struct QualificationFigure {
  std::string_view name;
  float QualificationResult::*field;
};

inline constexpr std::array<QualificationFigure, 8> kQualificationFigures = {{
    {"lowRatioPayment", &QualificationResult::lowRatioPayment},
    {"highRatioPayment", &QualificationResult::highRatioPayment},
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

struct ClosingFigure {
  std::string_view name;
  float ClosingCostEstimate::*field;
};

#define PYRELKIN_CLOSING_FIGURE(name) \
  { #name, &ClosingCostEstimate::name }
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
    PYRELKIN_CLOSING_FIGURE(fhaLimit),
    PYRELKIN_CLOSING_FIGURE(allowableClosingCosts),
    PYRELKIN_CLOSING_FIGURE(acquisitionCost),
    PYRELKIN_CLOSING_FIGURE(maximumMortgage),
    PYRELKIN_CLOSING_FIGURE(minimumDownPayment),
    PYRELKIN_CLOSING_FIGURE(financedMipRate),
    PYRELKIN_CLOSING_FIGURE(prepaidMipRate),
    PYRELKIN_CLOSING_FIGURE(prepaidMip),
    PYRELKIN_CLOSING_FIGURE(financedMip),
    PYRELKIN_CLOSING_FIGURE(mortgageWithMip),
    PYRELKIN_CLOSING_FIGURE(downPaymentWithMip),
    PYRELKIN_CLOSING_FIGURE(pitiWithMip),
    PYRELKIN_CLOSING_FIGURE(pointsCost),
    PYRELKIN_CLOSING_FIGURE(interestPerDay),
    PYRELKIN_CLOSING_FIGURE(interestFor15Days),
    PYRELKIN_CLOSING_FIGURE(titleInsurance),
    PYRELKIN_CLOSING_FIGURE(prepaidTax),
    PYRELKIN_CLOSING_FIGURE(fuelOilCost),
    PYRELKIN_CLOSING_FIGURE(totalClosingCosts),
}};
#undef PYRELKIN_CLOSING_FIGURE

}  // namespace pyrelkin
