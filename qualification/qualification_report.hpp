#pragma once

#include "console/devices/report_channel.hpp"
#include "state/loan_records.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// The qualification report of one run, written to the open report channel from the run's
// input and its result. Nothing here opens or closes the channel.

// The buyer summary and the monthly expenses, the same on the screen and on paper.
void printReportBody(ReportChannel& channel, const QualificationInput& input,
                     const QualificationResult& result);

// The screen's last line: what the buyer qualifies for (never printed).
void printQualifyingLine(ReportChannel& channel, const QualificationInput& input,
                         const QualificationResult& result);

// The title of the titled printed copy: the four office lines centred on 80 columns, a rule of
// 80 underscores, the heading and two empty lines.
void printReportTitle(ReportChannel& channel, const OfficeLines& officeLines);

}  // namespace pyrelkin
