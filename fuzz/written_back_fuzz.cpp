// Any bytes taken up as --buyer takes them, then written back: unchanged, and with the salary
// changed and the conventional run gone, the file written is a buyer file that takes up to
// exactly the fields of the state written.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/kept_buyer.hpp"
#include "app/written_back.hpp"
#include "batch/input_error.hpp"

namespace {

// The file's bytes taken up into state: its id, or none when it is refused.
std::optional<std::string> takenUp(const std::string& bytes, pyrelkin::ProgramState& state) {
  const int file = ::memfd_create("buyer", MFD_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::optional<std::string> id;
  if (::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
      ::lseek(file, 0, SEEK_SET) == 0) {
    try {
      pyrelkin::InputBuffer input(file, pyrelkin::kLargestTakenUpFile);
      id = pyrelkin::takeUpBuyerFile(input, state);
    } catch (const pyrelkin::InputError&) {
    }
  }
  ::close(file);
  return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pyrelkin;
  const std::string read(reinterpret_cast<const char*>(data), size);
  ProgramState state;
  const std::optional<std::string> id = takenUp(read, state);
  if (!id) return 0;
  const nlohmann::ordered_json readFields = keptBuyerFields(state, *id);
  const auto takesUpTo = [&](const nlohmann::ordered_json& nowFields) {
    ProgramState again;
    const std::optional<std::string> idAgain =
        takenUp(writtenBackText(read, readFields, nowFields), again);
    return idAgain && *idAgain == *id && keptBuyerFields(again, *idAgain) == nowFields;
  };
  if (!takesUpTo(readFields)) std::abort();

  state.buyerItemsGiven[0] = true;
  state.buyer.annualSalary = 52000;
  state.lastTerms[0].reset();
  state.termsInEntry[0].reset();
  if (!takesUpTo(keptBuyerFields(state, *id))) std::abort();
  return 0;
}
