#include "console/entry/picture_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "console/entry/decimal_expansion.hpp"

namespace pyrelkin {
namespace {

// Expected texts write each blank as '·' so that the alignment stays visible.
std::string blanks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "·") {
      out += ' ';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct Case {
  const char* picture;
  float value;
  const char* text;
};

// Every field shape of the program by the values that exercise padding, the leading '0',
// rounding, the '%' overflow, the exponent form and the minus sign.
TEST(PictureFormat, FieldShapesByValues) {
  constexpr std::array<float, 8> kValues = {0.0f,       0.5f,       41.5f,     1234.565f,
                                            123456.78f, 1000000.0f, -1500.25f, -0.4f};
  struct Row {
    const char* field;
    std::array<const char*, 8> texts;
  };
  const Row kRows[] = {
      {"$$###,###",
       {"·······$0", "·······$1", "······$42", "···$1,235", "·$123,457", "%$1,000,000", "··-$1,500",
        "······-$0"}},
      {"$$##,###",
       {"······$0", "······$1", "·····$42", "··$1,235", "$123,457", "%$1,000,000", "·-$1,500",
        "·····-$0"}},
      {"$$#,###",
       {"·····$0", "·····$1", "····$42", "·$1,235", "%$123,457", "%$1,000,000", "-$1,500",
        "····-$0"}},
      {"$$###,###.##",
       {"·······$0.00", "·······$0.50", "······$41.50", "···$1,234.56", "·$123,456.78",
        "%$1,000,000.00", "··-$1,500.25", "······-$0.40"}},
      {"$$##,###.##",
       {"······$0.00", "······$0.50", "·····$41.50", "··$1,234.56", "$123,456.78", "%$1,000,000.00",
        "·-$1,500.25", "·····-$0.40"}},
      {"$$####.##",
       {"····$0.00", "····$0.50", "···$41.50", "·$1234.56", "%$123456.78", "%$1000000.00",
        "-$1500.25", "···-$0.40"}},
      {"$$###.##",
       {"···$0.00", "···$0.50", "··$41.50", "$1234.56", "%$123456.78", "%$1000000.00", "%-$1500.25",
        "··-$0.40"}},
      {"###,###.##",
       {"······0.00", "······0.50", "·····41.50", "··1,234.56", "123,456.78", "%1,000,000.00",
        "·-1,500.25", "·····-0.40"}},
      {"####.##",
       {"···0.00", "···0.50", "··41.50", "1234.56", "%123456.78", "%1000000.00", "%-1500.25",
        "··-0.40"}},
      {"###", {"··0", "··1", "·42", "%1235", "%123457", "%1000000", "%-1500", "·-0"}},
      {"##", {"·0", "·1", "42", "%1235", "%123457", "%·1E+06", "%-1500", "-0"}},
  };
  for (const Row& row : kRows) {
    for (std::size_t i = 0; i < kValues.size(); ++i) {
      EXPECT_EQ(formatPicture(row.field, kValues[i]), blanks(row.texts[i]))
          << row.field << " with " << kValues[i];
    }
  }
}

TEST(PictureFormat, LabelledPictures) {
  const Case kCases[] = {
      {"   A--ANNUAL SALARY-------------------------------$$###,###", 45000,
       "···A--ANNUAL·SALARY-------------------------------··$45,000"},
      {"   B--NUMBER OF FAMILY MEMBERS--------------------------###", 4,
       "···B--NUMBER·OF·FAMILY·MEMBERS--------------------------··4"},
      // The trailing blank of the picture is part of the text; the field keeps its 9 positions
      // before the point (3 of them spare), so the line is exactly as long as the picture.
      {"     GROSS MONTHLY INCOME                                $$###,###.## ", 3750,
       "     GROSS MONTHLY INCOME                                ···$3,750.00·"},
      {"         ATTORNEY FEE-----------------$$###.##", 450,
       "·········ATTORNEY·FEE-----------------·$450.00"},
      {"   $$###,###", 112500, "····$112,500"},
  };
  for (const Case& c : kCases) EXPECT_EQ(formatPicture(c.picture, c.value), blanks(c.text));
}

// Rounding works on the decimal expansion of the stored value, halves away from zero.
TEST(PictureFormat, RoundsHalfUpOnTheStoredValue) {
  const Case kCases[] = {
      {"####.##", 0.125f, "···0.13"},  // an exact half goes up
      {"###", -2.5f, "·-3"},           // in magnitude, for negatives too
      {"$$###,###", 41.5f, "······$42"},
      {"$$###,###", 42.5f, "······$43"},  // not to the even neighbour
      {"####.##", 2.675f, "···2.67"},     // stored as 2.67499995...
      {"####.##", 1.005f, "···1.00"},     // stored as 1.00499999...
      {"####.##", 0.995f, "···1.00"},     // stored as 0.99500000...; the carry reaches the units
      {"$$###,###", 999999.5f, "%$1,000,000"},  // rounds first, then overflows
      {"####.##", 1e-30f, "···0.00"},
      {"$$###,###.##", 16777216.0f, "%$16,777,216.00"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(formatPicture(c.picture, c.value), blanks(c.text)) << c.picture << " " << c.value;
  }
}

TEST(PictureFormat, NegativeRoundingToZeroKeepsItsSign) {
  EXPECT_EQ(formatPicture("$$###,###", -0.4f), "      -$0");
  EXPECT_EQ(formatPicture("$$###.##", -0.004f), "  -$0.00");
  EXPECT_EQ(formatPicture("####.##", -1e-30f), "  -0.00");
  // Negative zero is zero.
  EXPECT_EQ(formatPicture("$$###.##", -0.0f), "   $0.00");
}

// Beyond four characters of overflow: K digits before the point (K = width - 1, one fewer with
// the dollar), the decimals, and the exponent that puts the point there.
TEST(PictureFormat, ExponentFormForAbsurdValues) {
  const Case kCases[] = {
      {"###", 12345678.0f, "%·12E+06"},
      {"##", 1000000.0f, "%·1E+06"},
      {"###", -123456792.0f, "%-12E+07"},
      {"$$###.##", 123456792.0f, "%·$123.46E+06"},  // 5 significant digits: 1234|5|6 rounds up
      {"##", 9996000.0f, "%·1E+07"},                // 9.996E+06 rounds to 10, one more place
      {"$$###,###", std::numeric_limits<float>::max(), "%·$3402823E+32"},
      {"$$##", -5e9f, "%-$50E+08"},
      // Fields too narrow to leave a digit before the point still show one.
      {"$$", 123456.0f, "%·$1E+05"},
      {".##", 1e6f, "%·1.00E+06"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(formatPicture(c.picture, c.value), blanks(c.text)) << c.picture << " " << c.value;
  }
}

TEST(PictureFormat, LiteralTextAroundTheField) {
  const Case kCases[] = {
      // A '.' not followed by '#' and a single '$' are literal text.
      {"   H.O INS.----$$###.##", 450, "···H.O·INS.----·$450.00"},
      {"(CONV.) $###", 42, "(CONV.)·$·42"},
      // Text after the field moves right on overflow.
      {"$$###,### PER YEAR", 1000000, "%$1,000,000·PER·YEAR"},
      {"$$###,### PER YEAR", 1000, "···$1,000·PER·YEAR"},
      // A field that begins at its point has no room for a leading '0'.
      {"RATE .##%", 0.5f, "RATE·.50%"},
      // The field ends at the first other character; a second "$$" is literal.
      {"##$$##", 7, "·7$$##"},
      // A point directly after the field belongs to it.
      {"###.", 42, "·42."},
      // Grouping with the comma anywhere in the integer part.
      {"#,########", 1234567, "·1,234,567"},
  };
  for (const Case& c : kCases) EXPECT_EQ(formatPicture(c.picture, c.value), blanks(c.text));
}

TEST(PictureFormat, PictureWithoutFieldShowsTextAndPlainNumber) {
  EXPECT_EQ(formatPicture("TOTAL", 41.5f), "TOTAL 41.5");
  EXPECT_EQ(formatPicture("", -2), "-2");
  EXPECT_EQ(formatPicture("$ 5.", 3), "$ 5. 3");
}

TEST(PictureFormat, ControlCharactersOfThePictureNeverPassThrough) {
  EXPECT_EQ(formatPicture("A\tB\x1b[2J###\x7f", 42), "A?B?[2J 42?");
}

TEST(PictureFormat, NonFiniteValuesShowAsOverflow) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(formatPicture("FEE $$###.## DUE", inf), "FEE %$INF DUE");
  EXPECT_EQ(formatPicture("FEE $$###.## DUE", -inf), "FEE %-$INF DUE");
  EXPECT_EQ(formatPicture("###", nan), "%NAN");
  EXPECT_EQ(formatPicture("$$###", -nan), "%$NAN");
  EXPECT_EQ(formatPlainNumber(inf), " INF");
  EXPECT_EQ(formatPlainNumber(-inf), "-INF");
  EXPECT_EQ(formatPlainNumber(nan), " NAN");
}

TEST(PlainNumber, SevenSignificantDigits) {
  const struct {
    float value;
    const char* text;
  } kCases[] = {
      {0.5f, "·.5"},  // no '0' before the point
      {0.0025f, "·.0025"},
      {41.5f, "·41.5"},
      {41.0f, "·41"},
      {1234567.0f, "·1234567"},
      {1234567.5f, "·1234568"},  // the half goes up
      {12345678.0f, "·1.234568E+07"},
      {33.333333f, "·33.33333"},
      {100.0f, "·100"},
      {0.0f, "·0"},
      {-0.0f, "·0"},
      {-41.5f, "-41.5"},
      {-0.5f, "-.5"},
      {-12345678.0f, "-1.234568E+07"},
      {0.01f, "·.01"},  // stored as .00999999977...: the carry clears all seven nines
      {0.99999994f, "·.9999999"},
      {1e-7f, "·.0000001"},  // n - E is 7: still plain
      {1.5e-7f, "·1.5E-07"},
      {0.00000001f, "·1E-08"},
      {0.01234567f, "·1.234567E-02"},
      {9999999.0f, "·9999999"},
      {10000000.0f, "·1E+07"},  // eight digits before the point
      {3e38f, "·3E+38"},
      {std::numeric_limits<float>::max(), "·3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "·1.401298E-45"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(formatPlainNumber(c.value), blanks(c.text)) << c.value;
  }
}

// The C library prints a double's exact value; every float converts to double exactly. Several
// mantissas at every exponent, subnormals included, must give the same digits.
TEST(DecimalExpansion, AgreesWithExactPrinting) {
  constexpr std::uint32_t kMantissas[] = {0x000000, 0x000001, 0x7FFFFF, 0x400000,
                                          0x2AAAAA, 0x123457, 0x7FF00F};
  for (std::uint32_t biased = 0; biased < 255; ++biased) {
    for (const std::uint32_t mantissa : kMantissas) {
      const float value = std::bit_cast<float>((biased << 23) | mantissa);
      char printed[400];
      std::snprintf(printed, sizeof printed, "%.160f", static_cast<double>(value));
      std::string expected(printed);
      expected.erase(expected.find_last_not_of('0') + 1);  // the expansion ends at its last digit
      if (expected.back() == '.') expected.pop_back();
      if (expected.rfind("0.", 0) == 0) expected.erase(0, 1);

      const decimal::Expansion x = decimal::expand(value, 1000, 1000);
      std::string digits;
      for (int i = 0; i < x.count; ++i) {
        if (i == x.point) digits += '.';
        digits += static_cast<char>('0' + x.digit[i]);
      }
      // Not digits = "0": GCC 12 at -O3 warns falsely of an overlapping copy there
      // (-Wrestrict).
      if (x.count == 0) digits.assign(1, '0');
      EXPECT_EQ(digits, expected) << std::hex << biased << " " << mantissa;
    }
  }
}

}  // namespace
}  // namespace pyrelkin
