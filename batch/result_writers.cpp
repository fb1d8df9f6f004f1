#include "batch/result_writers.hpp"

namespace pyrelkin {

std::unique_ptr<QualificationWriter> qualificationWriter(OutputFormat format, OutputStream& out,
                                                         bool compareProgrammes) {
  switch (format) {
    case OutputFormat::text:
      return textQualificationWriter(out, compareProgrammes);
    case OutputFormat::json:
      return jsonQualificationWriter(out);
    case OutputFormat::csv:
      break;
  }
  return csvQualificationWriter(out);
}

std::unique_ptr<ClosingWriter> closingWriter(OutputFormat format, OutputStream& out) {
  switch (format) {
    case OutputFormat::text:
      return textClosingWriter(out);
    case OutputFormat::json:
      return jsonClosingWriter(out);
    case OutputFormat::csv:
      break;
  }
  return csvClosingWriter(out);
}

}  // namespace pyrelkin
