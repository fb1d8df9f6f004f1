/*
 * Records printer calls for tests; openTitled stores its title before open can throw, so a refused
 * open leaves a title but no count.
 */
#include "tests/support/recording_printer.hpp"

#include "console/stop/program_error.hpp"

namespace pyrelkin::test_support {

void RecordingPrinter::open() {
  if (failOpen) throw ProgramError("Device unavailable", ErrorPlace{0x1A00, 0x0030});
  ++opens;
}

void RecordingPrinter::openTitled(std::string_view title) {
  titles.emplace_back(title);
  open();
}

void RecordingPrinter::write(std::string_view bytes) {
  bytes_ += bytes;
  ++writes;
}

}  // namespace pyrelkin::test_support
