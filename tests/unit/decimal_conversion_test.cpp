#include "console/decimal_conversion.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pyrelkin {
namespace {

template <typename Number>
struct ConversionCase {
  std::string text;
  Number value;
  bool outOfRange;
};

TEST(DecimalConversion, SingleIsTheNearestAndZeroBeyondTheRange) {
  const ConversionCase<float> cases[] = {
      {"12.5", 12.5f, false},
      {"0.125e3", 125.0f, false},
      {"5.", 5.0f, false},
      {".5", 0.5f, false},
      {"0e999999", 0.0f, false},
      // 2^24 + 1 lies halfway between 2^24 and 2^24 + 2: to the even one; 2^24 + 3 goes up.
      {"16777217", 16777216.0f, false},
      {"16777219", 16777220.0f, false},
      // The largest single, 0x1.fffffep127 = 3.40282347e38; halfway from it to 2^128 is
      // 3.40282356779733661637539395458142568448e38: below it rounds down, above it is too large.
      {"3.4028235e38", 0x1.fffffep127f, false},
      {"340282356779733661637539395458142568447", 0x1.fffffep127f, false},
      {"340282356779733661637539395458142568449", 0.0f, true},
      {"1e39", 0.0f, true},
      // Below the smallest normal single (2^-126 = 1.17549435e-38): the nearest tiny value, a
      // whole number of 2^-149 = 1.40129846e-45 (1e-38 is 7136238.46 of them); below half of
      // 2^-149 (7.00649232e-46) the number is 0.
      {"1e-38", 0x6ce3eep-149f, false},
      {"1e-45", 0x1p-149f, false},
      {"7.1e-46", 0x1p-149f, false},
      {"7e-46", 0.0f, true},
      {"0.00000000000000000000000000000000000000000000000001", 0.0f, true},
  };
  for (const auto& c : cases) {
    const Converted<float> converted = decimalToSingle(c.text);
    EXPECT_EQ(converted.value, c.value) << c.text;
    EXPECT_EQ(converted.outOfRange, c.outOfRange) << c.text;
  }
}

TEST(DecimalConversion, DoubleIsTheNearestAndZeroBeyondTheRange) {
  const ConversionCase<double> cases[] = {
      {"0.1", 0x1.999999999999ap-4, false},
      {"0.1234567890123456789e10", 1234567890.123456789, false},
      // The largest double is 1.7976931348623157e308; 1e309 is beyond it.
      {"1.7976931348623157e308", 0x1.fffffffffffffp1023, false},
      {"1e309", 0.0, true},
      // The smallest double, 2^-1074 = 4.94e-324; below half of it (2.47e-324) the number is 0.
      {"4.9e-324", 0x1p-1074, false},
      {"2.5e-324", 0x1p-1074, false},
      {"2e-324", 0.0, true},
      {"0.1e-400", 0.0, true},
  };
  for (const auto& c : cases) {
    const Converted<double> converted = decimalToDouble(c.text);
    EXPECT_EQ(converted.value, c.value) << c.text;
    EXPECT_EQ(converted.outOfRange, c.outOfRange) << c.text;
  }
}

}  // namespace
}  // namespace pyrelkin
