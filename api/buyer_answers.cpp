/*
 * Runs a subcommand on a buyer file held in memory and turns the outcome into an HTTP answer.
 * runAsked makes the run's settings from the query, writersFor picks the writers for its format,
 * and runInMemory returns output text, an InputError or an OfficeFileError. These become 200, 400
 * or 422, and 503. A fault of the query is answered before the run starts, whatever the body
 * holds.
 */
#include "api/buyer_answers.hpp"

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "api/api_bodies.hpp"
#include "api/office_files.hpp"
#include "batch/input_error.hpp"

namespace pyrelkin {

namespace {

// The run's formats as the query names them.
enum class AnswerFormat { json, text, report };

// The format stands beside the run because run.format cannot tell a report from json: runAsked
// sets OutputFormat::json for both.
struct AnswerRun {
  BatchRun run;
  AnswerFormat format = AnswerFormat::json;
  std::string fault;  // the query's, when it is not empty
};

std::optional<AnswerFormat> formatNamed(std::string_view name) {
  if (name == "json") return AnswerFormat::json;
  if (name == "text") return AnswerFormat::text;
  if (name == "report") return AnswerFormat::report;
  return std::nullopt;
}

AnswerRun runAsked(Subcommand subcommand, const QueryPairs& query, const ApiSettings& settings) {
  AnswerRun asked;
  asked.run.office = settings.office;
  const std::string formatName = queryValue(query, "format").value_or("json");
  const auto format = formatNamed(formatName);
  if (!format) {
    asked.fault = "unknown format: " + shownText(formatName, kShownNameLength);
    return asked;
  }
  asked.format = *format;
  asked.run.format = *format == AnswerFormat::text ? OutputFormat::text : OutputFormat::json;
  // Only qualify has a programme to choose; for closing, parseQuery has already refused that key,
  // as kClosingKeys lacks it.
  if (subcommand == Subcommand::qualify) {
    // Any case, as --programme takes it.
    std::string programme = queryValue(query, "programme").value_or(std::string(kAllProgrammes));
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a decoded
    // "%E9" can be.
    for (char& c : programme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!chooseProgrammes(programme, asked.run)) {
      asked.fault = "unknown programme: " + shownText(programme, kShownNameLength);
    }
  }
  return asked;
}

// A report replaces both writers, so the result serves either subcommand.
ResultWriters writersFor(const AnswerRun& asked) {
  if (asked.format != AnswerFormat::report) return standardWriters(asked.run);
  return ResultWriters{[](OutputStream& out) { return reportQualificationWriter(out); },
                       [](OutputStream& out) { return reportClosingWriter(out); }};
}

// The line (or, for a value of a JSON record, the line the record starts on); null for a fault
// of the whole file (an empty one).
nlohmann::ordered_json lineOf(const InputError& error) {
  if (error.line() == 0) return nullptr;
  return error.line();
}

ApiAnswer inputErrorAnswer(const InputError& error) {
  // The column tells the two kinds of fault apart: above 0 the answer is 400 with line and column,
  // otherwise 422 with the field and its value, null when the error carries none.
  if (error.column() > 0) {
    // A fault of syntax, where the parser stopped.
    return jsonAnswer(400, {{"line", lineOf(error)},
                            {"column", error.column()},
                            {"message", std::string(error.what())}});
  }
  nlohmann::ordered_json value = nullptr;
  if (error.value()) {
    // As a message quotes it, without the quotes.
    const std::string quoted = shownValue(*error.value());
    // Relies on shownValue putting one quote at each end: of five characters, substr(1, 3) keeps
    // the middle three.
    value = quoted.substr(1, quoted.size() - 2);
  }
  return jsonAnswer(422, {{"line", lineOf(error)},
                          {"field", error.field()},
                          {"value", value},
                          {"message", std::string(error.what())}});
}

}  // namespace

ApiAnswer officeErrorAnswer(const OfficeFileError& failed) {
  return jsonAnswer(503, {{"file", failed.file}, {"message", officeStopMessage(failed)}});
}

ApiAnswer answerBuyerFile(Subcommand subcommand, const QueryPairs& query, std::string_view body,
                          const ApiSettings& settings) {
  const AnswerRun asked = runAsked(subcommand, query, settings);
  if (!asked.fault.empty()) return messageAnswer(400, asked.fault);
  // Not const, so that the output can be moved out below instead of copied. The cache is the
  // calling thread's own.
  MemoryRun done = runInMemory(subcommand, asked.run, writersFor(asked), body, &threadDataFiles());
  if (const auto* error = std::get_if<InputError>(&done)) return inputErrorAnswer(*error);
  if (const auto* failed = std::get_if<OfficeFileError>(&done)) return officeErrorAnswer(*failed);
  ApiAnswer answer;
  // A report is sent as JSON lines too; only text has another type.
  answer.contentType = asked.format == AnswerFormat::text ? kTextType : kJsonLinesType;
  answer.body = std::move(std::get<std::string>(done));
  return answer;
}

}  // namespace pyrelkin
