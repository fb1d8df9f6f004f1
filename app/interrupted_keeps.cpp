#include "app/interrupted_keeps.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "app/kept_buyer.hpp"
#include "batch/input_buffer.hpp"
#include "batch/input_error.hpp"
#include "console/host/held_file.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

namespace {

constexpr std::string_view kKeptSuffix = ".json";
constexpr std::string_view kCopySuffix = ".new";
constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// NAME of a ".NAME.new" whose NAME is a kept file's (not hidden, *.json); empty for any other.
std::string keptNameOf(std::string_view copy) {
  if (copy.size() <= 1 + kKeptSuffix.size() + kCopySuffix.size() || copy.front() != '.' ||
      !copy.ends_with(kCopySuffix)) {
    return {};
  }
  const std::string_view name = copy.substr(1, copy.size() - 1 - kCopySuffix.size());
  if (name.front() == '.' || !name.ends_with(kKeptSuffix)) return {};
  return std::string(name);
}

// Whether the open file reads as one whole buyer file, as --recover would take it up.
bool wholeBuyerFile(int file) {
  try {
    InputBuffer input(file, kLargestTakenUpFile);
    ProgramState scratch;
    takeUpBuyerFile(input, scratch);
    return true;
  } catch (const InputError&) {
    return false;
  }
}

bool earlier(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

void finishOne(int folder, const std::string& copyName, const std::string& name) {
  const HeldFile copy = openHeld(folder, copyName, kOpenFlags, true);
  // The program makes its copies as plain files only: a link (not followed) or anything else
  // by that name is no keep's.
  if (copy.error == ELOOP || (copy.file.open() && !S_ISREG(copy.seen.st_mode))) {
    ::unlinkat(folder, copyName.c_str(), 0);
    return;
  }
  if (!copy.held) return;
  const HeldFile kept = openHeld(folder, name, kOpenFlags, true);
  if (kept.error != 0 && kept.error != ENOENT) return;
  if (kept.file.open() && (!S_ISREG(kept.seen.st_mode) || !kept.held)) return;
  // A copy's change is never earlier than its file's when the keep wrote it: one at the same
  // moment is the later of two keeps made within one tick of the clock.
  const bool newest = !kept.file.open() || !earlier(copy.seen.st_mtim, kept.seen.st_mtim);
  if (newest && wholeBuyerFile(copy.file.get()) &&
      ::renameat(folder, copyName.c_str(), folder, name.c_str()) == 0) {
    ::fsync(folder);
    return;
  }
  ::unlinkat(folder, copyName.c_str(), 0);
}

}  // namespace

void finishInterruptedKeeps(int folder) {
  // The names first, then the changes: a folder is not changed while it is read.
  std::vector<std::pair<std::string, std::string>> found;
  const int listing = ::dup(folder);
  if (listing < 0) return;
  DIR* directory = ::fdopendir(listing);
  if (directory == nullptr) {
    ::close(listing);
    return;
  }
  ::rewinddir(directory);
  while (const dirent* entry = ::readdir(directory)) {
    std::string name = keptNameOf(entry->d_name);
    if (!name.empty()) found.emplace_back(entry->d_name, std::move(name));
  }
  ::closedir(directory);
  for (const auto& [copyName, name] : found) finishOne(folder, copyName, name);
}

}  // namespace pyrelkin
