#include "console/host/file_in_place.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pyrelkin {

std::optional<FileAsSeen> fileAsSeen(int folder, const std::string& name, std::size_t largest) {
  const int descriptor =
      ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return std::nullopt;
  struct stat seen {};
  std::optional<FileAsSeen> file;
  if (::fstat(descriptor, &seen) == 0 && S_ISREG(seen.st_mode)) {
    file = FileAsSeen{seen.st_dev,          seen.st_ino,   seen.st_uid, seen.st_gid,
                      seen.st_mode & 07777, seen.st_nlink, {}};
    char chunk[4096];
    ssize_t count = 0;
    while (
        file->bytes.size() <= largest &&
        ((count = ::read(descriptor, chunk, sizeof chunk)) > 0 || (count < 0 && errno == EINTR))) {
      if (count > 0) file->bytes.append(chunk, static_cast<std::size_t>(count));
    }
    if (count < 0) file.reset();
  }
  ::close(descriptor);
  return file;
}

InPlaceRefusal refusalToReplace(int folder, const std::optional<FileAsSeen>& now,
                                const std::optional<FileAsSeen>& seen) {
  if (!now) return InPlaceRefusal::removed;
  if (!seen || now->device != seen->device || now->inode != seen->inode ||
      now->bytes != seen->bytes) {
    return InPlaceRefusal::changed;
  }
  if (now->owner != ::geteuid()) return InPlaceRefusal::anotherUsers;
  if ((now->mode & S_IWUSR) == 0) return InPlaceRefusal::readOnly;
  if (now->links > 1) return InPlaceRefusal::otherNames;
  if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) return InPlaceRefusal::closedFolder;
  return InPlaceRefusal::none;
}

}  // namespace pyrelkin
