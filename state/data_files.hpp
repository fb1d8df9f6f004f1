#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pyrelkin {

// The office's data files, described as data: reference/ reads any of them by its description
// with one routine (reference/reference_loaders.hpp: readDataFile), and every rule reads a
// value by what it means (valueOf), never by its place in the file.

// What one value of a data file means.
enum class DataValue {
  noDownPaymentMaximum,  // dollars: a larger mortgage needs a down payment
  oneRatio,              // percent, on the housing payment and the debts together
  lowestRatio,           // percent, on the housing payment alone
  highestRatio,          // percent, on the housing payment and the debts together
  // The largest mortgage for a home of 1, 2, 3 and 4 families, dollars.
  mortgageCap1,
  mortgageCap2,
  mortgageCap3,
  mortgageCap4,
  priceCap,  // the largest sales price, dollars
  // The largest annual salary of a family of 1, 2, and 3 or more members, dollars.
  incomeLimit1,
  incomeLimit2,
  incomeLimit3Plus,
  // The fixed closing costs, dollars.
  attorneyFee,
  appraisalFee,
  creditReportFee,
  fuelOilAdjustment,
  lenderApplicationFee,
  documentPreparationFee,
  recordingFee,
  // Not a value: the number of them.
  count,
};

// How a file's values end: groups read one after another to the end of the file, the last
// whole one kept (at least one), or exactly the rows of the file, whatever follows unread.
enum class FileEnd { lastWholeGroup, exactRows };

struct DataFile {
  // As the office keeps it.
  std::string_view name;
  // One group (one row of a file of rows), in file order.
  std::span<const DataValue> values;
  // The rows of a file read to exactRows (one per county for a county table); 1 otherwise.
  int rows;
  FileEnd end;
  // The file's block of stop places in the reference files' module, a place for each
  // DataFileStop. Never renumber a block: users quote these numbers.
  std::uint16_t stopPlaces;
};

// What stopped the program at each place of a data file's block: its offset in the block.
enum class DataFileStop : std::uint16_t {
  notFound = 0x0,    // "File not found"
  unreadable = 0x4,  // "Disk-media error"
  pastEnd = 0x8,     // "Input past end of file": a value read past the end
  overflow = 0xC,    // "Overflow": a value too large
};
inline constexpr DataFileStop kDataFileStops[] = {DataFileStop::notFound, DataFileStop::unreadable,
                                                  DataFileStop::pastEnd, DataFileStop::overflow};

// The place of a stop in a file's block.
constexpr std::uint16_t stopPlace(const DataFile& file, DataFileStop stop) {
  return static_cast<std::uint16_t>(file.stopPlaces + static_cast<std::uint16_t>(stop));
}

// A file's values as read, in file order: one group, or every row of a file of rows.
using DataValues = std::vector<float>;

namespace data_file_values {
inline constexpr DataValue kVaLimits[] = {DataValue::noDownPaymentMaximum, DataValue::oneRatio};
inline constexpr DataValue kFhaLimits[] = {DataValue::mortgageCap1, DataValue::mortgageCap2,
                                           DataValue::mortgageCap3, DataValue::mortgageCap4,
                                           DataValue::lowestRatio,  DataValue::highestRatio};
inline constexpr DataValue kCountyTable[] = {DataValue::priceCap,     DataValue::incomeLimit1,
                                             DataValue::incomeLimit2, DataValue::incomeLimit3Plus,
                                             DataValue::lowestRatio,  DataValue::highestRatio};
inline constexpr DataValue kClosingCosts[] = {
    DataValue::attorneyFee,          DataValue::appraisalFee,
    DataValue::creditReportFee,      DataValue::fuelOilAdjustment,
    DataValue::lenderApplicationFee, DataValue::documentPreparationFee,
    DataValue::recordingFee};
}  // namespace data_file_values

