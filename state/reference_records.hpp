#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "state/data_files.hpp"

namespace pyrelkin {

// The values last read of the office's data files (kDataFiles), file by file. A file's values
// are empty until it is read and stay until it is read again.
struct ReferenceData {
  DataFileValues files{};

  // The values of the file of that name, one of kDataFiles.
  DataValues& of(std::string_view name) { return files.at(dataFileIndex(name)); }
  const DataValues& of(std::string_view name) const { return files.at(dataFileIndex(name)); }
};

// CLOSINGS.SEQ by meaning (fixedClosingCostsOf, state/limit_selection.hpp).
struct FixedClosingCosts {
  float attorneyFee = 0;
  float appraisalFee = 0;
  float creditReportFee = 0;
  float fuelOilAdjustment = 0;
  float lenderApplicationFee = 0;
  float documentPreparationFee = 0;
  float recordingFee = 0;
};

inline constexpr int kChfaCountyCount = 8;

// What one programme reads afresh before its run: its limits file's values (none for a
// programme without one), and for a file of county rows the county chosen once it was read.
struct FreshLimits {
  std::size_t file = kNoDataFile;
  DataValues values;
  std::optional<int> county;
};

// The limits last read from the office's data files and the county chosen last, as one
// value: what the program holds between menu choices and a closing-cost entry carries along.
struct LimitsRead {
  ReferenceData reference;
  std::optional<int> chfaCounty;
};

// The limits just read put in place of those read before: the file's values, and the county
// if one was chosen. Nothing else changes.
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
