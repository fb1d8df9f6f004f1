#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "console/outside_text.hpp"

namespace pyrelkin {

// A buyer file that cannot be taken as it stands: the line (or, for a value of a JSON record,
// the line the record starts on), the field in its dotted name (empty when the fault is not one
// field's) and the message, for refused values the entry screen's own, with the value as it was
// read when the fault is the value's. The run stops at once.
class InputError : public std::runtime_error {
 public:
  InputError(std::size_t line, std::string field, const std::string& message,
             std::optional<std::string> value = std::nullopt)
      : std::runtime_error(message),
        line_(line),
        field_(std::move(field)),
        value_(std::move(value)) {}
  // A fault of the file's syntax, at the byte of that column (from 1) in its line.
  static InputError at(std::size_t line, std::size_t column, const std::string& message) {
    InputError error(line, "", message);
    error.column_ = column;
    return error;
  }
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }
  const std::string& field() const { return field_; }
  const std::optional<std::string>& value() const { return value_; }

 private:
  std::size_t line_;
  std::size_t column_ = 0;  // 0: the fault is not placed within its line
  std::string field_;
  std::optional<std::string> value_;
};

// A name read from a file or the command line as a message shows it: the one filter of
// outside text, each control character shown as '?' (a name of a file, a field, a folder).
inline std::string shownText(std::string_view text, std::size_t longest) {
  return utf8TextFrom(text, longest, ControlCharacters::marked);
}

// How much of an unknown field's name, or of a refused value, a message shows.
inline constexpr std::size_t kShownNameLength = 60;

// A value as a message quotes it: through the filter of outside text, and cut, marked with
// "...", where it is longer than a message needs.
inline std::string shownValue(std::string_view value) {
  std::string shown = shownText(value, kShownNameLength + 1);
  std::size_t characters = 0;
  for (const char c : shown) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters > kShownNameLength) shown = shownText(value, kShownNameLength) + "...";
  return '"' + shown + '"';
}

// What a message says of an input error, after the file's name as shown:
// `leads.csv:14: fha.interestRate: "0.5": INTEREST RATE CANNOT BE LESS THAN 1.00`, or with the
// column of a fault of syntax: `leads.json:51:7: not valid JSON: ...`.
inline std::string inputErrorText(std::string shownFile, const InputError& error) {
  std::string message = std::move(shownFile);
  // Appended piece by piece: GCC 12 at -O3 takes ":" + std::to_string(...) for an overlapping
  // copy (a false -Wrestrict of GCC 12).
  if (error.line() > 0) (message += ':') += std::to_string(error.line());
  if (error.line() > 0 && error.column() > 0) (message += ':') += std::to_string(error.column());
  message += ": ";
  if (!error.field().empty()) message += error.field() + ": ";
  if (error.value()) message += shownValue(*error.value()) + ": ";
  message += error.what();
  return message;
}

}  // namespace pyrelkin
