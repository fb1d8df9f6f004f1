#pragma once

#include "closing/closing_cost_entry.hpp"
#include "console/devices/report_channel.hpp"
#include "console/screen/console.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// Options-menu choice F, after the fixed closing costs are loaded: the closing-cost entry, its
// review and corrections, the computation, the items C, D, H and M stored in the buyer's
// profile (storeClosingItemsInBuyer) and the report. Item A reads the limits of the type
// entered through loadLimits.
void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state,
                     const ProgrammeLimitsLoader& loadLimits);

// The same run through the given entry (made over the same console and state), whose items
// stay readable afterwards.
void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state,
                     ClosingCostEntry& entry);

}  // namespace pyrelkin
