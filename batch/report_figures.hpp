#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/buyer_runs.hpp"

namespace pyrelkin {

// A figure as a report shows it: the picture item the report writes it with, and the figure.
struct ShownFigure {
  std::string_view picture;
  float value;
};

// Every picture item of the reports of a computed run, in the order they are shown: the
// qualification screen's report, then its printed copy's scenario row; the closing-cost report.
// Read from the report code itself, drawing into a sink that keeps them.
std::vector<ShownFigure> shownQualificationFigures(const QualificationOutcome& outcome);
std::vector<ShownFigure> shownClosingFigures(const ClosingCostReport& report);

// The words a report shows before a figure's field, without the blanks, fill dashes, colons
// and equals signs that join them to it ("REAL ESTATE TAXES" of "       REAL ESTATE TAXES---").
std::string_view figureLabel(std::string_view picture);

// The figure as its picture shows it, without the blanks around it, overflow forms included
// ("95,102.51", "%$16,974,544").
std::string figureText(std::string_view picture, float value);

}  // namespace pyrelkin
