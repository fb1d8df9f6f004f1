// The text output: the printed copies, written through the same report code and the same
// printer path as the interactive program's, so that the bytes are the printer's own (CR LF
// line ends, the printer's column rules).
#include "batch/figure_names.hpp"
#include "batch/result_writers.hpp"
#include "console/devices/report_channel.hpp"
#include "console/devices/report_lines.hpp"
#include "console/entry/picture_format.hpp"
#include "console/outside_text.hpp"
#include "qualification/qualification_computation.hpp"
#include "qualification/qualification_run.hpp"
#include "state/rules/figures.hpp"

namespace pyrelkin {

namespace {

// A run that was refused: the refusal's words on a line of their own where its copy would be.
void writeRefusal(ReportChannel& channel, std::string_view refusal) {
  channel.open(ReportDestination::printer);
  channel.writeLine(refusal);
  channel.close();
}

namespace column {
constexpr int kAmount = 11;
constexpr int kPayment = 28;
constexpr int kRatio = 42;
constexpr int kDecidedBy = 51;
}  // namespace column

// The ratio whose payment is the one allowed, and its name.
struct DecidingRatio {
  float ratio;
  std::string_view name;
};

DecidingRatio decidingRatio(const QualificationOutcome& o) {
  const LoanProgramme& programme = programmeOf(o.type);
  const QualificationResult& r = o.result;
  const QualifyingRatios ratios = ratiosOf(programme, o.input.terms, o.input.limits);
  if (!ratios.lowest) return {ratios.highest, programme.oneRatioName};
  return r.lowRatioPayment <= r.highRatioPayment ? DecidingRatio{*ratios.lowest, "LOWEST RATIO"}
                                                 : DecidingRatio{ratios.highest, "HIGHEST RATIO"};
}

// What decided the amount: the ratio, or the programme's limit where it capped the amount (or,
// for the no-down-payment maximum, called for a down payment).
std::string_view decidedBy(const QualificationOutcome& o) {
  const LoanProgramme& programme = programmeOf(o.type);
  if (programme.limit != ProgrammeLimit::none && o.result.qualifying.aboveLimit) {
    return programme.aboveLimitDecidedBy;
  }
  return decidingRatio(o).name;
}

// The monthly principal and interest the qualifying amount means: the run's own where the
// amount is the allowable mortgage, else the payment on the capped amount at the run's factor.
float paymentOf(const QualificationOutcome& o) {
  const QualificationResult& r = o.result;
  if (r.qualifying.amount == r.allowableMortgage) return r.principalAndInterest;
  return roundToCents(static_cast<double>(r.qualifying.amount) * r.paymentFactor / 1000.0);
}

// The four programmes side by side, after a buyer's four copies.
void writeComparison(ReportChannel& channel, const QualificationOutcome* outcomes,
                     std::size_t count) {
  channel.open(ReportDestination::printer);
  channel.writeLine();
  channel.writeText("PROGRAMME");
  channel.tabTo(column::kAmount);
  channel.writeText("QUALIFIES FOR");
  channel.tabTo(column::kPayment);
  channel.writeText(kMonthlyPaymentHeading);
  channel.tabTo(column::kRatio);
  channel.writeText("RATIO");
  channel.tabTo(column::kDecidedBy);
  channel.writeLine("DECIDED BY");
  // 79 characters: a line that filled the 80th column would be followed by an empty one.
  channel.writeLine(
      "--------- ---------------- ------------- -------- -----------------------------");
  for (std::size_t i = 0; i < count; ++i) {
    const QualificationOutcome& o = outcomes[i];
    channel.writeText(programmeOf(o.type).name);
    channel.tabTo(column::kAmount);
    if (!o.refusal.empty()) {
      channel.writeLine(o.refusal);
      continue;
    }
    const bool price = qualifiesForPrice(programmeOf(o.type), o.result.qualifying);
    // A figure too wide for its column (the '%' form of $10,000,000 or more) pushes what
    // follows on, with one blank between, rather than running into it.
    int at = column::kAmount;
    auto written = [&](std::string_view text) { at += static_cast<int>(text.size()); };
    auto toColumn = [&](int column) {
      if (at < column) {
        channel.tabTo(column);
        at = column;
      } else {
        channel.writeText(" ");
        ++at;
      }
    };
    channel.writePicture("$$###,###", o.result.qualifying.amount);
    written(formatPicture("$$###,###", o.result.qualifying.amount));
    channel.writeText(price ? " PRICE" : " MORT");
    written(price ? " PRICE" : " MORT");
    toColumn(column::kPayment);
    channel.writePicture("$$##,###.##", paymentOf(o));
    written(formatPicture("$$##,###.##", paymentOf(o)));
    toColumn(column::kRatio);
    channel.writeNumber(decidingRatio(o).ratio);
    channel.writeText("%");
    written(formatPlainNumber(decidingRatio(o).ratio) + " %");
    toColumn(column::kDecidedBy);
    channel.writeLine(decidedBy(o));
  }
  channel.writeLine();
  channel.close();
}

// The printer of a list's copies. A file of one buyer gives the printed copy byte for byte; a
// file of several gives each buyer's copies on a page of their own, under a line naming the
// buyer, so that a printed list can be told apart. Whether a second buyer follows is known only
// when it comes, so the first buyer's copies are held until then, or until the run ends.
class ListPrinter final : public PrinterPort {
 public:
  explicit ListPrinter(OutputStream& out) : out_(out) {}
  // Gives out what is held when the run ends, whether at the end of the file or at a faulty
  // record (whose message follows the whole records written before it).
  ~ListPrinter() override { out_.write(held_); }

