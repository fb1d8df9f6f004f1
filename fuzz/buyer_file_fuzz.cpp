// Any bytes as a buyer file (JSON or CSV): every record is either taken, with every figure a
// finite single, or refused with an InputError naming its place; nothing else escapes, and no
// message carries a control byte to the terminal.

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "batch/buyer_record.hpp"
#include "batch/input_error.hpp"
#include "batch/record_source.hpp"

namespace {

bool showable(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pyrelkin;
  const int file = ::memfd_create("buyers", MFD_CLOEXEC);
  if (file < 0) return 0;
  if (::write(file, data, size) != static_cast<ssize_t>(size) || ::lseek(file, 0, SEEK_SET) != 0) {
    ::close(file);
    return 0;
  }
  NeededGroups needed{};
  needed[static_cast<std::size_t>(FieldGroup::buyer)] = Need::whole;
  try {
    InputBuffer input(file);
    const auto records = openRecordSource(input);
    FieldRecord record;
    BuyerRecord buyer;
    while (records->next(record)) {
      takeBuyerRecord(record, needed, buyer);
      if (!std::isfinite(buyer.buyer.annualSalary) || !(buyer.buyer.paymentYears >= 1)) {
        std::abort();
      }
      if (!showable(buyer.id)) std::abort();
    }
  } catch (const InputError& error) {
    if (!showable(error.field()) || !showable(error.what())) std::abort();
  }
  ::close(file);
  return 0;
}
