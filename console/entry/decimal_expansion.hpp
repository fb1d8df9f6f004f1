#pragma once

// The exact decimal expansion of a single-precision value and half-up rounding on it. Used by
// the number pictures and the plain number form; not part of the console's public interface.

#include <array>
#include <bit>
#include <cstdint>

namespace pyrelkin::decimal {

// Every finite float is a whole number times a power of two, so its decimal expansion ends: at
// most 39 digits before the point (the largest float) and at most 149 after it (the smallest
// subnormal), never both at once.
inline constexpr int kMaxDigits = 160;

// The digits of a magnitude, most significant first: the integer digits without leading zeros,
// then the fraction digits (zeros after the point included). Digits past count are zeros, either
// because the expansion ended there or because rounding cut them away.
struct Expansion {
  std::array<std::uint8_t, kMaxDigits> digit{};
  int count = 0;
  // Number of digits before the point; digit i stands for 10^(point - 1 - i).
  int point = 0;

  int at(int i) const { return i >= 0 && i < count ? digit[i] : 0; }

  // Index of the first digit that is not zero, or -1 for zero.
  int firstSignificant() const {
    for (int i = 0; i < count; ++i) {
      if (digit[i] != 0) return i;
    }
    return -1;
  }
};

namespace detail {

// Appends the decimal digits of a whole number held as 32-bit limbs, least significant first.
inline void appendWhole(std::uint32_t* limb, int limbs, Expansion& out) {
  // Nine digits at a time by long division, gathered least significant first.
  std::array<std::uint8_t, 48> reversed{};
  int n = 0;
  while (limbs > 0) {
    std::uint64_t remainder = 0;
    for (int i = limbs - 1; i >= 0; --i) {
      const std::uint64_t current = (remainder << 32) | limb[i];
      limb[i] = static_cast<std::uint32_t>(current / 1000000000u);
      remainder = current % 1000000000u;
    }
    while (limbs > 0 && limb[limbs - 1] == 0) --limbs;
    for (int k = 0; k < 9; ++k) {
      reversed[n++] = static_cast<std::uint8_t>(remainder % 10);
      remainder /= 10;
    }
  }
  while (n > 0 && reversed[n - 1] == 0) --n;  // the last chunk's leading zeros
  for (int i = n - 1; i >= 0; --i) out.digit[out.count++] = reversed[i];
  out.point = out.count;
}

inline void appendSmallWhole(std::uint32_t whole, Expansion& out) {
  std::array<std::uint8_t, 10> reversed{};
  int n = 0;
  while (whole != 0) {
    reversed[n++] = static_cast<std::uint8_t>(whole % 10);
    whole /= 10;
  }
  for (int i = n - 1; i >= 0; --i) out.digit[out.count++] = reversed[i];
  out.point = out.count;
}

}  // namespace detail

// Expands a finite, non-negative magnitude exactly. Generation stops when the expansion ends, or
// once at least fractionLimit digits after the point and at least significantLimit digits from
// the first non-zero one are present, whichever comes first; half-up rounding needs just one
// digit past the last one kept, never more.
inline Expansion expand(float magnitude, int fractionLimit, int significantLimit) {
  Expansion out;
  const auto bits = std::bit_cast<std::uint32_t>(magnitude) & 0x7FFFFFFFu;
  const int biased = static_cast<int>(bits >> 23);
  std::uint32_t mantissa = bits & 0x7FFFFFu;
  if (biased != 0) mantissa |= 0x800000u;
  // The magnitude is mantissa * 2^power.
  const int power = (biased == 0 ? 1 : biased) - 150;

  if (power >= 0) {
    // A whole number of up to 128 bits; nothing after the point.
    std::array<std::uint32_t, 5> limb{};
    const int limbShift = power / 32;
    const int bitShift = power % 32;
    const std::uint64_t shifted = static_cast<std::uint64_t>(mantissa) << bitShift;
    limb[limbShift] = static_cast<std::uint32_t>(shifted);
    limb[limbShift + 1] = static_cast<std::uint32_t>(shifted >> 32);
    int limbs = limbShift + 2;
    while (limbs > 0 && limb[limbs - 1] == 0) --limbs;
    detail::appendWhole(limb.data(), limbs, out);
    return out;
  }

  const int fractionBits = -power;  // 1 to 149
  std::uint32_t fraction = mantissa;
  if (fractionBits < 32) {
    detail::appendSmallWhole(mantissa >> fractionBits, out);
    fraction = mantissa & ((1u << fractionBits) - 1);
  }

  // The fraction is fraction / 2^fractionBits. Scaled so that the binary point sits on a limb
  // boundary, each multiplication by ten carries the next decimal digit out of the top limb.
  const int limbs = (fractionBits + 31) / 32;
  const int shift = limbs * 32 - fractionBits;
  std::array<std::uint32_t, 5> limb{};
  const std::uint64_t scaled = static_cast<std::uint64_t>(fraction) << shift;
  limb[0] = static_cast<std::uint32_t>(scaled);
  if (limbs > 1) limb[1] = static_cast<std::uint32_t>(scaled >> 32);
  int lowest = 0;  // limbs below this one are zero
  while (lowest < limbs && limb[lowest] == 0) ++lowest;

  int fractionDigits = 0;
  int significantDigits = out.count;  // integer digits carry no leading zeros
  while (lowest < limbs &&
         (fractionDigits < fractionLimit || significantDigits < significantLimit)) {
    std::uint64_t carry = 0;
    for (int i = lowest; i < limbs; ++i) {
      const std::uint64_t product = static_cast<std::uint64_t>(limb[i]) * 10 + carry;
      limb[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    while (lowest < limbs && limb[lowest] == 0) ++lowest;
    out.digit[out.count++] = static_cast<std::uint8_t>(carry);
    ++fractionDigits;
    if (significantDigits > 0 || carry != 0) ++significantDigits;
  }
  return out;
}

// Keeps the first keep digits and rounds half up on the first digit cut off: 5 or more adds one
// unit to the last digit kept, carrying as needed. A carry out of the first digit gives a new
// leading 1 and one more digit before the point.
inline void roundHalfUpAt(Expansion& x, int keep) {
  if (keep < 0) keep = 0;
  if (keep >= x.count) return;  // only zeros follow
  const bool up = x.digit[keep] >= 5;
  x.count = keep;
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && x.digit[i] == 9) {
    x.digit[i] = 0;
    --i;
  }
  if (i >= 0) {
    ++x.digit[i];
  } else {
    x.digit[0] = 1;
    x.count = 1;
    ++x.point;
  }
}

}  // namespace pyrelkin::decimal
