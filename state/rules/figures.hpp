#pragma once

namespace pyrelkin {

// Number rules shared by the qualification and closing-cost arithmetic, free of any screen.

// The largest whole number not above x, exactly as the maths library's floor gives it
// (negative zero and a value already whole, infinite or not a number come back unchanged),
// without calling into that library: the program then binds no rounding function of it at
// start.
constexpr double wholeFloor(double x) {
  constexpr double kAllWhole = 4503599627370496.0;  // 2^52: every double this large is whole
  if (!(x > -kAllWhole && x < kAllWhole)) return x;
  const double truncated = static_cast<double>(static_cast<long long>(x));
  if (truncated > x) return truncated - 1.0;
  return truncated == 0.0 ? x * 0.0 : truncated;
}

// base raised to exponent, by the maths library's pow. The library is loaded when this is first
// asked for, not at every start: bound at start (as the program's relocations all are), its
// one function would cost each start a library to load and relocate, and its pages.
double raisedTo(double base, double exponent);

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
