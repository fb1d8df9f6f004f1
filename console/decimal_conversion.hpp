#pragma once

#include <string_view>

namespace pyrelkin {

// A decimal number written out ("12.5", "0.125e3"; digits, a point and an exponent only, the
// caller has checked them) as the nearest double or single, read alike whatever the locale
// says of the decimal point. A value below the smallest normal one comes back as its nearest
// tiny value. A number beyond the range, too large for the type or so small that it would be
// 0, is `outOfRange` with the value 0: the caller tells the two apart by its digits (a number
// with a nonzero whole part is never too small).
template <typename Number>
struct Converted {
  Number value = 0;
  bool outOfRange = false;
};

Converted<double> decimalToDouble(std::string_view text);
Converted<float> decimalToSingle(std::string_view text);

}  // namespace pyrelkin
