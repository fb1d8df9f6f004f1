#pragma once

#include "closing/closing_cost_entry.hpp"
#include "console/devices/report_channel.hpp"
#include "console/screen/console.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// Options-menu choice F, after the fixed closing costs are loaded into the state: the
// closing-cost entry, its review and corrections, the computation, and the report. Item A
// reads the limits of the type entered through readLimits. The entry keeps each item as it is
// accepted (closingInEntry); once the figures are computed the run writes the state, once
// (storeClosingRunInState); a run that ended at the entry leaves the rest of it as it was.
void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state,
                     const ProgrammeLimitsReader& readLimits);

// The same run through the given entry (made over the same console, from the state's limits),
// whose items stay readable afterwards.
void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state,
                     ClosingCostEntry& entry);

}  // namespace pyrelkin
