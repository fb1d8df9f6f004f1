#pragma once

#include "closing/closing_cost_entry.hpp"
#include "console/devices/report_channel.hpp"
#include "console/screen/console.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// Options-menu choice F, after the fixed closing costs are loaded: the closing-cost entry, its
// review and corrections, the computation and the report. Item A loads the VA and FHA limits
// and the CHFA county table from the office's data files.
void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state);

// The same run with the given reference loads.
void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state,
                     const ReferenceLoads& loads);

}  // namespace pyrelkin
