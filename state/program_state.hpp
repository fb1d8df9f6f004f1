#pragma once

#include <array>
#include <string>

#include "state/closing_records.hpp"
#include "state/loan_records.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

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

inline constexpr int kOfficeLineCount = 4;
inline constexpr std::size_t kOfficeLineLength = 40;

// Everything the program keeps for the length of one run. Nothing is saved between runs.
struct ProgramState {
  // The character code (65 to 72) of the options-menu letter in force; 0 at start.
  float menuChoice = 0;
  std::array<std::string, kOfficeLineCount> officeLines;
  // "SCRN" or "PRINTER", set by whoever opens the report channel, just before opening it.
  std::string reportDestination;
  BuyerProfile buyer;
  // 1 once the rental-income notice has been shown for a home of more than one family.
  float rentalNoticeShown = 0;
  // The limits of the data files and the chosen CHFA county.
  ReferenceData reference;
  // The loan parameters, selected limits and last result of the qualification runs.
  QualificationData qualification;
  // The last closing-cost run.
  ClosingCostInputs closingInputs;
  ClosingCostEstimate closingEstimate;
};

}  // namespace pyrelkin
