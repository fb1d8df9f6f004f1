#include "console/devices/file_lookup.hpp"

#include <system_error>

#include "console/text.hpp"

namespace pyrelkin {

std::optional<std::filesystem::path> findOfficeFile(std::string_view name,
                                                     const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path exact = folder / std::filesystem::path(name);
  if (std::filesystem::is_regular_file(exact, error)) return exact;

  const std::string wanted = upperCase(name);
  std::optional<std::filesystem::path> found;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string candidate = it->path().filename().string();
    if (upperCase(candidate) != wanted) continue;
    // Several spellings of one name: take the first in byte order, so the choice is stable.
    if (!found || candidate < found->filename().string()) found = it->path();
  }
  return found;
}

}  // namespace pyrelkin
