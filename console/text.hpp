#pragma once

#include <cmath>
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
// computed column or count of blanks becomes a whole number.
inline int roundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace pyrelkin
