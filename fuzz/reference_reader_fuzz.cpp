// Any bytes a data file could hold go through the reader until its end or its stop. It may not
// crash, loop or misbehave: every value is finite and never a negative zero, each value uses
// up at least one byte, a content without digits reads only zeros, and the only stops are
// "Input past end of file" and "Overflow".

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "reference/reference_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const bool hasDigits = content.find_first_of("0123456789") != std::string_view::npos;

  pyrelkin::ReferenceFileReader reader(content, {{1, 1}, {1, 2}, {1, 3}, {1, 4}});
  std::size_t values = 0;
  try {
    while (!reader.atEnd()) {
      const float value = reader.readNumber();
      if (!std::isfinite(value)) std::abort();
      if (value == 0.0f && std::signbit(value)) std::abort();
      if (!hasDigits && value != 0.0f) std::abort();
      if (++values > size) std::abort();
    }
    // At the end, a further value is always a stop.
    reader.readNumber();
    std::abort();
  } catch (const pyrelkin::ProgramError& error) {
    if (std::strcmp(error.what(), "Input past end of file") != 0 &&
        std::strcmp(error.what(), "Overflow") != 0) {
      std::abort();
    }
  }
  return 0;
}
