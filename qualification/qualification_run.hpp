#pragma once

#include "console/devices/report_channel.hpp"
#include "console/screen/console.hpp"
#include "state/loan_records.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// One qualification run of the programme, from the options menu: the parameter entry, then,
// unless the entry refused the run, the computation and the report. Returns to the menu.
void runQualification(Console& console, ReportChannel& channel, ProgramState& state, LoanType type);

// The report of a computed run: the heading and the report on the screen, then at most one
// printed copy, with title (after the printer-ready prompt) or of the results only. The report
// channel is closed again whenever this returns.
void runQualificationReport(Console& console, ReportChannel& channel, ProgramState& state,
                            LoanType type);

}  // namespace pyrelkin
