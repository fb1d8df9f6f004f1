#include "console/host/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/host/write_all.hpp"

namespace pyrelkin {

namespace {

// A descriptor closed at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Writes, sets the mode and flushes the open file; 0 or the errno value.
int fillFile(int fd, std::string_view bytes, mode_t mode) {
  if (const int failed = writeAll(fd, bytes); failed != 0) return failed;
  if (::fchmod(fd, mode) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

}  // namespace

int replaceFileAtomically(const std::string& folder, const std::string& name,
                          std::string_view bytes, std::optional<mode_t> mode) {
  const mode_t fileMode = mode.value_or(0600);
  const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() < 0) return errno;
  const std::string finished = "." + name + ".new";
  // A finished copy left by a run that was ended between its two steps is replaced.
  if (::unlinkat(directory.get(), finished.c_str(), 0) != 0 && errno != ENOENT) return errno;

  // A file without a name gets one only once it is whole, so no half-written file is ever seen
  // in the folder.
  {
    const Descriptor unnamed(
        ::openat(directory.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, fileMode));
    if (unnamed.get() >= 0) {
      if (const int failed = fillFile(unnamed.get(), bytes, fileMode); failed != 0) return failed;
      const std::string self = "/proc/self/fd/" + std::to_string(unnamed.get());
      if (::linkat(AT_FDCWD, self.c_str(), directory.get(), finished.c_str(), AT_SYMLINK_FOLLOW) !=
          0) {
        if (errno != ENOENT) return errno;
        // /proc is not mounted: the named way below.
      }
    }
  }
  if (::faccessat(directory.get(), finished.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) {
    const Descriptor named(::openat(directory.get(), finished.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, fileMode));
    if (named.get() < 0) return errno;
    if (const int failed = fillFile(named.get(), bytes, fileMode); failed != 0) {
      ::unlinkat(directory.get(), finished.c_str(), 0);
      return failed;
    }
  }
  if (::renameat(directory.get(), finished.c_str(), directory.get(), name.c_str()) != 0) {
    const int failed = errno;
    ::unlinkat(directory.get(), finished.c_str(), 0);
    return failed;
  }
  if (::fsync(directory.get()) != 0) return errno;
  return 0;
}

int makePrivateFolder(const std::string& folder) {
  if (folder.empty()) return ENOENT;
  // Each folder on the way, from the top; only the last one is the program's own.
  bool made = false;
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string step = folder.substr(0, end);
    made = ::mkdir(step.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) return errno;
    if (end == std::string::npos) break;
  }
  struct stat seen {};
  if (::lstat(folder.c_str(), &seen) != 0) return errno;
  // A link is not followed: what it points to is not the user's kept folder.
  if (S_ISLNK(seen.st_mode)) return ELOOP;
  if (!S_ISDIR(seen.st_mode)) return ENOTDIR;
  // A folder found there is used as it is, its mode never changed: only when it is the user's
  // own and no one else may write in it.
  if (!made && (seen.st_uid != ::geteuid() || (seen.st_mode & 022) != 0)) return EPERM;
  return 0;
}

}  // namespace pyrelkin
