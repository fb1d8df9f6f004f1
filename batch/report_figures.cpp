/*
 * Collects the figures of a report by running the report's own printing code on a channel whose
 * sink records picture items and drops text, lines and spacing. The list therefore follows the
 * order of the printing calls, repeats included. Two helpers then split a recorded picture into
 * its label and its formatted value.
 */
#include "batch/report_figures.hpp"

#include <memory>

#include "batch/buyer_fields.hpp"
#include "closing/closing_cost_report.hpp"
#include "console/entry/picture_format.hpp"
#include "qualification/qualification_report.hpp"
#include "qualification/scenario_table.hpp"

namespace pyrelkin {

namespace {

// Keeps the picture items written to it; the rest of the report is not needed.
class FigureSink final : public ReportSink {
 public:
  explicit FigureSink(std::vector<ShownFigure>& figures) : figures_(figures) {}
  void text(std::string_view) override {}
  void line(std::string_view) override {}
  void picture(std::string_view picture, float value) override {
    // Only a view of the picture is kept, so its characters must outlive the returned list.
    figures_.push_back({picture, value});
  }
  void tabTo(int) override {}
  void spaces(int) override {}
  void close() override {}
  void abandon() noexcept override {}

 private:
  std::vector<ShownFigure>& figures_;
};

// No copy goes anywhere: the reports are drawn on the sink above alone.
class NoPrinter final : public PrinterPort {
 public:
  void open() override {}
  void write(std::string_view) override {}
  void close() override {}
  void abandon() noexcept override {}
};

// The figures of what draw writes on a channel opened on the keeping sink.
template <typename Draw>
std::vector<ShownFigure> figuresDrawn(Draw&& draw) {
  // Declared before the channel, because the channel's sink writes into it by reference until the
  // channel is destroyed.
  std::vector<ShownFigure> figures;
  NoPrinter printer;
  ReportChannel channel(std::make_unique<FigureSink>(figures), printer);
  channel.open(ReportDestination::screen);
  draw(channel);
  channel.close();
  return figures;
}

}  // namespace

std::vector<ShownFigure> shownQualificationFigures(const QualificationOutcome& outcome) {
  // The three calls share one channel, so their order here is the order of the figures in the
  // result.
  return figuresDrawn([&](ReportChannel& channel) {
    printReportBody(channel, outcome.input, outcome.result);
    printQualifyingLine(channel, outcome.input, outcome.result);
    printScenarioRows(channel, outcome.input, outcome.result);
  });
}

std::vector<ShownFigure> shownClosingFigures(const ClosingCostReport& report) {
  return figuresDrawn([&](ReportChannel& channel) { printClosingCostReport(channel, report); });
}

std::string_view figureLabel(std::string_view picture) {
  constexpr std::string_view kJoiners = " -:=";
  const std::string_view before = pictureParts(picture).before;
  const std::size_t first = before.find_first_not_of(kJoiners);
  // With nothing but joiners there is no label, and returning here keeps npos out of the
  // subtraction below.
  if (first == std::string_view::npos) return {};
  // For seven blanks, "REAL ESTATE TAXES" and three dashes, first is 7 and the last kept place 23,
  // giving 17 characters; blanks between the words stay.
  return before.substr(first, before.find_last_not_of(kJoiners) - first + 1);
}

std::string figureText(std::string_view picture, float value) {
  const std::string text = formatPicture(pictureParts(picture).field, value);
  // Copied into a string of its own, as text ends with this call.
  return std::string(withoutMargins(text));
}

}  // namespace pyrelkin
