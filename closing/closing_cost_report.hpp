#pragma once

#include "console/devices/report_channel.hpp"
#include "console/screen/console.hpp"
#include "state/closing_records.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// What the closing-cost report reads: the confirmed items, the computed figures and the fixed
// fees they were computed with.
struct ClosingCostReport {
  ClosingCostInputs inputs;
  ClosingCostEstimate estimate;
  FixedClosingCosts fixed;
};

// Writes the closing-cost report to the open report channel: the rule, the title, the price
// and loan lines, the payment lines of the loan type, the cost lines and the total. The same
// lines go to the screen and to the printer.
void printClosingCostReport(ReportChannel& channel, const ClosingCostReport& report);

// The printed copy, on the printer: the report, then the disclaimer, a row of "=" and the line
// naming who asked for it and when. Opens the channel and closes it again.
void printClosingCostCopy(ReportChannel& channel, const ClosingCostReport& report);

// The report on the screen, the hard-copy question, and on Y the printed copy, which ends with
// the disclaimer, a row of "=" and the line naming who asked for it and when. The channel is
// closed on every way out.
void showClosingCostReport(Console& console, ReportChannel& channel,
                           const ClosingCostReport& report);

}  // namespace pyrelkin
