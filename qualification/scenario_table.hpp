#pragma once

#include "console/devices/report_channel.hpp"
#include "state/loan_records.hpp"

namespace pyrelkin {

// The financing scenario table that closes every printed qualification copy; it is never
// shown on the screen.

// The three heading lines above the row (titled copy only).
void printScenarioHeader(ReportChannel& channel);

// The scenario row and the ratio line of the run: the payment, rate, term, type, points, down
// payment and qualifying amount in their columns (1, 8, 16, 22, 33, 48 and 65). A field that
// has grown past the next column pushes the rest of the row onto a new line.
void printScenarioRows(ReportChannel& channel, const QualificationInput& input,
                       const QualificationResult& result);

}  // namespace pyrelkin
