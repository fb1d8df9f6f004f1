#pragma once

#include <string_view>

#include "state/closing_records.hpp"

namespace pyrelkin {

// What the closing-cost entry accepts, and how it words a refusal, apart from its screens: the
// entry asks again after the message, a buyer file is refused with it.

inline constexpr std::string_view kSalesPriceZero = "   SALES PRICE OF HOME CANNOT BE 0";
inline constexpr std::string_view kTaxesBelowOne =
    "    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00";
inline constexpr std::string_view kInsuranceBelowOne =
    "    ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00";
// The first entry spells the years message with MORTGAGE, the correction with MORGAGE; offices
// know both as they stand.
inline constexpr std::string_view kYearsBelowOneAtEntry =
    "    MORTGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00";
inline constexpr std::string_view kYearsBelowOneAtCorrection =
    "    MORGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00";
inline constexpr std::string_view kFamiliesZero = "    NUMBER OF FAMILIES CANNOT BE 0";
inline constexpr std::string_view kFamiliesAboveFour = "    NUMBER OF FAMILIES CANNOT EXCEED 4";
// A CHFA price above the county's limit ends the first entry: the texts around the county's
// name (no blanks added).
inline constexpr std::string_view kPriceAboveCountyLimitStart = "SALES PRICE EXCEEDS LIMIT FOR ";
inline constexpr std::string_view kPriceAboveCountyLimitEnd = " COUNTY";

// Item E as the review screen shows it, and as a buyer file may give it besides Y and N.
constexpr std::string_view heatingSystemText(HeatingSystem heating) {
  return heating == HeatingSystem::oilHeat ? "OH" : "NO OIL HEAT";
}

// The lowest rate item I accepts: a term that does not fit even with it fits with no rate.
inline constexpr float kLowestRate = 1;
inline constexpr float kMostFamilies = 4;

}  // namespace pyrelkin
