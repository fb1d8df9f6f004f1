#include "batch/figure_text.hpp"

#include <charconv>

namespace pyrelkin {

// The C++ library's shortest conversion in fixed form: exact on every target, x87 arithmetic
// included, where rounding by adding 2^52 is not.
char* writeFigure(char* out, float value) {
  return std::to_chars(out, out + kLongestFigure, value, std::chars_format::fixed).ptr;
}

}  // namespace pyrelkin
