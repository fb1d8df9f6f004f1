// The JSON and CSV outputs: every named figure of the result records under its record name, as
// the program holds it (single precision), in the shortest digits that read back to the same
// single.
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "batch/figure_names.hpp"
#include "batch/figure_text.hpp"
#include "batch/report_figures.hpp"
#include "batch/result_writers.hpp"
#include "closing/closing_cost_report.hpp"
#include "qualification/qualification_report.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

namespace {

// Writes the figure straight into the stream's own room, which is asked for at its longest, with
// one byte more for `before`. Only the bytes used are then counted, from room and not from start,
// so that the prefix is included: a comma and a figure of four characters advance the stream by 5.
void putFigure(OutputStream& out, float value, char before = '\0') {
  char* start = out.room(kLongestFigure + 1);
  char* const room = start;
  if (before != '\0') *start++ = before;
  out.advance(static_cast<std::size_t>(writeFigure(start, value) - room));
}

// JSON has no infinity and no NaN: such a figure (one beyond single precision) is null, and
// so is a figure not computed (a refused run) or not meant for the programme.
void putJsonFigure(OutputStream& out, std::optional<float> value) {
  if (value && std::isfinite(*value)) {
    putFigure(out, *value);
  } else {
    out.write("null");
  }
}

// The same in CSV: an empty cell.
void putCsvFigure(OutputStream& out, char delimiter, std::optional<float> value) {
  // The delimiter goes out even when no figure follows, so a row keeps its columns under the
  // header's names.
  out.put(delimiter);
  if (value && std::isfinite(*value)) putFigure(out, *value);
}

// A figure of a record as the outputs write it: none where the run was refused or the figure
// does not apply to the programme.
template <typename Figure, typename Record>
std::optional<float> figureOf(const Figure& figure, const Record* record, LoanType type) {
  // A null record must be caught here, before the member pointer is followed into it.
  if (record == nullptr || !figure.applies(programmeOf(type))) return std::nullopt;
  return record->*figure.field;
}

// dump writes the surrounding quotes and the escapes itself, so callers add no quotes of their
// own.
void putJsonString(OutputStream& out, std::string_view text) {
  // Bytes that are not UTF-8 (a list saved in another code page) are replaced, not passed on.
  out.write(nlohmann::json(std::string(text))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Leaves the object open after the refusal, with no comma behind it. Whatever the caller adds next
// has to begin with a comma, and the caller closes the brace and ends the line.
void putJsonStart(OutputStream& out, const BuyerRecord& buyer, LoanType type,
                  std::string_view refusal) {
  out.write("{\"id\":");
  if (buyer.id.empty()) {
    out.write("null");
  } else {
    putJsonString(out, buyer.id);
  }
  out.write(",\"programme\":\"");
  // The programme's name goes out as it is, without the escaping that the id and the refusal get,
  // so it must hold no quote or backslash.
  out.write(programmeName(type));
  out.write("\",\"refusal\":");
  if (refusal.empty()) {
    out.write("null");
  } else {
    putJsonString(out, refusal);
  }
}

// Every figure, with null for those not written (record is null for a refused run).
template <typename Figures, typename Record>
void putJsonFigures(OutputStream& out, const Figures& figures, const Record* record,
                    LoanType type) {
  for (const auto& figure : figures) {
    out.put(',');
    out.put('"');
    out.write(figure.name);
    out.write("\":");
    putJsonFigure(out, figureOf(figure, record, type));
  }
}

// Each figure brings the delimiter before it, so the row must already have its first cell, and the
// caller writes the delimiter of the cell that follows.
template <typename Figures, typename Record>
void putCsvFigures(OutputStream& out, char delimiter, const Figures& figures, const Record* record,
                   LoanType type) {
  for (const auto& figure : figures) putCsvFigure(out, delimiter, figureOf(figure, record, type));
}

// A CSV cell of text: quoted when it holds the delimiter or a quote (doubled inside).
void putCsvText(OutputStream& out, char delimiter, std::string_view text) {
  // Whether a text needs quotes depends on the delimiter in force: Smith, J is quoted in a list
  // separated by commas and goes out bare in one separated by semicolons. A quote alone is enough
  // too: a"b becomes "a""b".
  bool plain = true;
  for (const char c : text) plain = plain && c != delimiter && c != '"';
  if (plain) {
    out.write(text);
    return;
  }
  out.put('"');
  for (const char c : text) {
    if (c == '"') out.put('"');
    out.put(c);
  }
  out.put('"');
}

// One JSON object a line for each programme of the buyer. recordDone comes after the whole group
// of lines, so the stream counts a buyer with three programmes as one record.
class JsonQualification final : public QualificationWriter {
 public:
  explicit JsonQualification(OutputStream& out) : out_(out) {}
  void write(const BuyerRecord& buyer, const QualificationOutcome* outcomes,
             std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      const QualificationOutcome& o = outcomes[i];
      putJsonStart(out_, buyer, o.type, o.refusal);
      // A refused run keeps every field, with null for what was not computed.
      const bool computed = o.refusal.empty();
      // The null pointer matters: the outcome is reused, and in a refused run its result may still
      // hold the figures of an earlier buyer.
      putJsonFigures(out_, kQualificationFigures, computed ? &o.result : nullptr, o.type);
      out_.write(",\"");
      out_.write(kQualifyingAmountName);
      out_.write("\":");
      // The amount and the flag lie in the nested qualifying record, out of reach of the table's
      // member pointers, so they are written by hand after the table's figures.
      putJsonFigure(out_, computed ? std::optional(o.result.qualifying.amount) : std::nullopt);
      out_.write(",\"");
      out_.write(kAboveLimitName);
      // Three states: null for a refused run, which is not the same as false, a computed amount
      // that is not above the limit.
      out_.write(!computed ? "\":null" : o.result.qualifying.aboveLimit ? "\":true" : "\":false");
      out_.write("}\n");
    }
    out_.recordDone();
  }

 private:
  OutputStream& out_;
};

// The header is written as soon as the writer is made, and write() must give its cells in the same
// order. There are 13 columns: id and programme, the 8 figures of the table, the qualifying
// amount, the flag and the refusal. A refused run leaves the ten between programme and refusal
// empty.
class CsvQualification final : public QualificationWriter {
 public:
  CsvQualification(OutputStream& out, char delimiter) : out_(out), delimiter_(delimiter) {
    out_.write("id");
    out_.put(delimiter_);
    out_.write("programme");
    for (const auto& figure : kQualificationFigures) {
      out_.put(delimiter_);
      out_.write(figure.name);
    }
    out_.put(delimiter_);
    out_.write(kQualifyingAmountName);
    out_.put(delimiter_);
    out_.write(kAboveLimitName);
    out_.put(delimiter_);
    out_.write("refusal\n");
    out_.recordDone();
  }
  void write(const BuyerRecord& buyer, const QualificationOutcome* outcomes,
             std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      const QualificationOutcome& o = outcomes[i];
      putCsvText(out_, delimiter_, buyer.id);
      out_.put(delimiter_);
      out_.write(programmeName(o.type));
      const bool computed = o.refusal.empty();
      putCsvFigures(out_, delimiter_, kQualificationFigures, computed ? &o.result : nullptr,
                    o.type);
      // putCsvFigure puts its own delimiter first; the flag and the refusal after it need theirs
      // written by hand.
      putCsvFigure(out_, delimiter_,
                   computed ? std::optional(o.result.qualifying.amount) : std::nullopt);
      out_.put(delimiter_);
      if (computed) out_.write(o.result.qualifying.aboveLimit ? "true" : "false");
      out_.put(delimiter_);
      putCsvText(out_, delimiter_, o.refusal);
      out_.put('\n');
    }
    out_.recordDone();
  }

 private:
  OutputStream& out_;
  char delimiter_;
};

// One JSON object a line for each buyer: a closing-cost run has a single programme, the mortgage
// type among the buyer's closing items.
class JsonClosing final : public ClosingWriter {
 public:
  explicit JsonClosing(OutputStream& out) : out_(out) {}
  void write(const BuyerRecord& buyer, const ClosingOutcome& outcome) override {
    const LoanType type = buyer.closing.inputs.mortgageType;
    putJsonStart(out_, buyer, type, outcome.refusal);
    // As in the qualification, a refused run passes no estimate, since the reused report may still
    // hold an earlier buyer's.
    putJsonFigures(out_, kClosingFigures,
                   outcome.refusal.empty() ? &outcome.report.estimate : nullptr, type);
    out_.write("}\n");
    out_.recordDone();
  }

