#pragma once

#include <array>
#include <string>

namespace pyrelkin {

// The limits read from the office's four data files. Every value starts at 0 and keeps the
// last value loaded until the next load overwrites it.

// VALIMITS.SEQ.
struct VaLimits {
  float maxNoDownPaymentMortgage = 0;  // dollars
  float qualificationRatio = 0;        // percent
};

// FHALIMIT.SEQ. lowestRatio and highestRatio are also the slot through which a CHFA run
// passes the chosen county's ratios (the CHFA entry copies them in).
struct FhaLimits {
  std::array<float, 5> maxMortgage{};  // indexed 1 to 4 by the families in the home; 0 unused
  float lowestRatio = 0;               // percent
  float highestRatio = 0;              // percent
};

inline constexpr int kChfaCountyCount = 8;
inline constexpr int kChfaColumnCount = 6;

// The columns of a county's row in CFHARRAY.SEQ.
namespace chfa_column {
inline constexpr int kSalesPriceLimit = 1;
inline constexpr int kIncomeLimit1 = 2;
inline constexpr int kIncomeLimit2 = 3;
inline constexpr int kIncomeLimit3Plus = 4;
inline constexpr int kLowRatio = 5;
inline constexpr int kHighRatio = 6;
}  // namespace chfa_column

// CFHARRAY.SEQ: indexed by county 1 to 8 and column 1 to 6; index 0 of both is never used.
using ChfaCountyTable =
    std::array<std::array<float, kChfaColumnCount + 1>, kChfaCountyCount + 1>;

// CLOSINGS.SEQ, in file order.
struct FixedClosingCosts {
  float attorneyFee = 0;
  float appraisalFee = 0;
  float creditReportFee = 0;
  float fuelOilAdjustment = 0;
  float lenderApplicationFee = 0;
  float documentPreparationFee = 0;
  float recordingFee = 0;
};

// Everything the data files fill, with the county chosen for CHFA.
struct ReferenceData {
  VaLimits va;
  FhaLimits fha;
  ChfaCountyTable chfaCounties{};
  FixedClosingCosts fixedClosingCosts;
  float chfaCounty = 0;        // 1 to 8 once chosen
  std::string chfaCountyName;  // exactly as the county list names it
};

}  // namespace pyrelkin
