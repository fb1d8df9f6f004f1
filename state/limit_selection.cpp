/*
 * Picks the one figure in a limits table that applies to a buyer: the count of families or the
 * chosen county gives the row, and the figure wanted, with family size for income, gives the
 * column.
 */
#include "state/limit_selection.hpp"

#include <cstddef>

#include "state/rules/figures.hpp"

namespace pyrelkin {

namespace {

constexpr int kFhaFamilyRows = 4;
// incomeLimit1, incomeLimit2, incomeLimit3Plus.
constexpr int kChfaFamilySizes = 3;

float countyValue(const ChfaCountyTable& table, std::optional<int> county, int column) {
  // No county, or one outside 1 to 8, falls back to row 0, so the subscript stays inside the
  // table.
  const bool chosen = county && *county >= 1 && *county <= kChfaCountyCount;
  const auto row = chosen ? static_cast<std::size_t>(*county) : std::size_t{0};
  return table[row][static_cast<std::size_t>(column)];
}

}  // namespace

float fhaMaximumFor(const FhaLimits& fha, float familiesInHome) {
  return fha.maxMortgage[static_cast<std::size_t>(wholeCountRow(familiesInHome, kFhaFamilyRows))];
}

float chfaSalesPriceLimitFor(const ChfaCountyTable& table, std::optional<int> county) {
  return countyValue(table, county, chfa_column::kSalesPriceLimit);
}

float chfaIncomeLimitFor(const ChfaCountyTable& table, std::optional<int> county,
                         float familyMembers) {
  // A size of 2.5 counts as 2 and reads column 2 + 2 - 1 = 3; 5 is held to 3 and reads column 4.
  const int size = wholeCountRow(familyMembers, kChfaFamilySizes);
  return countyValue(table, county, chfa_column::kIncomeLimit1 + size - 1);
}

float chfaLowRatioFor(const ChfaCountyTable& table, std::optional<int> county) {
  return countyValue(table, county, chfa_column::kLowRatio);
}

float chfaHighRatioFor(const ChfaCountyTable& table, std::optional<int> county) {
  return countyValue(table, county, chfa_column::kHighRatio);
}

}  // namespace pyrelkin
