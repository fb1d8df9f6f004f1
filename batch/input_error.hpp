#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pyrelkin {

// A buyer file that cannot be taken as it stands: the line (or, for a JSON record, the line it
// starts on), the field in its dotted name (empty when the fault is not one field's) and the
// message, for refused values the entry screen's own. The run stops at once.
class InputError : public std::runtime_error {
 public:
  InputError(std::size_t line, std::string field, const std::string& message)
      : std::runtime_error(message), line_(line), field_(std::move(field)) {}
  std::size_t line() const { return line_; }
  const std::string& field() const { return field_; }

 private:
  std::size_t line_;
  std::string field_;
};

// Text of a file as a message or an output may show it: each control byte becomes '?', so
// that nothing read can act on a terminal, and the text is cut to longest bytes.
inline std::string shownText(std::string_view text, std::size_t longest) {
  std::string shown(text.substr(0, longest));
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

// How much of an unknown field's name a message shows.
inline constexpr std::size_t kShownNameLength = 60;

}  // namespace pyrelkin
