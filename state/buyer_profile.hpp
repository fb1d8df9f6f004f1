#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "state/entry_minimum.hpp"

namespace pyrelkin {

// The buyer's statistics, lettered on the entry and review screens (kBuyerItems), and the
// three monthly figures derived from them when the review is left.
struct BuyerProfile {
  float annualSalary = 0;
  float familyMembers = 0;
  float childCareMonthly = 0;
  float annualTaxes = 0;
  float annualInsurance = 0;
  float paymentYears = 0;
  float familiesInHome = 0;
  float monthlyInsurance = 0;
  float monthlyTaxes = 0;
  float monthlyIncome = 0;
};

// One of the buyer's items, the only list of them: the entry screen asks them in this order,
// the review shows them so and corrects them by their letters, a buyer file (and the kept
// file) holds them under their names, in this order, at the top.
struct BuyerItem {
  char letter;
  float BuyerProfile::*field;
  // In buyer files, in the kept file and in their messages.
  std::string_view name;
  std::string_view prompt;
  // The review screen's line.
  std::string_view picture;
  // What the entry takes: none is an item any number passes.
  std::optional<EntryMinimum> minimum = std::nullopt;
  // A buyer file may leave the item out (as the files written before it was added do): it is
  // then 0. Every other item must be there.
  bool optionalInFiles = false;
  // The refusal's empty row comes before its message, or (when false) after it.
  bool emptyRowBeforeRefusal = true;
  // At a correction from the review, the refusal's words when they differ from the entry's;
  // they then stand between two empty rows.
  std::string_view correctionRefusal = "";
  // A monthly amount the home costs the buyer besides its taxes and insurance (an association
  // fee, say): its line among the monthly expenses of the qualification report, shown when it
  // is not 0. Such an item is taken from the payment allowed before principal and interest, and
  // counted in the total monthly expenses (otherHousingExpenses). Empty for every other item.
  std::string_view housingExpensePicture = "";
};

// clang-format off
inline constexpr auto kBuyerItems = std::to_array<BuyerItem>({
    {.letter = 'A', .field = &BuyerProfile::annualSalary, .name = "annualSalary",
     .prompt = "    ANNUAL SALARY",
     .picture = "   A--ANNUAL SALARY-------------------------------$$###,###",
     .minimum = EntryMinimum{0, false, "   ANNUAL SALARY CANNOT BE 0"}},
    {.letter = 'B', .field = &BuyerProfile::familyMembers, .name = "familyMembers",
     .prompt = "    NUMBER OF FAMILY MEMBERS",
     .picture = "   B--NUMBER OF FAMILY MEMBERS--------------------------###",
     .minimum = EntryMinimum{0, false, "   NUMBER OF FAMILY MEMBERS CANNOT BE 0"}},
    {.letter = 'C', .field = &BuyerProfile::childCareMonthly, .name = "childCareMonthly",
     .prompt = "    MONTHLY CHILD CARE EXPENSES",
     .picture = "   C--MONTHLY CHILD CARE EXPENSES-----------------$$###,###"},
    {.letter = 'D', .field = &BuyerProfile::annualTaxes, .name = "annualTaxes",
     .prompt = "    ANNUAL REAL ESTATE TAXES",
     .picture = "   D--ANNUAL REAL ESTATE TAXES--------------------$$###,###",
     .minimum = EntryMinimum{1, true, "    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00"}},
    {.letter = 'E', .field = &BuyerProfile::annualInsurance, .name = "annualInsurance",
     .prompt = "    ESTIMATED ANNUAL COST OF H.O INS.",
     .picture = "   E--ESTIMATED ANNUAL COST OF H.O INS.------------$$##,###",
     .minimum = EntryMinimum{1, true, "    ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00"}},
    // "MORGAGE" is how the program has always spelt this message; offices know it so.
    {.letter = 'F', .field = &BuyerProfile::paymentYears, .name = "paymentYears",
     .prompt = "    MORTGAGE PAYMENT YEARS",
     .picture = "   F--MORTGAGE PAYMENT YEARS----------------------------###",
     .minimum = EntryMinimum{1, true, "    MORGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00"}},
    {.letter = 'G', .field = &BuyerProfile::familiesInHome, .name = "familiesInHome",
     .prompt = "    NUMBER OF FAMILIES IN HOME",
     .picture = "   G--NUMBER OF FAMILIES IN HOME------------------------###",
     .minimum = EntryMinimum{0, false, "    NUMBER OF FAMILIES CANNOT BE 0"},
     .emptyRowBeforeRefusal = false,
     .correctionRefusal = "NUMBER OF FAMILIES IN HOME CANNOT BE 0"},
});
// clang-format on

inline constexpr std::size_t kBuyerItemCount = kBuyerItems.size();

// The items are lettered from A on, one letter each, and every one is named.
constexpr bool buyerItemsAreWhole() {
  for (std::size_t i = 0; i < kBuyerItems.size(); ++i) {
    const BuyerItem& item = kBuyerItems[i];
    if (item.letter != static_cast<char>('A' + i) || item.field == nullptr || item.name.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(buyerItemsAreWhole(), "kBuyerItems: lettered A, B, ... in order, each named");

// The buyer's monthly housing expenses besides taxes and insurance: the items with a housing
// expense line, summed in the table's order; 0 when there are none.
constexpr double otherHousingExpenses(const BuyerProfile& buyer) {
  double sum = 0;
  for (const BuyerItem& item : kBuyerItems) {
    if (!item.housingExpensePicture.empty()) sum += static_cast<double>(buyer.*item.field);
  }
  return sum;
}

// The entry's refusal of the item's value, or nothing when it is taken.
constexpr std::optional<std::string_view> refusalOfBuyerItem(const BuyerItem& item, float value) {
  if (!item.minimum) return std::nullopt;
  return refusalOfMinimum(*item.minimum, value);
}

}  // namespace pyrelkin
