#pragma once

#include <cstddef>
#include <memory>

#include "batch/buyer_record.hpp"
#include "batch/buyer_runs.hpp"
#include "batch/output_stream.hpp"

namespace pyrelkin {

// How the command line writes its results.
enum class OutputFormat {
  text,  // the printed copies, byte for byte as the printer gets them
  json,  // one JSON object a line for each buyer and programme
  csv,   // a header row, then one row for each buyer and programme
};

// Writes the qualification outcomes of one buyer after another.
class QualificationWriter {
 public:
  virtual ~QualificationWriter() = default;
  // The buyer's outcomes, one per programme asked for, in their order.
  virtual void write(const BuyerRecord& buyer, const QualificationOutcome* outcomes,
                     std::size_t count) = 0;
};

// compareProgrammes: after each buyer's four copies, the text output's table of the four
// programmes side by side. delimiter: between the cells of the CSV output.
std::unique_ptr<QualificationWriter> qualificationWriter(OutputFormat format, OutputStream& out,
                                                         bool compareProgrammes,
                                                         char delimiter = ',');

// Writes the closing-cost outcomes of one buyer after another.
class ClosingWriter {
 public:
  virtual ~ClosingWriter() = default;
  virtual void write(const BuyerRecord& buyer, const ClosingOutcome& outcome) = 0;
};

std::unique_ptr<ClosingWriter> closingWriter(OutputFormat format, OutputStream& out,
                                             char delimiter = ',');

// The writers of each format (text_writers.cpp, data_writers.cpp).
std::unique_ptr<QualificationWriter> textQualificationWriter(OutputStream& out,
                                                             bool compareProgrammes);
std::unique_ptr<QualificationWriter> jsonQualificationWriter(OutputStream& out);
std::unique_ptr<QualificationWriter> csvQualificationWriter(OutputStream& out, char delimiter);
std::unique_ptr<ClosingWriter> textClosingWriter(OutputStream& out);
std::unique_ptr<ClosingWriter> jsonClosingWriter(OutputStream& out);
std::unique_ptr<ClosingWriter> csvClosingWriter(OutputStream& out, char delimiter);

// JSON lines of the figures as the reports show them, for readers that show a report without
// formatting a figure themselves: a line per line of the JSON output, with its id, programme
// and refusal, and "figures": each figure of the record that the report shows, in the order it
// first shows (the screen's report, then the printed copy's), with the words before it and its
// text there ({"name":..., "label":..., "value":..., "text":...}); none for a refused run.
std::unique_ptr<QualificationWriter> reportQualificationWriter(OutputStream& out);
std::unique_ptr<ClosingWriter> reportClosingWriter(OutputStream& out);

}  // namespace pyrelkin
