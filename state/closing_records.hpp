#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "state/buyer_profile.hpp"
#include "state/entry_minimum.hpp"
#include "state/field_kind.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

// Item E, the answer to "DOES THE HOME USE OIL HEAT ?": with oil heat the fuel oil adjustment is
// a closing cost.
enum class HeatingSystem { noOilHeat, oilHeat };

// The thirteen items A to M of one closing-cost entry (kClosingItems).
struct ClosingCostInputs {
  LoanType mortgageType = LoanType::conv;
  float salesPrice = 0;
  float annualTaxes = 0;
  float annualInsurance = 0;
  HeatingSystem heatingSystem = HeatingSystem::noOilHeat;
  std::string requesterName;
  std::string todaysDate;
  float paymentYears = 0;
  float interestRate = 0;
  float buyerPoints = 0;
  float sellerPoints = 0;
  float downPaymentPercent = 0;
  float familiesInHome = 0;
};

// What the entry checks of an item's figure besides its minimum: the term of years and the
// rate against each other, the families against the programme (closing/closing_cost_checks.hpp).
enum class ClosingRule { none, minimum, mortgageYears, interestRate, families };

// One item of the closing-cost entry, the only list of them: the entry asks them in this
// order, the review shows them so, a buyer file (and the kept file) holds them under their
// names in its "closing" object in this order. The CHFA county is asked with item A (on the
// county screen that reads the limits) and has no letter of its own.
struct ClosingItem {
  char letter;  // '\0' for the county
  std::string_view name;
  FieldKind kind;
  // The figure or the text of ClosingCostInputs the item fills; the mortgage type, the heating
  // system and the county have their own places.
  float ClosingCostInputs::*number = nullptr;
  std::string ClosingCostInputs::*text = nullptr;
  // The line asked before the entry's prompt, when the prompt alone does not say what it asks.
  std::string_view question = "";
  std::string_view entryPrompt = "";
  std::string_view correctionPrompt = "";
  // The review screen's line: a picture of the figure, or the label the value follows.
  std::string_view review = "";
  bool reviewPicture = false;
  ClosingRule rule = ClosingRule::none;
  EntryMinimum minimum = {0, false, ""};
  // Corrected from the review, the item is followed by the test of a home of more than four
  // families.
  bool familiesTestedAfterCorrection = false;
  // The buyer's item the figure becomes once the run is computed (storeClosingItemsInBuyer),
  // so that a later qualification run works with it.
  float BuyerProfile::*crossesInto = nullptr;
};

