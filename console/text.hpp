#pragma once

#include <cassert>
#include <cfenv>
#include <cmath>
#include <string>
#include <string_view>

namespace pyrelkin {

// Text rules shared by the whole program, free of any screen or device.

// Upper-cases a to z only; every other character (é, È and every byte of a UTF-8 letter) stays
// as it is, as the screens have always upper-cased.
constexpr char upperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCase(c);
  return result;
}

// The nearest integer, halves to the even neighbour (4.5 -> 4, 11.5 -> 12, -0.5 -> 0): how a
// computed column or count of blanks becomes a whole number (|x| below 2^31). nearbyint rounds
// in the current rounding mode, which the program leaves at round-to-nearest, ties to even.
inline int roundHalfEven(double x) {
  assert(std::fegetround() == FE_TONEAREST);
  return static_cast<int>(std::nearbyint(x));
}

}  // namespace pyrelkin
