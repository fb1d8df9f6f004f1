#include "console/entry/entry_readers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace pyrelkin {
namespace {

constexpr auto kAccepted = NumberStatus::accepted;
constexpr auto kMalformed = NumberStatus::malformed;
constexpr auto kOverflow = NumberStatus::overflow;
constexpr float kLargest = std::numeric_limits<float>::max();

struct NumberCase {
  std::string line;
  NumberStatus status;
  float value = 0.0f;
};

std::string repeated(std::size_t count, char c) { return std::string(count, c); }

TEST(ReadNumberTest, ReadsTheOneNumberOfALine) {
  const NumberCase cases[] = {
      // The forms of 45000 that the entry screens must take.
      {"45000", kAccepted, 45000.0f},
      {" 45000 ", kAccepted, 45000.0f},
      {"45 000", kAccepted, 45000.0f},
      {"4.5E4", kAccepted, 45000.0f},
      {"45000!", kAccepted, 45000.0f},
      {"45000#", kAccepted, 45000.0f},
      {"45000%", kAccepted, 45000.0f},
      {"45000&", kAccepted, 45000.0f},
      {"-500", kAccepted, -500.0f},
      {"+7", kAccepted, 7.0f},
      {"\t- 5\t", kAccepted, -5.0f},
      {"1 2 3", kAccepted, 123.0f},
      {"1 E 5", kAccepted, 100000.0f},
      // Nothing, or no digit at all, reads as 0.
      {"", kAccepted, 0.0f},
      {"   ", kAccepted, 0.0f},
      {"-", kAccepted, 0.0f},
      {".", kAccepted, 0.0f},
      {"-.", kAccepted, 0.0f},
      // Digits missing beside the point, exponents with E or D in either case.
      {".5", kAccepted, 0.5f},
      {"5.", kAccepted, 5.0f},
      {"1D2", kAccepted, 100.0f},
      {"1.5e+3", kAccepted, 1500.0f},
      {"2.5d-1", kAccepted, 0.25f},
      {"1E", kAccepted, 1.0f},  // exponent digits missing: 10^0
      {"1E-", kAccepted, 1.0f},
      // Hexadecimal and octal whole numbers; they never wrap at 16 or 32 bits.
      {"&H1F", kAccepted, 31.0f},
      {"&hff", kAccepted, 255.0f},
      {"&O17", kAccepted, 15.0f},
      {"&17", kAccepted, 15.0f},
      {"&H", kAccepted, 0.0f},
      {"&", kAccepted, 0.0f},
      {"&HFFFF", kAccepted, 65535.0f},
      {"&HFFFFFFFF", kAccepted, 4294967296.0f},  // 2^32 - 1 rounded to single precision
      {"-&H10", kAccepted, -16.0f},
      {"&H1F&", kAccepted, 31.0f},
      // The top of the range: 0xFFFFFF x 2^104 is the largest single exactly.
      {"&HFFFFFF" + repeated(26, '0'), kAccepted, kLargest},
      {"3.4E38", kAccepted, 3.4e38f},
      // Above the largest single but below the halfway point to 2^128: rounds down.
      {"3.40282356E38", kAccepted, kLargest},
      // Tiny sizes round to the nearest single, subnormals included, else to 0.
      {"1E-40", kAccepted, static_cast<float>(1e-40)},
      {"1E-50", kAccepted, 0.0f},
      {"-1E-50", kAccepted, 0.0f},
      {"1E-999999999999999999999", kAccepted, 0.0f},
      {"0E999999999999999999999", kAccepted, 0.0f},
      // Long digit strings: leading zeros, and digits far beyond what a double keeps.
      {repeated(5000, '0') + "45000", kAccepted, 45000.0f},
      {"1" + repeated(1000, '0') + "E-1000", kAccepted, 1.0f},
      {"0." + repeated(1000, '0') + "1E1001", kAccepted, 1.0f},
      {"0." + repeated(100000, '0') + "1", kAccepted, 0.0f},

      // Anything but blanks after the number refuses the line.
      {"45,000", kMalformed},
      {"$45000", kMalformed},
      {"12abc", kMalformed},
      {"1 2 3x", kMalformed},
      {"1.2.3", kMalformed},
      {"1E5E5", kMalformed},
      {"--5", kMalformed},
      {"5-", kMalformed},
      {"\"45\"", kMalformed},
      {"&H1G", kMalformed},
      {"&O8", kMalformed},
      {"&18", kMalformed},
      {"&H1.5", kMalformed},
      // E and D are letters unless a digit comes before them.
      {"E5", kMalformed},
      {"-E5", kMalformed},
      // A type mark must touch the number, and only one is allowed.
      {"45000 !", kMalformed},
      {"45000!!", kMalformed},
      {"!", kMalformed},
      // The form is judged before the size.
      {"1E39x", kMalformed},

      {"1E39", kOverflow},
      {"-1E39", kOverflow},
      {"3.5E38", kOverflow},        // a double holds it, a single does not
      {"3.4028236E38", kOverflow},  // just past the halfway point to 2^128
      {"1E99999999999999999999", kOverflow},
      {repeated(5000, '9'), kOverflow},
      {"&H" + repeated(32, 'F'), kOverflow},  // 2^128 - 1 rounds up to 2^128
      {"&H1" + repeated(40, '0'), kOverflow},
      {"&O4" + repeated(42, '0'), kOverflow},  // 2^128
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("line \"" + c.line.substr(0, 60) + "\"");
    const NumberReading reading = readNumber(c.line);
    EXPECT_EQ(reading.status, c.status);
    if (c.status == kAccepted) {
      EXPECT_EQ(reading.value, c.value);
      EXPECT_FALSE(reading.value == 0.0f && std::signbit(reading.value)) << "negative zero";
    }
  }
}

struct TextCase {
  std::string line;
  std::optional<std::string> item;  // nothing: the line is refused
};

TEST(ReadTextItemTest, ReadsTheOneTextItemOfALine) {
  const TextCase cases[] = {
      {"SMITH, JOHN", std::nullopt},
      {",", std::nullopt},
      {"\"SMITH, JOHN\"", "SMITH, JOHN"},
      {"  \"SMITH, JOHN\"  ", "SMITH, JOHN"},
      {"\"SMITH, JOHN", "SMITH, JOHN"},  // no closing quote: the rest of the line
      {"\"  ends in blanks  ", "  ends in blanks  "},
      {"  Smith Jones \t", "Smith Jones"},  // case kept, inner blanks kept
      {"CONV  VA", "CONV  VA"},
      {"", ""},
      {"   ", ""},
      {"\"\"", ""},
      {"\" \"", " "},
      {"O\"BRIEN", "O\"BRIEN"},  // a quote that does not lead is an ordinary character
      // After the closing quote only blanks.
      {"\"A\" B", std::nullopt},
      {"\"A\",B", std::nullopt},
      {"\"A\"\"", std::nullopt},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    EXPECT_EQ(readTextItem(c.line), c.item);
  }
}

}  // namespace
}  // namespace pyrelkin
