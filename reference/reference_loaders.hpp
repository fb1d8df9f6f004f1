#pragma once

#include <optional>
#include <string>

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

VaLimits loadVaLimits(const std::string& folder = ".");
FhaLimits loadFhaLimits(const std::string& folder = ".");
// Exactly 48 values.
ChfaCountyTable loadChfaCountyTable(const std::string& folder = ".");
FixedClosingCosts loadFixedClosingCosts(const std::string& folder = ".");

// The county screen: returns the county chosen, 1 to 8.
int chooseChfaCounty(Console& console);

// The limits of a programme, read afresh before its run into state.reference: the file its row
// names; for CHFA the county table, then the county screen, whose choice goes to
// state.chfaCounty. Nothing is shown of the values.
void loadProgrammeLimits(Console& console, ProgramState& state, LoanType type);

}  // namespace pyrelkin
