#include "console/host/atomic_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/host/write_all.hpp"

namespace pyrelkin {

namespace {

// Locks, writes, sets the mode and flushes the open file; 0 or the errno value.
int fillFile(int fd, std::string_view bytes, mode_t mode) {
  // A file no other process has seen yet: the lock is free.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno;
  if (const int failed = writeAll(fd, bytes); failed != 0) return failed;
  if (::fchmod(fd, mode) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

Replacement failed(int error) { return Replacement{error, Descriptor()}; }

}  // namespace

Replacement replaceFileAtomically(int folder, const std::string& name, std::string_view bytes,
                                  std::optional<mode_t> mode) {
  const mode_t fileMode = mode.value_or(0600);
  const std::string finished = "." + name + ".new";
  if (::unlinkat(folder, finished.c_str(), 0) != 0 && errno != ENOENT) return failed(errno);

  // A file without a name gets one only once it is whole, so no half-written file is ever seen
  // in the folder.
  Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, fileMode));
  bool named = false;
  if (file.open()) {
    if (const int error = fillFile(file.get(), bytes, fileMode); error != 0) return failed(error);
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    named = ::linkat(AT_FDCWD, self.c_str(), folder, finished.c_str(), AT_SYMLINK_FOLLOW) == 0;
    // Without /proc mounted (ENOENT) the named way below; any other failure is the keep's.
    if (!named && errno != ENOENT) return failed(errno);
    if (!named) file.reset();
  }
  if (!named) {
    file = Descriptor(::openat(folder, finished.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fileMode));
    if (!file.open()) return failed(errno);
    if (const int error = fillFile(file.get(), bytes, fileMode); error != 0) {
      ::unlinkat(folder, finished.c_str(), 0);
      return failed(error);
    }
  }
  if (::renameat(folder, finished.c_str(), folder, name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder, finished.c_str(), 0);
    return failed(error);
  }
  if (::fsync(folder) != 0) return failed(errno);
  return Replacement{0, std::move(file)};
}

FolderOpening openPrivateFolder(const std::string& folder, bool make) {
  if (folder.empty()) return {ENOENT, Descriptor()};
  // Each folder on the way, from the top; only the last one is the program's own.
  for (std::size_t end = folder.find('/', 1); make; end = folder.find('/', end + 1)) {
    const std::string step = folder.substr(0, end);
    if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return {errno, Descriptor()};
    if (end == std::string::npos) break;
  }
  // Opened without following a link: what a link points to is not the user's kept folder.
  Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!opened.open()) {
    const int error = errno;
    struct stat seen {};
    // A link refused by O_NOFOLLOW shows as "not a directory": said as the link it is.
    if (error == ENOTDIR && ::lstat(folder.c_str(), &seen) == 0 && S_ISLNK(seen.st_mode)) {
      return {ELOOP, Descriptor()};
    }
    return {error, Descriptor()};
  }
  struct stat seen {};
  if (::fstat(opened.get(), &seen) != 0) return {errno, Descriptor()};
  // A folder found there is used as it is, its mode never changed: only when it is the user's
  // own and no one else may write in it. One made here is 0700 or less (the umask).
  if (seen.st_uid != ::geteuid() || (seen.st_mode & 022) != 0) return {EPERM, Descriptor()};
  return {0, std::move(opened)};
}

}  // namespace pyrelkin