 private:
  OutputStream& out_;
};

// The header goes out on construction and fixes the order of the cells in write(): id, programme,
// the 31 closing figures and the refusal, 34 columns in all.
class CsvClosing final : public ClosingWriter {
 public:
  CsvClosing(OutputStream& out, char delimiter) : out_(out), delimiter_(delimiter) {
    out_.write("id");
    out_.put(delimiter_);
    out_.write("programme");
    for (const auto& figure : kClosingFigures) {
      out_.put(delimiter_);
      out_.write(figure.name);
    }
    out_.put(delimiter_);
    out_.write("refusal\n");
    out_.recordDone();
  }
  void write(const BuyerRecord& buyer, const ClosingOutcome& outcome) override {
    putCsvText(out_, delimiter_, buyer.id);
    out_.put(delimiter_);
    const LoanType type = buyer.closing.inputs.mortgageType;
    out_.write(programmeName(type));
    putCsvFigures(out_, delimiter_, kClosingFigures,
                  outcome.refusal.empty() ? &outcome.report.estimate : nullptr, type);
    out_.put(delimiter_);
    putCsvText(out_, delimiter_, outcome.refusal);
    out_.put('\n');
    out_.recordDone();
  }

 private:
  OutputStream& out_;
  char delimiter_;
};

// The figures of a record's report: each figure of the JSON record that the report shows, once,
// where it first shows, with the words before it and its text there.
class ReportFigures {
 public:
  explicit ReportFigures(OutputStream& out) : out_(out) {}

