#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/closing_records.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

// What the closing-cost entry accepts, and how it words a refusal, apart from its screens: the
// entry asks again after the message, a buyer file is refused with it. Each check takes the
// value and gives its refusal, or nothing when the value is taken.

// The first entry spells the years message with MORTGAGE, the correction with MORGAGE; offices
// know both as they stand.
inline constexpr std::string_view kYearsBelowOneAtEntry =
    "    MORTGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00";
inline constexpr std::string_view kYearsBelowOneAtCorrection =
    "    MORGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00";
inline constexpr std::string_view kFamiliesAboveFour = "    NUMBER OF FAMILIES CANNOT EXCEED 4";

// An item's figure as the first entry checks it (its minimum, the years against the lowest
// rate, kLowestRate: at the first entry the years come before the rate, so a term is refused
// there only when even that rate would not fit it, the rate against the years, the families against
// the type), with the items entered before it in entered.
std::optional<std::string_view> refusalAtEntry(const ClosingItem& item, float value,
                                               const ClosingCostInputs& entered);

// The years corrected from the review, against the rate entered.
std::optional<std::string_view> refusalOfYearsAtCorrection(float years, float interestRate);

// The families in the home: none, or more than four for FHA and CHFA.
std::optional<std::string_view> refusalOfFamilies(float families, LoanType type);

// Whether the type's sales price is bounded by the county's CHFA limit.
inline bool priceLimitedByCounty(LoanType type) {
  return programmeOf(type).limit == ProgrammeLimit::priceCap;
}

// A CHFA price above the county's limit ends the first entry:
// "SALES PRICE EXCEEDS LIMIT FOR Windham COUNTY" (no margin).
std::optional<std::string> refusalOfPriceAboveCountyLimit(LoanType type, float price,
                                                          float countyLimit,
                                                          std::string_view countyName);

// Item E as the review screen shows it, and as a buyer file may give it besides Y and N.
constexpr std::string_view heatingSystemText(HeatingSystem heating) {
  return heating == HeatingSystem::oilHeat ? "OH" : "NO OIL HEAT";
}

// The heating system an upper-cased answer names: Y or N, as the entry asks it, or the review's
// text of either.
constexpr std::optional<HeatingSystem> heatingSystemNamed(std::string_view answer) {
  for (const HeatingSystem heating : {HeatingSystem::oilHeat, HeatingSystem::noOilHeat}) {
    const std::string_view key = heating == HeatingSystem::oilHeat ? "Y" : "N";
    if (answer == key || answer == heatingSystemText(heating)) return heating;
  }
  return std::nullopt;
}

}  // namespace pyrelkin
