#pragma once

#include <string>

#include "state/loan_programme.hpp"

namespace pyrelkin {

// Item E, the answer to "DOES THE HOME USE OIL HEAT ?": with oil heat the fuel oil adjustment is
// a closing cost.
enum class HeatingSystem { noOilHeat, oilHeat };

// The thirteen items A to M of one closing-cost entry. C, D, H and M are the buyer's own
// figures: the run stores them in the buyer's profile (storeClosingItemsInBuyer).
struct ClosingCostInputs {
  LoanType mortgageType = LoanType::conv;                  // A
  float salesPrice = 0;                                    // B
  float annualTaxes = 0;                                   // C
  float annualInsurance = 0;                               // D
  HeatingSystem heatingSystem = HeatingSystem::noOilHeat;  // E
  std::string requesterName;                               // F
  std::string todaysDate;                                  // G
  float paymentYears = 0;                                  // H
  float interestRate = 0;                                  // I
  float buyerPoints = 0;                                   // J
  float sellerPoints = 0;                                  // K
  float downPaymentPercent = 0;                            // L
  float familiesInHome = 0;                                // M
};

// The results of one closing-cost computation.
struct ClosingCostEstimate {
  float monthlyTaxes = 0;
  float monthlyInsurance = 0;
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
