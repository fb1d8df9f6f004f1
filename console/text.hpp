#pragma once

#include <string>
#include <string_view>

namespace pyrelkin {

// Text rules shared by the whole program, free of any screen or device.

// Upper-cases a to z only; every other character (code page 437 letters too) stays as it is.
constexpr char upperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCase(c);
  return result;
}

// The nearest integer, halves to the even neighbour (4.5 -> 4, 11.5 -> 12, -0.5 -> 0): how a
// computed column or count of blanks becomes a whole number (|x| below 2^31). Adding 2^52 and
// taking it away again leaves no fraction, rounded in the processor's round-to-nearest-even
// mode as the maths library's nearbyint would; the library's function would be bound at every
// start for this alone.
inline int roundHalfEven(double x) {
  constexpr double kNoFractionLeft = 4503599627370496.0;  // 2^52
  const double magnitude = x < 0 ? -x : x;
  const double rounded = (magnitude + kNoFractionLeft) - kNoFractionLeft;
  return static_cast<int>(x < 0 ? -rounded : rounded);
}

}  // namespace pyrelkin
