#pragma once

#include "console/devices/report_channel.hpp"
#include "console/screen/console.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// Writes the closing-cost report to the open report channel: the rule, the title, the price
// and loan lines, the payment lines of the loan type, the cost lines and the total. Reads the
// closing-cost data and estimate, the fixed fees and the buyer's annual insurance; the same
// lines go to the screen and to the printer.
void printClosingCostReport(ReportChannel& channel, const ProgramState& state);

// The report on the screen, the hard-copy question, and on Y the printed copy, which ends with
// the disclaimer, a row of "=" and the line naming who asked for it and when. The channel is
// closed on every way out.
void showClosingCostReport(Console& console, ReportChannel& channel, ProgramState& state);

}  // namespace pyrelkin
