#pragma once

#include <cstddef>

namespace pyrelkin {

// The most characters writeFigure writes: the largest single has 39 whole digits.
inline constexpr std::size_t kLongestFigure = 64;

// A figure as the JSON and CSV outputs write it: the shortest digits that read back to the
// same single, without an exponent (100000 rather than 1e+05), which every spreadsheet and
// JSON reader takes. From 2^24 on a single is a whole number, and its whole digits are written
// as they are (1e15 as a single is 999999986991104, its exact value). Writes at out, which has room
// for kLongestFigure characters, and returns the end.
char* writeFigure(char* out, float value);

}  // namespace pyrelkin
