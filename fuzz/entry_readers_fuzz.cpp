// Any line the keyboard could deliver, and more (every byte value, any length), goes through
// both entry-line readers. Neither may crash or misbehave; an accepted number is finite and
// never a negative zero, a refused one carries no value, and a text item is part of the line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/entry/entry_readers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  const pyrelkin::NumberReading reading = pyrelkin::readNumber(line);
  if (reading.status == pyrelkin::NumberStatus::accepted) {
    if (!std::isfinite(reading.value)) std::abort();
    if (reading.value == 0.0f && std::signbit(reading.value)) std::abort();
  } else if (reading.value != 0.0f) {
    std::abort();
  }

  if (const auto item = pyrelkin::readTextItem(line)) {
    if (item->size() > line.size() || line.find(*item) == std::string_view::npos) std::abort();
  }
  return 0;
}
