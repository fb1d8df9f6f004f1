#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

namespace pyrelkin {

// The limits read from the office's four data files. Every value starts at 0 and keeps the
// last value loaded until the next load overwrites it.

// VALIMITS.SEQ.
struct VaLimits {
  float maxNoDownPaymentMortgage = 0;  // dollars
  float qualificationRatio = 0;        // percent
};

// FHALIMIT.SEQ. A CHFA qualification run copies the chosen county's ratios into lowestRatio and
// highestRatio (copyCountyRatiosIntoFhaRatios).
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
using ChfaCountyTable = std::array<std::array<float, kChfaColumnCount + 1>, kChfaCountyCount + 1>;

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

// Everything the data files fill.
struct ReferenceData {
  VaLimits va;
  FhaLimits fha;
  ChfaCountyTable chfaCounties{};
  FixedClosingCosts fixedClosingCosts;
};

// CFHARRAY.SEQ together with the county chosen on the county screen after it was read (1 to 8).
struct ChfaCountyChoice {
  ChfaCountyTable table{};
  int county = 1;
};

// What one programme reads afresh before its run: nothing (CONV), VALIMITS.SEQ (VA),
// FHALIMIT.SEQ (FHA), or the county table and the county chosen (CHFA).
using FreshLimits = std::variant<std::monostate, VaLimits, FhaLimits, ChfaCountyChoice>;

// The limits last read from the office's data files and the CHFA county chosen last, as one
// value: what the program holds between menu choices and a closing-cost entry carries along.
struct LimitsRead {
  ReferenceData reference;
  std::optional<int> chfaCounty;
};

// The limits just read put in place of those read before: the file's record, and for CHFA the
// county too. Nothing else changes.
void keepLimitsRead(ReferenceData& reference, std::optional<int>& chfaCounty,
                    const FreshLimits& read);

// The names of the counties 1 to 8, as the county screen lists them; index 0 is never used.
inline constexpr std::array<std::string_view, kChfaCountyCount + 1> kChfaCountyNames = {
    "",          "Fairfield",  "Hartford", "Litchfield", "Middlesex",
    "New Haven", "New London", "Tolland",  "Windham"};

// The name of a chosen county; empty before any is chosen.
inline std::string_view chfaCountyName(std::optional<int> county) {
  return county ? kChfaCountyNames[static_cast<std::size_t>(*county)] : std::string_view{};
}

}  // namespace pyrelkin
