#include "console/entry/entry_readers.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "console/decimal_conversion.hpp"

namespace pyrelkin {
namespace {

__extension__ typedef unsigned __int128 WholeBits;

constexpr int kEnd = -1;

bool isBlank(int c) { return c == ' ' || c == '\t'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isTypeMark(int c) { return c == '!' || c == '#' || c == '%' || c == '&'; }
int upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Walks over the line, skipping blanks wherever it looks for the next character of the number.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : line_(line) {}

  // The next character that is not a blank, as an unsigned byte, or kEnd.
  int peek() {
    while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
    return position_ < line_.size() ? static_cast<unsigned char>(line_[position_]) : kEnd;
  }
  // Takes the character that peek returned.
  void take() {
    ++position_;
    afterNumber_ = position_;
    tookAny_ = true;
  }
  // A type mark counts only directly after the last character taken, with no blank between.
  void takeTypeMark() {
    if (tookAny_ && afterNumber_ < line_.size() && isTypeMark(line_[afterNumber_])) {
      position_ = afterNumber_ + 1;
      afterNumber_ = position_;
    }
  }
  bool onlyBlanksLeft() { return peek() == kEnd; }

 private:
  std::string_view line_;
  std::size_t position_ = 0;
  std::size_t afterNumber_ = 0;
  bool tookAny_ = false;
};

// The size of the number before its sign, or a marker that it cannot be a single at all.
struct Magnitude {
  double value = 0.0;
  bool tooLarge = false;
};

// Significant digits beyond this many cannot change the double the digits round to (the
// decision between two doubles needs at most 767 of them), as long as a nonzero remainder is
// kept as one more nonzero digit. Keeping the text short keeps the conversion fast.
constexpr std::size_t kKeptDigits = 800;
// Exponent digits beyond this size only matter as "very large": the value is far outside the
// range either way, and the sum below cannot overflow.
constexpr std::int64_t kExponentCap = 1'000'000'000;
// Decimal exponents (of 0.ddd x 10^e) beyond these bounds are out of range whatever the
// digits: 10^39 is already above the largest single, 10^-400 below the smallest double.
constexpr std::int64_t kLargestExponent = 40;
constexpr std::int64_t kSmallestExponent = -400;

// Digits with at most one point, then the exponent: E or D, an optional sign, digits.
Magnitude readDecimal(LineScanner& in) {
  std::string digits = "0.";  // the significant digits as 0.ddd, leading zeros dropped
  bool dropped = false;       // a nonzero digit was dropped beyond kKeptDigits
  std::int64_t exponent = 0;  // the value is 0.ddd x 10^exponent
  bool anyDigit = false;
  bool point = false;
  for (;;) {
    const int c = in.peek();
    if (isDigit(c)) {
      in.take();
      anyDigit = true;
      const bool significant = digits.size() > 2 || c != '0';
      if (significant) {
        if (digits.size() - 2 < kKeptDigits) {
          digits.push_back(static_cast<char>(c));
        } else if (c != '0') {
          dropped = true;
        }
        if (!point) ++exponent;
      } else if (point) {
        --exponent;  // a leading zero after the point: 0.05 is 0.5 x 10^-1
      }
    } else if (c == '.' && !point) {
      in.take();
      point = true;
    } else {
      break;
    }
  }

  // E and D start an exponent only after a digit; elsewhere they are letters.
  const int letter = upper(in.peek());
  if (anyDigit && (letter == 'E' || letter == 'D')) {
    in.take();
    bool negative = false;
    if (in.peek() == '+' || in.peek() == '-') {
      negative = in.peek() == '-';
      in.take();
    }
    std::int64_t power = 0;
    while (isDigit(in.peek())) {
      power = std::min(power * 10 + (in.peek() - '0'), kExponentCap);
      in.take();
    }
    exponent += negative ? -power : power;
  }

  if (digits.size() == 2) return {};  // no significant digit: zero
  if (exponent > kLargestExponent) return {0.0, true};
  if (exponent < kSmallestExponent) return {};
  if (dropped) digits.push_back('1');
  digits += 'e';
  digits += std::to_string(exponent);

  const Converted<double> converted = decimalToDouble(digits);
  // Too small for a double: the nearest tiny double or 0, which single precision holds as 0.
  if (converted.outOfRange && exponent > 0) return {0.0, true};
  return {converted.value, false};
}

// Hexadecimal (4 bits a digit) or octal (3 bits) digits, as the whole number they spell.
Magnitude readWhole(LineScanner& in, int bitsPerDigit) {
  const int base = 1 << bitsPerDigit;
  WholeBits value = 0;
  bool tooLarge = false;  // 2^128 or more, beyond every single
  for (;;) {
    const int c = upper(in.peek());
    int digit = -1;
    if (isDigit(c)) {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    }
    if (digit < 0 || digit >= base) break;
    in.take();
    if (value >> (128 - bitsPerDigit) != 0) {
      tooLarge = true;
    } else if (!tooLarge) {
      value = (value << bitsPerDigit) | static_cast<WholeBits>(digit);
    }
  }
  if (tooLarge) return {0.0, true};
  return {static_cast<double>(value), false};
}

// Rounds the double to single precision; a size that rounds to infinity is an overflow.
NumberReading toSingle(Magnitude magnitude, bool negative) {
  // Halfway between the largest single and 2^128: from here on rounding goes to infinity.
  constexpr double kOverflowFrom = 0x1.ffffffp127;
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (magnitude.tooLarge || magnitude.value >= kOverflowFrom) {
    return {NumberStatus::overflow, 0.0f};
  }
  // Between the largest single and the halfway point the value rounds down to the largest;
  // the conversion itself is only defined inside the range.
  float value = magnitude.value > kLargest ? std::numeric_limits<float>::max()
                                           : static_cast<float>(magnitude.value);
  if (value == 0.0f) return {NumberStatus::accepted, 0.0f};  // never a negative zero
  return {NumberStatus::accepted, negative ? -value : value};
}

}  // namespace

NumberReading readNumber(std::string_view line) {
  LineScanner in(line);
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.peek() == '-';
    in.take();
  }

  Magnitude magnitude;
  if (in.peek() == '&') {
    in.take();
    int bitsPerDigit = 3;  // a lone & is octal, like &O
    const int prefix = upper(in.peek());
    if (prefix == 'H') {
      bitsPerDigit = 4;
      in.take();
    } else if (prefix == 'O') {
      in.take();
    }
    magnitude = readWhole(in, bitsPerDigit);
  } else {
    magnitude = readDecimal(in);
  }

  in.takeTypeMark();
  if (!in.onlyBlanksLeft()) return {NumberStatus::malformed, 0.0f};
  return toSingle(magnitude, negative);
}

std::optional<std::string> readTextItem(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  const std::string_view rest = line.substr(start);

  if (!rest.empty() && rest.front() == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::string(rest.substr(1));
    for (char c : rest.substr(close + 1)) {
      if (!isBlank(c)) return std::nullopt;
    }
    return std::string(rest.substr(1, close - 1));
  }

  // A comma means more input follows the one item the line may hold.
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  const std::size_t last = rest.find_last_not_of(" \t");
  return last == std::string_view::npos ? std::string() : std::string(rest.substr(0, last + 1));
}

}  // namespace pyrelkin
