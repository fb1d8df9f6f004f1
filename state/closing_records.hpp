#pragma once

#include <string>

namespace pyrelkin {

// The closing-cost data that do not live in the buyer profile (items C, D, H and M do).
struct ClosingCostInputs {
  std::string mortgageType;   // A: "CONV", "VA", "FHA" or "CHFA"
  float salesPrice = 0;       // B
  std::string heatingSystem;  // E: "OH" or "NO OIL HEAT"
  std::string requesterName;  // F
  std::string todaysDate;     // G
  float interestRate = 0;     // I
  float buyerPoints = 0;      // J
  float sellerPoints = 0;     // K
  float downPaymentPercent = 0;  // L
};

// The results of one closing-cost computation.
struct ClosingCostEstimate {
  float downPayment = 0;
  float mortgageAmount = 0;
  float monthlyRate = 0;
  float paymentCount = 0;
  float growthFactor = 0;
  float annuityDivisor = 0;
  float exactPaymentPerThousand = 0;
  float principalAndInterest = 0;
  float mortgageInsurance = 0;
  float piti = 0;
  float fhaLimit = 0;
  float allowableClosingCosts = 0;
  float acquisitionCost = 0;
  float maximumMortgage = 0;
  float minimumDownPayment = 0;
  float financedMipRate = 0;
  float prepaidMipRate = 0;
  float prepaidMip = 0;
  float financedMip = 0;
  float mortgageWithMip = 0;
  float downPaymentWithMip = 0;
  float pitiWithMip = 0;
  float pointsCost = 0;
  float interestPerDay = 0;
  float interestFor15Days = 0;
  float titleInsurance = 0;
  float prepaidTax = 0;
  float fuelOilCost = 0;
  float totalClosingCosts = 0;
};

}  // namespace pyrelkin
