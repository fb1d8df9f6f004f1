// The JSON and CSV outputs: every named figure of the result records under its record name, as
// the program holds it (single precision), in the shortest digits that read back to the same
// single.
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "batch/figure_names.hpp"
#include "batch/figure_text.hpp"
#include "batch/result_writers.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

namespace {

void putFigure(OutputStream& out, float value, char before = '\0') {
  char* start = out.room(kLongestFigure + 1);
  char* const room = start;
  if (before != '\0') *start++ = before;
  out.advance(static_cast<std::size_t>(writeFigure(start, value) - room));
}

// JSON has no infinity and no NaN: such a figure is null.
void putJsonFigure(OutputStream& out, float value) {
  if (std::isfinite(value)) {
    putFigure(out, value);
  } else {
    out.write("null");
  }
}

void putJsonString(OutputStream& out, std::string_view text) {
  // Bytes that are not UTF-8 (a list saved in another code page) are replaced, not passed on.
  out.write(nlohmann::json(std::string(text))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void putJsonStart(OutputStream& out, const BuyerRecord& buyer, LoanType type,
                  std::string_view refusal) {
  out.write("{\"id\":");
  if (buyer.id.empty()) {
    out.write("null");
  } else {
    putJsonString(out, buyer.id);
  }
  out.write(",\"programme\":\"");
  out.write(programmeName(type));
  out.write("\",\"refusal\":");
  if (refusal.empty()) {
    out.write("null");
  } else {
    putJsonString(out, refusal);
  }
}

template <typename Figures, typename Record>
void putJsonFigures(OutputStream& out, const Figures& figures, const Record& record) {
  for (const auto& figure : figures) {
    out.put(',');
    out.put('"');
    out.write(figure.name);
    out.write("\":");
    putJsonFigure(out, record.*figure.field);
  }
}

// A CSV cell of text: quoted when it holds a comma or a quote (doubled inside).
void putCsvText(OutputStream& out, std::string_view text) {
  bool plain = true;
  for (const char c : text) plain = plain && c != ',' && c != '"';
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

class JsonQualification final : public QualificationWriter {
 public:
  explicit JsonQualification(OutputStream& out) : out_(out) {}
  void write(const BuyerRecord& buyer, const QualificationOutcome* outcomes,
             std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      const QualificationOutcome& o = outcomes[i];
      putJsonStart(out_, buyer, o.type, o.refusal);
      if (o.refusal.empty()) {
        putJsonFigures(out_, kQualificationFigures, o.result);
        out_.write(",\"");
        out_.write(kQualifyingAmountName);
        out_.write("\":");
        putJsonFigure(out_, o.result.qualifying.amount);
        out_.write(",\"");
        out_.write(kAboveLimitName);
        out_.write(o.result.qualifying.aboveLimit ? "\":true" : "\":false");
      }
      out_.write("}\n");
    }
    out_.recordDone();
  }

 private:
  OutputStream& out_;
};

class CsvQualification final : public QualificationWriter {
 public:
  explicit CsvQualification(OutputStream& out) : out_(out) {
    out_.write("id,programme");
    for (const auto& figure : kQualificationFigures) {
      out_.put(',');
      out_.write(figure.name);
    }
    out_.put(',');
    out_.write(kQualifyingAmountName);
    out_.put(',');
    out_.write(kAboveLimitName);
    out_.write(",refusal\n");
    out_.recordDone();
  }
  void write(const BuyerRecord& buyer, const QualificationOutcome* outcomes,
             std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      const QualificationOutcome& o = outcomes[i];
      putCsvText(out_, buyer.id);
      out_.put(',');
      out_.write(programmeName(o.type));
      if (o.refusal.empty()) {
        for (const auto& figure : kQualificationFigures) {
          putFigure(out_, o.result.*figure.field, ',');
        }
        putFigure(out_, o.result.qualifying.amount, ',');
        out_.write(o.result.qualifying.aboveLimit ? ",true,\n" : ",false,\n");
      } else {
        for (std::size_t f = 0; f < kQualificationFigures.size() + 2; ++f) out_.put(',');
        out_.put(',');
        putCsvText(out_, o.refusal);
        out_.put('\n');
      }
    }
    out_.recordDone();
  }

 private:
  OutputStream& out_;
};

class JsonClosing final : public ClosingWriter {
 public:
  explicit JsonClosing(OutputStream& out) : out_(out) {}
  void write(const BuyerRecord& buyer, const ClosingOutcome& outcome) override {
    putJsonStart(out_, buyer, buyer.closing.inputs.mortgageType, outcome.refusal);
    if (outcome.refusal.empty()) putJsonFigures(out_, kClosingFigures, outcome.report.estimate);
    out_.write("}\n");
    out_.recordDone();
  }

 private:
  OutputStream& out_;
};

class CsvClosing final : public ClosingWriter {
 public:
  explicit CsvClosing(OutputStream& out) : out_(out) {
    out_.write("id,programme");
    for (const auto& figure : kClosingFigures) {
      out_.put(',');
      out_.write(figure.name);
    }
    out_.write(",refusal\n");
    out_.recordDone();
  }
  void write(const BuyerRecord& buyer, const ClosingOutcome& outcome) override {
    putCsvText(out_, buyer.id);
    out_.put(',');
    out_.write(programmeName(buyer.closing.inputs.mortgageType));
    for (const auto& figure : kClosingFigures) {
      out_.put(',');
      if (outcome.refusal.empty()) putFigure(out_, outcome.report.estimate.*figure.field);
    }
    out_.put(',');
    putCsvText(out_, outcome.refusal);
    out_.put('\n');
    out_.recordDone();
  }

 private:
  OutputStream& out_;
};

}  // namespace

std::unique_ptr<QualificationWriter> jsonQualificationWriter(OutputStream& out) {
  return std::make_unique<JsonQualification>(out);
}
std::unique_ptr<QualificationWriter> csvQualificationWriter(OutputStream& out) {
  return std::make_unique<CsvQualification>(out);
}
std::unique_ptr<ClosingWriter> jsonClosingWriter(OutputStream& out) {
  return std::make_unique<JsonClosing>(out);
}
std::unique_ptr<ClosingWriter> csvClosingWriter(OutputStream& out) {
  return std::make_unique<CsvClosing>(out);
}

}  // namespace pyrelkin
