#pragma once

#include <optional>

#include "console/screen/console.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The limits views: each shows the values its loader has just read and returns when Enter is
// pressed (every other key beeps). Drawn in the colours in force.
// The views of the limits files read values by meaning from what was read of the file.
void showVaLimits(Console& console, const DataFile& file, const DataValues& values);
void showFhaLimits(Console& console, const DataFile& file, const DataValues& values);
// The chosen county's row of the table, under its name.
void showChfaIncomeLimits(Console& console, const DataFile& file, const DataValues& values,
                          std::optional<int> county);
void showFixedClosingCosts(Console& console, const FixedClosingCosts& costs);

}  // namespace pyrelkin
