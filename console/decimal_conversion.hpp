#pragma once

#include <string_view>

namespace pyrelkin {

// A decimal number written out ("12.5", "0.125e3"; digits, a point and an exponent only, the
// caller has checked them) as the nearest double or single, read alike whatever the locale
// says of the decimal point. Beyond the range: `outOfRange`, and the value the C library gives
// then (the largest magnitude for a number too large; for one too small, the nearest tiny
// value, or 0).
template <typename Number>
struct Converted {
  Number value = 0;
  bool outOfRange = false;
};

Converted<double> decimalToDouble(std::string_view text);
Converted<float> decimalToSingle(std::string_view text);

}  // namespace pyrelkin