  // Comes after putJsonStart, whose open object the leading comma continues. The names are
  // forgotten here, so that each record can show the same figures again.
  void start() {
    out_.write(",\"figures\":[");
    named_.clear();
  }
  // value is the figure as the record holds it, and shown is the number the report's line prints;
  // the text is made from shown, so the two may differ. The names are kept as views and not
  // copied, so they must outlive the record, as those of the constant tables do.
  void add(std::string_view name, std::string_view picture, std::optional<float> value,
           float shown) {
    for (const std::string_view done : named_) {
      if (done == name) return;
    }
    // The comma depends on named_ still being empty, so this has to come before the name is added.
    out_.write(named_.empty() ? "{\"name\":\"" : ",{\"name\":\"");
    named_.push_back(name);
    out_.write(name);
    out_.write("\",\"label\":");
    putJsonString(out_, figureLabel(picture));
    out_.write(",\"value\":");
    putJsonFigure(out_, value);
    out_.write(",\"text\":");
    putJsonString(out_, figureText(picture, shown));
    out_.put('}');
  }
  // Closes the array, then the object that putJsonStart opened, and ends the line.
  void end() { out_.write("]}\n"); }

 private:
  OutputStream& out_;
  std::vector<std::string_view> named_;
};

// The record's figure a line of the report shows, by the line's picture.
template <typename Figures, typename Lines>
const typename Figures::value_type* figureOfLine(const Figures& figures, const Lines& lines,
                                                 std::string_view picture) {
  // Goes from picture to figure in two steps: the line with this picture gives a member of the
  // record, and the table's figure with the same member gives the name. The pointer returned
  // points into figures, so that table must outlast its use. Null means that the picture shows no
  // figure of the table.
  for (const auto& line : lines) {
    if (line.picture != picture) continue;
    for (const auto& figure : figures) {
      if (figure.field == line.figure) return &figure;
    }
  }
  return nullptr;
}

// One JSON object a line for each programme, with the figures in the order the report shows them.
// A refused run has an empty array.
class ReportQualification final : public QualificationWriter {
 public:
  explicit ReportQualification(OutputStream& out) : out_(out), figures_(out) {}
  void write(const BuyerRecord& buyer, const QualificationOutcome* outcomes,
             std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      const QualificationOutcome& o = outcomes[i];
      putJsonStart(out_, buyer, o.type, o.refusal);
      figures_.start();
      // A refused run shows its refusal alone.
      if (o.refusal.empty()) writeFigures(o);
      figures_.end();
    }
    out_.recordDone();
  }

