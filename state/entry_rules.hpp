#pragma once

#include <array>
#include <string_view>

#include "state/buyer_profile.hpp"

namespace pyrelkin {

// What the entry screens accept, and how they word a refusal, apart from the screens: the
// screens ask again after the message, a buyer file is refused with it.

// The smallest value a figure may take, whether that value itself passes ("1 or more") or not
// ("greater than 0"), and the message for a value below it.
struct EntryMinimum {
  float limit;
  bool limitAccepted;
  std::string_view refusal;
};

constexpr bool meetsMinimum(const EntryMinimum& minimum, float value) {
  return minimum.limitAccepted ? value >= minimum.limit : value > minimum.limit;
}

// One of the buyer's statistics A to G: its letter, its field and its name in the record, and
// its minimum (child care has none).
struct BuyerItemRule {
  char letter;
  float BuyerProfile::*field;
  std::string_view name;
  bool checked;
  EntryMinimum minimum;
};

// clang-format off
inline constexpr std::array<BuyerItemRule, kBuyerItemCount> kBuyerItemRules = {{
    {'A', &BuyerProfile::annualSalary, "annualSalary", true,
     {0, false, "   ANNUAL SALARY CANNOT BE 0"}},
    {'B', &BuyerProfile::familyMembers, "familyMembers", true,
     {0, false, "   NUMBER OF FAMILY MEMBERS CANNOT BE 0"}},
    {'C', &BuyerProfile::childCareMonthly, "childCareMonthly", false, {0, false, ""}},
    {'D', &BuyerProfile::annualTaxes, "annualTaxes", true,
     {1, true, "    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00"}},
    {'E', &BuyerProfile::annualInsurance, "annualInsurance", true,
     {1, true, "    ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00"}},
    // "MORGAGE" is how the program has always spelt this message; offices know it so.
    {'F', &BuyerProfile::paymentYears, "paymentYears", true,
     {1, true, "    MORGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00"}},
    {'G', &BuyerProfile::familiesInHome, "familiesInHome", true,
     {0, false, "    NUMBER OF FAMILIES CANNOT BE 0"}},
}};
// clang-format on

constexpr bool acceptsBuyerItem(const BuyerItemRule& rule, float value) {
  return !rule.checked || meetsMinimum(rule.minimum, value);
}

// Monthly insurance, taxes and income, each the annual figure divided by 12 in single precision.
void computeMonthlyFigures(BuyerProfile& buyer);

// The interest rate's refusals, the same in every entry: below 1, and so high (for the term)
// that the payment factor leaves single precision (paymentFactorFits).
inline constexpr std::string_view kInterestRateBelowOne =
    "    INTEREST RATE CANNOT BE LESS THAN 1.00";
inline constexpr std::string_view kInterestRateTooHigh = "    INTEREST RATE TOO HIGH";

}  // namespace pyrelkin
