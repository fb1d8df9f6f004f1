/*
 * Picks a programme's limits, and the fixed closing costs, out of the values last read from the
 * data files. The programme gives the file, the county gives the row of a county table, and the
 * family counts choose among neighbouring values. Nothing is read from disk here, so values not
 * yet read come out as 0.
 */
#include "state/limit_selection.hpp"

#include <cstddef>

#include "state/rules/figures.hpp"

namespace pyrelkin {

namespace {

// The rows of the mortgage cap (homes of 1 to 4 families) and of the income limit (families
// of 1, 2, and 3 or more members).
constexpr int kMortgageCapRows = 4;
constexpr int kIncomeLimitRows = 3;

// Counts on the enumerators of a group standing next to each other in DataValue: mortgageCap1 with
// row 3 gives mortgageCap3.
DataValue nth(DataValue first, int row) {
  return static_cast<DataValue>(static_cast<int>(first) + row - 1);
}

}  // namespace

ProgrammeLimits limitsOf(const LoanProgramme& programme, const ReferenceData& reference,
                         float familiesInHome, float familyMembers, std::optional<int> county) {
  ProgrammeLimits limits;
  const std::size_t index = limitsFileOf(programme);
  if (index == kNoDataFile) return limits;
  const DataFile& file = kDataFiles[index];
  const DataValues& values = reference.files[index];
  // A file of county rows is read at the county's row.
  const int row = file.rows == 1 ? 1 : county.value_or(0);
  // With no county chosen, row 0 makes every value of a county table 0. County 3's highestRatio is
  // at (3 - 1) * 6 + 5 = 17.
  auto value = [&](DataValue meaning) { return valueOf(index, values, meaning, row); };

  // A single ratio goes in second place with the first left empty, so it isn't mistaken for a
  // pair.
  if (holdsValue(index, DataValue::lowestRatio)) {
    limits.ratios = {value(DataValue::lowestRatio), value(DataValue::highestRatio)};
  } else if (holdsValue(index, DataValue::oneRatio)) {
    limits.ratios = {std::nullopt, value(DataValue::oneRatio)};
  }
  switch (programme.limit) {
    case ProgrammeLimit::mortgageCap:
      limits.cap =
          value(nth(DataValue::mortgageCap1, wholeCountRow(familiesInHome, kMortgageCapRows)));
      break;
    case ProgrammeLimit::priceCap:
      limits.cap = value(DataValue::priceCap);
      break;
    case ProgrammeLimit::noDownPaymentMaximum:
    case ProgrammeLimit::none:
      break;
  }
  // Needs no test of the file, since valueOf gives 0 where it holds no such value.
  limits.noDownPaymentMaximum = value(DataValue::noDownPaymentMaximum);
  // Tested first, so that a file without income limits leaves the field as it was built instead of
  // setting it to 0.
  if (holdsValue(index, DataValue::incomeLimit1)) {
    limits.incomeLimit =
        value(nth(DataValue::incomeLimit1, wholeCountRow(familyMembers, kIncomeLimitRows)));
  }
  if (file.rows > 1) limits.countyName = chfaCountyName(county);
  return limits;
}

FixedClosingCosts fixedClosingCostsOf(const ReferenceData& reference) {
  const DataFile& file = dataFileNamed(kClosingCostsFile);
  const DataValues& values = reference.of(kClosingCostsFile);
  auto value = [&](DataValue meaning) { return valueOf(file, values, meaning); };
  return {.attorneyFee = value(DataValue::attorneyFee),
          .appraisalFee = value(DataValue::appraisalFee),
          .creditReportFee = value(DataValue::creditReportFee),
          .fuelOilAdjustment = value(DataValue::fuelOilAdjustment),
          .lenderApplicationFee = value(DataValue::lenderApplicationFee),
          .documentPreparationFee = value(DataValue::documentPreparationFee),
          .recordingFee = value(DataValue::recordingFee)};
}

}  // namespace pyrelkin
