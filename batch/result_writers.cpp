/*
 * Chooses the writer for an output format; the caller owns it. The text writers keep a reference
 * to out and write held copies when destroyed, so out must outlive them.
 */
#include "batch/result_writers.hpp"

namespace pyrelkin {

std::unique_ptr<QualificationWriter> qualificationWriter(OutputFormat format, OutputStream& out,
                                                         bool compareProgrammes, char delimiter) {
  switch (format) {
    case OutputFormat::text:
      return textQualificationWriter(out, compareProgrammes);
    case OutputFormat::json:
      return jsonQualificationWriter(out);
    // csv leaves the switch for the return below, which also serves a value outside the
    // enumerators.
    case OutputFormat::csv:
      break;
  }
  return csvQualificationWriter(out, delimiter);
}

std::unique_ptr<ClosingWriter> closingWriter(OutputFormat format, OutputStream& out,
                                             char delimiter) {
  switch (format) {
    case OutputFormat::text:
      return textClosingWriter(out);
    case OutputFormat::json:
      return jsonClosingWriter(out);
    case OutputFormat::csv:
      break;
  }
  return csvClosingWriter(out, delimiter);
}

}  // namespace pyrelkin
