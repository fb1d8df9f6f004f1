#pragma once

#include <optional>

#include "console/screen/console.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The limits views: each shows the values its loader has just read and returns when Enter is
// pressed (every other key beeps). Drawn in the colours in force.
void showVaLimits(Console& console, const VaLimits& limits);
void showFhaLimits(Console& console, const FhaLimits& limits);
// The chosen county's row of the table, under its name.
void showChfaIncomeLimits(Console& console, const ChfaCountyTable& table,
                          std::optional<int> county);
void showFixedClosingCosts(Console& console, const FixedClosingCosts& costs);

}  // namespace pyrelkin
