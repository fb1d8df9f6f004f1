#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "state/reference_records.hpp"

namespace pyrelkin::test_support {

// The sample office's CLOSINGS.SEQ: attorney 450, appraisal 275, credit report 45, fuel oil
// 150, lender's application 300, document preparation 125, recording 60. The six fees without
// the fuel oil add up to 1,255.
inline FixedClosingCosts sampleOfficeFees() {
  FixedClosingCosts fixed;
  fixed.attorneyFee = 450;
  fixed.appraisalFee = 275;
  fixed.creditReportFee = 45;
  fixed.fuelOilAdjustment = 150;
  fixed.lenderApplicationFee = 300;
  fixed.documentPreparationFee = 125;
  fixed.recordingFee = 60;
  return fixed;
}

// The values of limits files, as read, put in place of those read before.
inline void putLimits(ReferenceData& reference, std::string_view file, DataValues values) {
  reference.of(file) = std::move(values);
}

// The sample office's VA and FHA limits: VA 144,000 with no down payment and a ratio of 41;
// FHA 124,875 / 159,700 / 193,000 / 239,950 for 1 to 4 families, ratios 29 and 41.
inline ReferenceData sampleVaAndFhaLimits() {
  ReferenceData reference;
  putLimits(reference, "VALIMITS.SEQ", {144000, 41});
  putLimits(reference, "FHALIMIT.SEQ", {124875, 159700, 193000, 239950, 29, 41});
  return reference;
}

// A county table whose county holds the row given (price limit, income limits for 1, 2 and
// 3 or more members, low and high ratio) and every other county zeros.
inline DataValues countyTableWith(int county, std::array<float, 6> row) {
  DataValues table(6 * 8, 0.0f);
  for (std::size_t i = 0; i < row.size(); ++i) {
    table[static_cast<std::size_t>(county - 1) * row.size() + i] = row[i];
  }
  return table;
}

}  // namespace pyrelkin::test_support