 private:
  void writeFigures(const QualificationOutcome& o) {
    const LoanProgramme& programme = programmeOf(o.type);
    for (const ShownFigure& shown : shownQualificationFigures(o)) {
      if (const auto* figure =
              figureOfLine(kQualificationFigures, kResultFigureLines, shown.picture)) {
        // figureOf still applies the programme's rule, so a figure shown in the report may have
        // null as its value beside its text.
        figures_.add(figure->name, shown.picture, figureOf(*figure, &o.result, o.type),
                     shown.value);
      } else if (shown.picture == programme.qualifiesPicture ||
                 shown.picture == programme.aboveLimitPicture ||
                 shown.picture == kScenarioQualifyingPicture) {
        // Three different pictures can show the qualifying amount, which is not in the table. They
        // share one name, so add keeps the first that comes and drops the others.
        figures_.add(kQualifyingAmountName, shown.picture, o.result.qualifying.amount, shown.value);
      }
    }
  }

  OutputStream& out_;
  ReportFigures figures_;
};

// The closing-cost counterpart, one line a buyer. It has no second way to name a figure: a line of
// the report whose picture leads to no figure of the table is left out.
class ReportClosing final : public ClosingWriter {
 public:
  explicit ReportClosing(OutputStream& out) : out_(out), figures_(out) {}
  void write(const BuyerRecord& buyer, const ClosingOutcome& outcome) override {
    const LoanType type = buyer.closing.inputs.mortgageType;
    putJsonStart(out_, buyer, type, outcome.refusal);
    figures_.start();
    if (outcome.refusal.empty()) {
      const ClosingCostEstimate& estimate = outcome.report.estimate;
      for (const ShownFigure& shown : shownClosingFigures(outcome.report)) {
        if (const auto* figure =
                figureOfLine(kClosingFigures, kEstimateFigureLines, shown.picture)) {
          figures_.add(figure->name, shown.picture, figureOf(*figure, &estimate, type),
                       shown.value);
        }
      }
    }
    figures_.end();
    out_.recordDone();
  }

 private:
  OutputStream& out_;
  ReportFigures figures_;
};

}  // namespace

// The writers made here and below keep a reference to out, so the stream must outlive them.
std::unique_ptr<QualificationWriter> reportQualificationWriter(OutputStream& out) {
  return std::make_unique<ReportQualification>(out);
}
std::unique_ptr<ClosingWriter> reportClosingWriter(OutputStream& out) {
  return std::make_unique<ReportClosing>(out);
}

std::unique_ptr<QualificationWriter> jsonQualificationWriter(OutputStream& out) {
  return std::make_unique<JsonQualification>(out);
}
// Making a CSV writer already writes the header row to out, before the first buyer and even when
// none follows.
std::unique_ptr<QualificationWriter> csvQualificationWriter(OutputStream& out, char delimiter) {
  return std::make_unique<CsvQualification>(out, delimiter);
}
std::unique_ptr<ClosingWriter> jsonClosingWriter(OutputStream& out) {
  return std::make_unique<JsonClosing>(out);
}
std::unique_ptr<ClosingWriter> csvClosingWriter(OutputStream& out, char delimiter) {
  return std::make_unique<CsvClosing>(out, delimiter);
}

}  // namespace pyrelkin