// Every data file the program reads, by name; a programme's row names its limits file
// (LoanProgramme::limitsFile), and the fixed closing costs are read for every closing-cost run.
inline constexpr std::string_view kClosingCostsFile = "CLOSINGS.SEQ";
inline constexpr DataFile kDataFiles[] = {
    {"VALIMITS.SEQ", data_file_values::kVaLimits, 1, FileEnd::lastWholeGroup, 0x0110},
    {"FHALIMIT.SEQ", data_file_values::kFhaLimits, 1, FileEnd::lastWholeGroup, 0x0210},
    // Eight counties of six values: exactly 48 values.
    {"CFHARRAY.SEQ", data_file_values::kCountyTable, 8, FileEnd::exactRows, 0x0310},
    {kClosingCostsFile, data_file_values::kClosingCosts, 1, FileEnd::lastWholeGroup, 0x0410},
};
inline constexpr std::size_t kDataFileCount = std::size(kDataFiles);
inline constexpr std::size_t kNoDataFile = kDataFileCount;

// The place in kDataFiles of the file of that name; kNoDataFile for none.
constexpr std::size_t dataFileIndex(std::string_view name) {
  for (std::size_t i = 0; i < kDataFileCount; ++i) {
    if (kDataFiles[i].name == name) return i;
  }
  return kNoDataFile;
}

inline const DataFile& dataFileNamed(std::string_view name) {
  return kDataFiles[dataFileIndex(name)];
}

// The values last read of every data file, in the order of kDataFiles; empty before a file is
// read.
using DataFileValues = std::array<DataValues, kDataFileCount>;

// The files are whole: named, distinct, with values, rows, and stop places of their own.
constexpr bool dataFilesAreWhole() {
  for (std::size_t i = 0; i < kDataFileCount; ++i) {
    const DataFile& file = kDataFiles[i];
    if (file.name.empty() || file.values.empty() || file.rows < 1) return false;
    if (file.end == FileEnd::lastWholeGroup && file.rows != 1) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kDataFiles[j].name == file.name || kDataFiles[j].stopPlaces == file.stopPlaces) {
        return false;
      }
    }
  }
  return true;
}
static_assert(dataFilesAreWhole(), "kDataFiles: each file named, with values and its own places");

// Where each value lies in each file's group, worked out when the program is built, so that a
// value is read by its meaning without a search (a run of a long buyer list reads its limits
// for every buyer); kNotHeld where the file holds no such value.
inline constexpr std::size_t kDataValueCount = static_cast<std::size_t>(DataValue::count);
inline constexpr std::size_t kNotHeld = ~std::size_t{0};
inline constexpr auto kValuePlaces = [] {
  std::array<std::array<std::size_t, kDataValueCount>, kDataFileCount> places{};
  for (std::size_t file = 0; file < kDataFileCount; ++file) {
    places[file].fill(kNotHeld);
    const std::span<const DataValue> values = kDataFiles[file].values;
    for (std::size_t i = 0; i < values.size(); ++i) {
      places[file][static_cast<std::size_t>(values[i])] = i;
    }
  }
  return places;
}();

// Whether the file's group holds the value.
constexpr bool holdsValue(std::size_t file, DataValue value) {
  return kValuePlaces[file][static_cast<std::size_t>(value)] != kNotHeld;
}
constexpr bool holdsValue(const DataFile& file, DataValue value) {
  return holdsValue(dataFileIndex(file.name), value);
}

// The value of row (1 to rows; any other the first row of nothing, 0) of the file kDataFiles[file]
// as read; 0 when the file holds no such value or nothing has been read.
inline float valueOf(std::size_t file, const DataValues& values, DataValue value, int row = 1) {
  const DataFile& described = kDataFiles[file];
  const std::size_t place = kValuePlaces[file][static_cast<std::size_t>(value)];
  if (row < 1 || row > described.rows || place == kNotHeld) return 0;
  const std::size_t at = static_cast<std::size_t>(row - 1) * described.values.size() + place;
  return at < values.size() ? values[at] : 0;
}
inline float valueOf(const DataFile& file, const DataValues& values, DataValue value, int row = 1) {
  return valueOf(dataFileIndex(file.name), values, value, row);
}

}  // namespace pyrelkin
