#include "batch/figure_text.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pyrelkin {

namespace {

// The decimal form of a figure below 2^24 in size with at most nine places, when one lies
// strictly within half a unit in the last place of the single (so it reads back to the same
// single whatever a reader does at a tie): fewer places are tried first, so the form is the
// shortest, and of that length the nearest, as the full conversion finds it. nullptr when
// there is none (the full conversion then writes the figure).
char* decimalForm(char* out, float value) {
  constexpr float kWholeExactly = 16777216.0f;  // 2^24
  // Adding 2^52 and taking it away again leaves the nearest whole number (halves to even) of
  // a size below 2^52, in the processor's rounding mode.
  constexpr double kNoFractionLeft = 4503599627370496.0;
  static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  constexpr std::size_t kScaleCount = sizeof kScales / sizeof kScales[0];
  const float size = std::fabs(value);
  if (!(size < kWholeExactly) || (value == 0 && std::signbit(value))) return nullptr;
  // Half the distance to the next single up: 2^(exponent - 24) for a normal single.
  const auto bits = std::bit_cast<std::uint32_t>(size);
  const int exponent = static_cast<int>(bits >> 23) - 127;
  if (exponent < -60) return nullptr;  // tiny and subnormal figures: the full conversion
  const double halfUnit =
      std::bit_cast<double>(static_cast<std::uint64_t>(exponent - 24 + 1023) << 52);
  const double exact = size;

  // Whole figures and cents are the most common, so up to two places are tried in turn;
  // beyond, since a form of p places within means one of p + 1 places within (the same digits
  // and a 0), the fewest are found by halving the range. Each product is exact: 24
  // significant bits times a power of ten up to 10^9 stay within 53.
  std::size_t places = 0;
  double nearest = 0;
  for (;; ++places) {
    const double scaled = exact * kScales[places];
    nearest = (scaled + kNoFractionLeft) - kNoFractionLeft;
    const bool within = std::fabs(nearest - scaled) < halfUnit * kScales[places];
    if (within) break;
    if (places == 2) {
      std::size_t fewest = 3;
      std::size_t most = kScaleCount;  // the first count known to be within, if any
      while (fewest < most) {
        const std::size_t middle = (fewest + most) / 2;
        const double tried = exact * kScales[middle];
        const double whole = (tried + kNoFractionLeft) - kNoFractionLeft;
        if (std::fabs(whole - tried) < halfUnit * kScales[middle]) {
          most = middle;
          nearest = whole;
        } else {
          fewest = middle + 1;
        }
      }
      if (most == kScaleCount) return nullptr;
      places = most;
      break;
    }
  }

  if (value < 0) *out++ = '-';
  // Below 2^24 * 10^9, so within 64 bits; the digits from the right, two at a time.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto whole = static_cast<std::uint64_t>(nearest);
  char digits[24];
  char* const end = digits + sizeof digits;
  char* first = end;
  while (whole >= 100) {
    const std::uint64_t pair = whole % 100;
    whole /= 100;
    first -= 2;
    std::memcpy(first, kPairs + 2 * pair, 2);
  }
  if (whole >= 10) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * whole, 2);
  } else {
    *--first = static_cast<char>('0' + whole);
  }
  const auto count = static_cast<std::size_t>(end - first);
  // At least one whole digit before the point.
  if (places > 0 && count <= places) {
    *out++ = '0';
    *out++ = '.';
    for (std::size_t zeros = places - count; zeros > 0; --zeros) *out++ = '0';
    std::memcpy(out, first, count);
    return out + count;
  }
  const std::size_t wholeDigits = count - places;
  std::memcpy(out, first, wholeDigits);
  out += wholeDigits;
  if (places == 0) return out;
  *out++ = '.';
  std::memcpy(out, end - places, places);
  return out + places;
}

}  // namespace

char* writeFigure(char* out, float value) {
  if (char* const end = decimalForm(out, value)) return end;
  return std::to_chars(out, out + kLongestFigure, value, std::chars_format::fixed).ptr;
}

}  // namespace pyrelkin
