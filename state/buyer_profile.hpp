#pragma once

#include <cstddef>

namespace pyrelkin {

// The buyer's items A to G.
inline constexpr std::size_t kBuyerItemCount = 7;

// The buyer's statistics, lettered A to G on the entry and review screens, and the three
// monthly figures derived from them when the review is left.
struct BuyerProfile {
  float annualSalary = 0;      // A
  float familyMembers = 0;     // B
  float childCareMonthly = 0;  // C
  float annualTaxes = 0;       // D
  float annualInsurance = 0;   // E
  float paymentYears = 0;      // F
  float familiesInHome = 0;    // G
  float monthlyInsurance = 0;
  float monthlyTaxes = 0;
  float monthlyIncome = 0;
};

}  // namespace pyrelkin
