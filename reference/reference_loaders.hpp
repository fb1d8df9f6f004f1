#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/screen/console.hpp"
#include "state/loan_programme.hpp"
#include "state/program_state.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The loaders of the office's four data files, read afresh at every use from the office
// folder (the working directory unless named). Each returns what its file holds: a file read to
// its end gives its last whole group. A missing file, a file with no value at all, or a value
// read past the end of a file stops the program (ProgramError). Showing what was read is the
// caller's choice (reference/limits_views.hpp).
// The files' names, as the office keeps them.
inline constexpr const char* kVaLimitsFile = "VALIMITS.SEQ";
inline constexpr const char* kFhaLimitsFile = "FHALIMIT.SEQ";
inline constexpr const char* kChfaTableFile = "CFHARRAY.SEQ";
inline constexpr const char* kClosingCostsFile = "CLOSINGS.SEQ";

// The name of the limits file a programme's row names; empty for none.
constexpr const char* limitsFileName(LimitSource file) {
  switch (file) {
    case LimitSource::vaFile:
      return kVaLimitsFile;
    case LimitSource::fhaFile:
      return kFhaLimitsFile;
    case LimitSource::chfaCountyTable:
      return kChfaTableFile;
    case LimitSource::none:
    case LimitSource::count:
      break;
  }
  return "";
}

VaLimits loadVaLimits(const std::string& folder = ".");
FhaLimits loadFhaLimits(const std::string& folder = ".");
// Exactly 48 values.
ChfaCountyTable loadChfaCountyTable(const std::string& folder = ".");
FixedClosingCosts loadFixedClosingCosts(const std::string& folder = ".");

// The limits file a programme's row names (LoanProgramme::limitSource) read afresh: what it
// holds (for the CHFA county table, the table with no county chosen yet), nothing for a
// programme without one. Both faces read a programme's limits through here.
FreshLimits readLimitsFile(LimitSource file, const std::string& folder = ".");
// The same, kept in its place in reference.
void readLimitsFile(LimitSource file, ReferenceData& reference, const std::string& folder = ".");

// The county screen: returns the county chosen, 1 to 8. A key outside them is answered with
// kCountyChoiceRefusal, as a buyer file's county that names none is.
inline constexpr std::string_view kCountyChoiceRefusal = "CHOOSE FROM 1 TO 8 ONLY";
int chooseChfaCounty(Console& console);

// The limits of a programme, read afresh before its run: the file its row names
// (readLimitsFile), then, for a programme whose entry asks the county, the county screen and
// its choice. Nothing is shown of the values.
FreshLimits readProgrammeLimits(Console& console, LoanType type);

// The same limits kept in the state as the last limits read (keepLimitsRead).
void loadProgrammeLimits(Console& console, ProgramState& state, LoanType type);

}  // namespace pyrelkin
