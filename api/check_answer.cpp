/*
 * Judges one named field of a buyer still being typed. The body is read into a FieldRecord, and
 * refusalOfField gets the whole record, not just the value. A refusal is a result, sent with
 * status 200; 400 is for a missing or unknown field name and for a body that does not read as one
 * buyer.
 */
#include "api/check_answer.hpp"

#include <optional>
#include <string>

#include "api/api_bodies.hpp"
#include "batch/buyer_record.hpp"
#include "batch/input_buffer.hpp"
#include "batch/input_error.hpp"
#include "batch/record_source.hpp"

namespace pyrelkin {

namespace {

// A field the entry screens ask: not the record's id nor a group's mark of an entry not
// finished, which files alone hold.
std::optional<std::size_t> askedField(std::string_view name) {
  const auto field = buyerFieldNamed(name);
  if (!field) return std::nullopt;
  const FieldKind kind = kBuyerFields[*field].kind;
  if (kind == FieldKind::id || kind == FieldKind::unfinished) return std::nullopt;
  return field;
}

}  // namespace

ApiAnswer answerCheck(const QueryPairs& query, std::string_view body) {
  const auto name = queryValue(query, "field");
  if (!name) return messageAnswer(400, "the field to check is not given (field=NAME)");
  const auto field = askedField(*name);
  if (!field) return messageAnswer(400, "unknown field: " + shownText(*name, kShownNameLength));
  FieldRecord record;
  try {
    // Built inside the try, so that an InputError from any step of the reading becomes a 400.
    InputBuffer buffer(body);
    // Nothing typed yet is a buyer of no fields.
    if (buffer.firstNotBlank() != std::string_view::npos) {
      const auto records = openJsonRecordSource(buffer);
      FieldRecord another;
      // The second next must find nothing. A body without a record fails the first call, one with
      // two records passes the second, and both get the same message.
      if (!records->next(record) || records->next(another)) {
        return messageAnswer(400, "the body must be one buyer object");
      }
    }
    const std::optional<std::string> refusal = refusalOfField(record, *field);
    return jsonAnswer(200, {{"field", *name},
                            {"refusal", refusal ? nlohmann::ordered_json(*refusal)
                                                : nlohmann::ordered_json(nullptr)}});
  } catch (const InputError& error) {
    // As in a buyer file's answer, a column above 0 means a fault of syntax; here both kinds are
    // 400.
    if (error.column() > 0) {
      return jsonAnswer(
          400, {{"line", error.line()}, {"column", error.column()}, {"message", error.what()}});
    }
    return jsonAnswer(
        400,
        {{"line", error.line()}, {"field", error.field()}, {"message", std::string(error.what())}});
  }
}

}  // namespace pyrelkin
