#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "console/outside_text.hpp"

namespace pyrelkin {

// A buyer file that cannot be taken as it stands: the line (or, for a JSON record, the line it
// starts on), the field in its dotted name (empty when the fault is not one field's) and the
// message, for refused values the entry screen's own, with the value as it was read when the
// fault is the value's. The run stops at once.
class InputError : public std::runtime_error {
 public:
  InputError(std::size_t line, std::string field, const std::string& message,
             std::optional<std::string> value = std::nullopt)
      : std::runtime_error(message),
        line_(line),
        field_(std::move(field)),
        value_(std::move(value)) {}
  std::size_t line() const { return line_; }
  const std::string& field() const { return field_; }
  const std::optional<std::string>& value() const { return value_; }

 private:
  std::size_t line_;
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

}  // namespace pyrelkin
