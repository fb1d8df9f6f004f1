#pragma once

#include <cmath>

namespace pyrelkin {

// Number rules shared by the qualification and closing-cost arithmetic, free of any screen.

// The largest whole number not above x (negative zero and a value already whole, infinite or
// not a number come back unchanged): how the figures' arithmetic takes a whole part.
inline double wholeFloor(double x) { return std::floor(x); }

// base raised to exponent.
inline double raisedTo(double base, double exponent) { return std::pow(base, exponent); }

// floor(x * 100 + 0.5) / 100: cents, halves rounded up (8.125 gives 8.13, -8.125 gives -8.12),
// stored at single precision.
inline float roundToCents(double x) {
  return static_cast<float>(wholeFloor(x * 100.0 + 0.5) / 100.0);
}

// The row of a count of families or family members: its whole part, at least 1 and at most
// last. A count that is not whole (2.5 families) uses the row of its whole part rather than
// none, so that a limit is always selected; below 1, or not a number, it uses row 1.
inline int wholeCountRow(float count, int last) {
  if (!(count >= 2)) return 1;
  if (count >= static_cast<float>(last)) return last;
  return static_cast<int>(count);
}

}  // namespace pyrelkin