  void open() override {}
  void write(std::string_view bytes) override {
    if (holding_) {
      held_.append(bytes);
    } else {
      out_.write(bytes);
    }
  }
  void close() override {}
  void abandon() noexcept override {}

  // Before a buyer's copies, written through channel.
  void startBuyer(ReportChannel& channel, const BuyerRecord& buyer) {
    ++buyers_;
    if (buyers_ == 1) {
      first_ = titleOf(buyer, 1);
      holding_ = true;
      return;
    }
    if (buyers_ == 2) {
      holding_ = false;
      writeTitle(channel, first_);
      out_.write(held_);
      held_.clear();
    }
    // A form feed: the buyer's copies start on a new page.
    out_.put('\f');
    writeTitle(channel, titleOf(buyer, buyers_));
  }

 private:
  // "BUYER 2: smith-2026-01", or "BUYER 2" for a buyer without an id; in the letters of one
  // column, as the copies' texts are, within a printed line.
  static std::string titleOf(const BuyerRecord& buyer, std::size_t place) {
    std::string title = "BUYER " + std::to_string(place);
    if (!buyer.id.empty()) title += ": " + screenTextFrom(buyer.id, 60);
    return title;
  }
  static void writeTitle(ReportChannel& channel, std::string_view title) {
    channel.open(ReportDestination::printer);
    channel.writeLine(title);
    channel.close();
  }

  OutputStream& out_;
  std::size_t buyers_ = 0;
  bool holding_ = false;
  std::string first_;  // the first buyer's title
  std::string held_;   // the first buyer's copies
};

class TextQualification final : public QualificationWriter {
 public:
  TextQualification(OutputStream& out, bool compareProgrammes)
      : out_(out), printer_(out), channel_(printer_), compare_(compareProgrammes) {}

  void write(const BuyerRecord& buyer, const QualificationOutcome* outcomes,
             std::size_t count) override {
    printer_.startBuyer(channel_, buyer);
    for (std::size_t i = 0; i < count; ++i) {
      const QualificationOutcome& o = outcomes[i];
      if (o.refusal.empty()) {
        printResultsOnlyCopy(channel_, o.input, o.result);
      } else {
        writeRefusal(channel_, o.refusal);
      }
    }
    if (compare_) writeComparison(channel_, outcomes, count);
    out_.recordDone();
  }

 private:
  OutputStream& out_;
  ListPrinter printer_;
  ReportChannel channel_;
  bool compare_;
};

class TextClosing final : public ClosingWriter {
 public:
  explicit TextClosing(OutputStream& out) : out_(out), printer_(out), channel_(printer_) {}

  void write(const BuyerRecord& buyer, const ClosingOutcome& outcome) override {
    printer_.startBuyer(channel_, buyer);
    if (outcome.refusal.empty()) {
      printClosingCostCopy(channel_, outcome.report);
    } else {
      writeRefusal(channel_, outcome.refusal);
    }
    out_.recordDone();
  }

 private:
  OutputStream& out_;
  ListPrinter printer_;
  ReportChannel channel_;
};

}  // namespace

std::unique_ptr<QualificationWriter> textQualificationWriter(OutputStream& out,
                                                             bool compareProgrammes) {
  return std::make_unique<TextQualification>(out, compareProgrammes);
}

std::unique_ptr<ClosingWriter> textClosingWriter(OutputStream& out) {
  return std::make_unique<TextClosing>(out);
}

}  // namespace pyrelkin
