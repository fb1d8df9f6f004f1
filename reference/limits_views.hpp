#pragma once

#include "console/screen/console.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The limits views: each shows the values its loader has just read and returns when Enter is
// pressed (every other key beeps). Drawn in the colours in force.
void showVaLimits(Console& console, const VaLimits& limits);
void showFhaLimits(Console& console, const FhaLimits& limits);
// The row of reference.chfaCounty, under the name reference.chfaCountyName.
void showChfaIncomeLimits(Console& console, const ReferenceData& reference);
void showFixedClosingCosts(Console& console, const FixedClosingCosts& costs);

}  // namespace pyrelkin