// clang-format off
inline constexpr auto kClosingItems = std::to_array<ClosingItem>({
    {.letter = 'A', .name = "mortgageType", .kind = FieldKind::loanType,
     .entryPrompt = "     MORTGAGE TYPE (ENTER {spaced programmes})",
     .correctionPrompt = "   MORTGAGE TYPE ({programmes})  ",
     .review = "          A-MORTGAGE TYPE ({programmes})-----"},
    {.letter = '\0', .name = "county", .kind = FieldKind::county},
    {.letter = 'B', .name = "salesPrice", .kind = FieldKind::number,
     .number = &ClosingCostInputs::salesPrice,
     .entryPrompt = "     SALES PRICE OF HOME",
     .correctionPrompt = "   SALES PRICE OF HOME              ",
     .review = "          B-SALES PRICE OF HOME---------------$$###,###", .reviewPicture = true,
     .rule = ClosingRule::minimum, .minimum = {0, false, "   SALES PRICE OF HOME CANNOT BE 0"},
     .familiesTestedAfterCorrection = true},
    {.letter = 'C', .name = "annualTaxes", .kind = FieldKind::number,
     .number = &ClosingCostInputs::annualTaxes,
     .entryPrompt = "     ANNUAL REAL ESTATE TAXES",
     .correctionPrompt = "   ANNUAL REAL ESTATE TAXES         ",
     .review = "          C-ANNUAL REAL ESTATE TAXES----------$$###,###", .reviewPicture = true,
     .rule = ClosingRule::minimum,
     .minimum = {1, true, "    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00"},
     .familiesTestedAfterCorrection = true, .crossesInto = &BuyerProfile::annualTaxes},
    {.letter = 'D', .name = "annualInsurance", .kind = FieldKind::number,
     .number = &ClosingCostInputs::annualInsurance,
     .entryPrompt = "     ESTIMATED ANNUAL COST OF H.O INS.",
     .correctionPrompt = "   ESTIMATED ANNUAL COST OF H.O INS.",
     .review = "          D-ESTIMATED ANNUAL COST OF H.O INS.--$$##,###", .reviewPicture = true,
     .rule = ClosingRule::minimum,
     .minimum = {1, true, "    ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00"},
     .familiesTestedAfterCorrection = true, .crossesInto = &BuyerProfile::annualInsurance},
    // The question is asked at entry and correction alike.
    {.letter = 'E', .name = "heatingSystem", .kind = FieldKind::heating,
     .question = "  DOES THE HOME USE OIL HEAT ?", .entryPrompt = "    PRESS Y OR N  ",
     .review = "          E-HEATING SYSTEM----------------------"},
    {.letter = 'F', .name = "requesterName", .kind = FieldKind::text,
     .text = &ClosingCostInputs::requesterName,
     .entryPrompt = "     NAME OF BUYER OR AGENT",
     .correctionPrompt = "   BUYER/AGENT'S NAME               ",
     .review = "          F-BUYER/AGENT'S NAME------------------"},
    {.letter = 'G', .name = "todaysDate", .kind = FieldKind::text,
     .text = &ClosingCostInputs::todaysDate,
     .entryPrompt = "     TODAYS DATE (MO/DAY/YR)",
     .correctionPrompt = "   TODAY'S DATE                     ",
     .review = "          G-TODAY'S DATE------------------------"},
    {.letter = 'H', .name = "paymentYears", .kind = FieldKind::number,
     .number = &ClosingCostInputs::paymentYears,
     .entryPrompt = "     MORTGAGE YEARS ",
     .correctionPrompt = "   MORTGAGE YEARS                   ",
     .review = "          H-MORTGAGE YEARS----------------------",
     .rule = ClosingRule::mortgageYears,
     .familiesTestedAfterCorrection = true, .crossesInto = &BuyerProfile::paymentYears},
    {.letter = 'I', .name = "interestRate", .kind = FieldKind::number,
     .number = &ClosingCostInputs::interestRate,
     .entryPrompt = "     INTEREST",
     .correctionPrompt = "   INTEREST (IN %)                  ",
     .review = "          I-INTEREST (IN %)---------------------",
     .rule = ClosingRule::interestRate, .familiesTestedAfterCorrection = true},
    {.letter = 'J', .name = "buyerPoints", .kind = FieldKind::number,
     .number = &ClosingCostInputs::buyerPoints,
     .entryPrompt = "     POINTS TO BUYER ",
     .correctionPrompt = "   POINTS TO BUYER                  ",
     .review = "          J-POINTS TO BUYER---------------------"},
    {.letter = 'K', .name = "sellerPoints", .kind = FieldKind::number,
     .number = &ClosingCostInputs::sellerPoints,
     .entryPrompt = "     POINTS TO SELLER",
     .correctionPrompt = "   POINTS TO SELLER                 ",
     .review = "          K-POINTS TO SELLER--------------------"},
    {.letter = 'L', .name = "downPaymentPercent", .kind = FieldKind::number,
     .number = &ClosingCostInputs::downPaymentPercent,
     .entryPrompt = "     DOWN PAYMENT (IN %)",
     .correctionPrompt = "   DOWN PAYMENT (IN %)              ",
     .review = "          L-DOWN PAYMENT (IN %)-----------------"},
    {.letter = 'M', .name = "familiesInHome", .kind = FieldKind::number,
     .number = &ClosingCostInputs::familiesInHome,
     .entryPrompt = "     NUMBER OF FAMILIES IN HOME",
     .correctionPrompt = "    NUMBER OF FAMILIES IN HOME",
     .review = "          M-NUMBER OF FAMILIES IN HOME----------",
     .rule = ClosingRule::families, .minimum = {0, false, "    NUMBER OF FAMILIES CANNOT BE 0"},
     .familiesTestedAfterCorrection = true, .crossesInto = &BuyerProfile::familiesInHome},
});
// clang-format on

// The item of a letter (A to M).
constexpr const ClosingItem& closingItem(char letter) {
  std::size_t i = 0;
  while (i + 1 < kClosingItems.size() && kClosingItems[i].letter != letter) ++i;
  return kClosingItems[i];
}

// The position of the item of a kind that only one item has (the type, the county, the
// heating system) in kClosingItems.
constexpr std::size_t closingItemIndexOf(FieldKind kind) {
  std::size_t i = 0;
  while (i < kClosingItems.size() && kClosingItems[i].kind != kind) ++i;
  return i;
}

// Whether a closing-cost run crosses a figure into the buyer's item.
constexpr bool crossedByClosingRun(float BuyerProfile::*field) {
  for (const ClosingItem& item : kClosingItems) {
    if (item.crossesInto == field) return true;
  }
  return false;
}

// The items are lettered A, B, ... in order (the county without one), each named and with the
// place its kind needs; a figure crosses only into a buyer's item.
constexpr bool closingItemsAreWhole() {
  char next = 'A';
  for (const ClosingItem& item : kClosingItems) {
    if (item.name.empty()) return false;
    if (item.kind == FieldKind::county) {
      if (item.letter != '\0') return false;
      continue;
    }
    if (item.letter != next++) return false;
    if ((item.kind == FieldKind::number) != (item.number != nullptr)) return false;
    if ((item.kind == FieldKind::text) != (item.text != nullptr)) return false;
    if (item.crossesInto != nullptr && item.number == nullptr) return false;
  }
  for (FieldKind kind : {FieldKind::loanType, FieldKind::county, FieldKind::heating}) {
    if (closingItemIndexOf(kind) == kClosingItems.size()) return false;
  }
  return true;
}
static_assert(closingItemsAreWhole(), "kClosingItems: lettered A to M in order, each in its place");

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
