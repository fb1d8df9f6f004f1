#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/screen/console.hpp"
#include "state/loan_programme.hpp"
#include "state/program_state.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The one reading routine of the office's data files: the file a description names
// (state/data_files.hpp), read afresh from the office folder (the working directory unless
// named), its values in file order. A file of groups read to its end gives its last whole
// group; a file of rows exactly its rows, whatever follows unread. A missing file, a file with
// no value at all, or a value read past the end of a file stops the program (ProgramError)
// at the file's own stop places. Showing what was read is the caller's choice
// (reference/limits_views.hpp).
DataValues readDataFile(const DataFile& file, const std::string& folder = ".");

// The same, kept in its place in reference.
void loadDataFile(std::string_view name, ReferenceData& reference, const std::string& folder = ".");

// The limits file a programme's row names (LoanProgramme::limitsFile) read afresh, with no
// county chosen yet; nothing for a programme without one. Both faces read a programme's limits
// through here.
FreshLimits readLimitsFile(const LoanProgramme& programme, const std::string& folder = ".");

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
