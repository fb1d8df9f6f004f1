/*
 * Finds a data file in a folder whatever the letter case of its name on disk, and opens a file for
 * reading only if it is a regular one. The lookup tries the name as given and lists the folder
 * only when that fails, then returns the spelling on disk, alone or joined to the folder.
 */
#include "console/devices/file_lookup.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/text.hpp"

namespace pyrelkin {

namespace {

bool isRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string joined(const std::string& folder, std::string_view name) {
  // "data" and "data/" both lead to "data/NAME"; an empty folder leaves the bare name, relative to
  // the working directory.
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

// Closes the folder listing however the search ends.
struct FolderListing {
  explicit FolderListing(const std::string& folder) : dir(::opendir(folder.c_str())) {}
  ~FolderListing() {
    if (dir != nullptr) ::closedir(dir);
  }
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;
  DIR* dir;
};

}  // namespace

std::optional<std::string> findOfficeFileName(std::string_view name, const std::string& folder) {
  if (isRegularFile(joined(folder, name))) return std::string(name);

  const std::string wanted = upperCase(name);
  std::optional<std::string> found;
  FolderListing listing(folder);
  // A folder that cannot be listed gives the same empty result as a name that is not there.
  if (listing.dir == nullptr) return found;
  while (const dirent* entry = ::readdir(listing.dir)) {
    const std::string candidate = entry->d_name;
    if (upperCase(candidate) != wanted) continue;
    // A directory whose name matches is passed over, and the search goes on.
    if (!isRegularFile(joined(folder, candidate))) continue;
    // Several spellings of one name: take the first in byte order, so the choice is stable.
    if (!found || candidate < *found) found = candidate;
  }
  return found;
}

std::optional<std::string> findOfficeFile(std::string_view name, const std::string& folder) {
  const auto found = findOfficeFileName(name, folder);
  if (!found) return found;
  return joined(folder, *found);
}

int openRegularFile(const std::string& path) {
  // O_NONBLOCK keeps the open from hanging on a pipe that has no writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return -1;
  struct stat status {};
  // Checking the descriptor instead of the path tests the very file that was opened, even if the
  // name has since been given to another.
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    // Set after the close, which may change errno itself; the caller sees anything but a regular
    // file as missing.
    errno = ENOENT;
    return -1;
  }
  return descriptor;
}

}  // namespace pyrelkin
