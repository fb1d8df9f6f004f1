#include "console/decimal_conversion.hpp"

#include <cassert>
#include <charconv>
#include <system_error>

namespace pyrelkin {
namespace {

template <typename Number>
Converted<Number> convert(std::string_view text) {
  Converted<Number> result;
  const char* const end = text.data() + text.size();
  // from_chars reads the C locale's form whatever the program's locale, and leaves the value
  // as it was (0 here) when the number is beyond the range.
  const auto [stop, error] = std::from_chars(text.data(), end, result.value);
  assert(error == std::errc{} || error == std::errc::result_out_of_range);
  assert(stop == end);
  (void)stop;
  result.outOfRange = error == std::errc::result_out_of_range;
  return result;
}

}  // namespace

Converted<double> decimalToDouble(std::string_view text) { return convert<double>(text); }

Converted<float> decimalToSingle(std::string_view text) { return convert<float>(text); }

}  // namespace pyrelkin
