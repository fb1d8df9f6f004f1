#pragma once

#include "console/devices/report_channel.hpp"
#include "state/loan_records.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// The qualification report of the programme, written to the open report channel.

// The titled printed copy: the four office lines centred on 80 columns, a rule of 80
// underscores, the heading, two empty lines and the body.
void printTitledReport(ReportChannel& channel, ProgramState& state, LoanType type);

// The buyer summary and the monthly expenses; works out and stores
// state.qualification.result.totalMonthlyExpenses. On the screen (reportDestination "SCRN")
// it ends with the allowable-amount line and closes the channel; on the printer it ends with
// the scenario table, which closes the channel.
void printReportBody(ReportChannel& channel, ProgramState& state, LoanType type);

}  // namespace pyrelkin
