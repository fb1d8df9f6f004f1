// Figures as the JSON and CSV outputs write them: the shortest digits that read back to the
// same single, never with an exponent.
#include "batch/figure_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

namespace pyrelkin {
namespace {

std::string text(float value) {
  char out[kLongestFigure];
  return std::string(out, writeFigure(out, value));
}

TEST(FigureText, ShortestDigitsWithoutAnExponent) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0f, "-0"},
      {100000, "100000"},  // not 1e+05
      {95102.51f, "95102.51"},
      {-8.125f, "-8.125"},
      {0.05f, "0.05"},
      {-0.05f, "-0.05"},
      {1446.6666f, "1446.6666"},
      {0.008333334f, "0.008333334"},
      {4194304.5f, "4194304.5"},  // 2^22 + 0.5: halfway between two whole numbers
      {16777216, "16777216"},     // 2^24: the full conversion from here on
      {16777218, "16777218"},
      {33554436, "33554436"},  // 2^25 + 4: singles four apart here, written whole
      {1e15f, "999999986991104"},
      // The largest single: in fixed form every whole digit is its own.
      {3.4028235e38f, "340282346638528859811704183484516925440"},
      {1e-10f, "0.0000000001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(c.value), c.text) << c.value;
  }
}

// Every text reads back to the single it was written from.
TEST(FigureText, ReadsBackExactly) {
  for (float value = 0.001f; value < 2e7f; value = value * 1.37f + 0.0131f) {
    const std::string written = text(value);
    float back = 0;
    std::from_chars(written.data(), written.data() + written.size(), back);
    EXPECT_EQ(back, value) << written;
  }
}

}  // namespace
}  // namespace pyrelkin
