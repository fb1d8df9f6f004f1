#pragma once

#include "console/devices/report_channel.hpp"
#include "console/screen/console.hpp"
#include "state/loan_records.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// One qualification run of the programme, from the options menu once its limits are read: the
// parameter entry, then, unless the entry refused the run, the terms kept as the programme's
// last (keepState), the computation and the report. Returns to the menu.
void runQualification(Console& console, ReportChannel& channel, ProgramState& state, LoanType type);

// The report of a computed run: the heading and the report on the screen, then at most one
// printed copy, with title (after the printer-ready prompt) or of the results only. The report
// channel is closed again whenever this returns.
void runQualificationReport(Console& console, ReportChannel& channel,
                            const OfficeLines& officeLines, const QualificationInput& input,
                            const QualificationResult& result);

// The three ways a run's report is written, each opening the report channel and closing it
// again: on the screen the body and the qualifying line; the titled printed copy with the office
// lines, the body and the scenario table; the results-only copy with the scenario row alone.
void printScreenReport(ReportChannel& channel, const QualificationInput& input,
                       const QualificationResult& result);
void printTitledCopy(ReportChannel& channel, const OfficeLines& officeLines,
                     const QualificationInput& input, const QualificationResult& result);
void printResultsOnlyCopy(ReportChannel& channel, const QualificationInput& input,
                          const QualificationResult& result);

}  // namespace pyrelkin
