/*
 * Reads a file with its identity, judges whether it may be replaced, and swaps in a new one by
 * rename. A caller takes a snapshot with fileAsSeen, later compares a fresh one through
 * refusalToReplace, and can repeat that test in goOn, which runs between the finished copy and the
 * rename. Until the rename, failures leave the old file untouched.
 */
#include "console/host/file_in_place.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/host/write_all.hpp"

namespace pyrelkin {

std::optional<FileAsSeen> fileAsSeen(int folder, const std::string& name, std::size_t largest) {
  // O_NONBLOCK keeps the open from hanging on a pipe that has no writer; the type is checked
  // afterwards on the descriptor, so the file examined is the one read.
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
    // An interrupted read is tried again. Reading stops once more than largest bytes are held, so
    // a longer result marks a file over the limit.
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

namespace {

// Locks the copy no other process has seen yet, writes it, gives it the group and the mode (the
// group first: a change of group may clear the set-group-ID bit) and flushes it; 0 or the
// errno value.
int fillCopy(int file, std::string_view bytes, const InPlaceTerms& terms) {
  if (::flock(file, LOCK_EX | LOCK_NB) != 0) return errno;
  if (const int failed = writeAll(file, bytes); failed != 0) return failed;
  // An owner of -1 leaves the owner as it is.
  if (::fchown(file, static_cast<uid_t>(-1), terms.group) != 0) return errno;
  // The mode given at opening was cut by the umask; this sets it in full.
  if (::fchmod(file, terms.mode) != 0) return errno;
  if (::fsync(file) != 0) return errno;
  return 0;
}

InPlaceReplacement failed(int error, int file) {
  if (file >= 0) ::close(file);
  return {error, -1};
}

}  // namespace

InPlaceReplacement replaceFileInPlace(int folder, const std::string& name, std::string_view bytes,
                                      const InPlaceTerms& terms) {
  const std::string copy = "." + name + "." + std::to_string(::getpid()) + ".new";
  int file = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, terms.mode);
  bool named = false;
  if (file >= 0) {
    // No unlink is needed here: a file without a name vanishes when closed.
    if (const int error = fillCopy(file, bytes, terms); error != 0) return failed(error, file);
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    named = ::linkat(AT_FDCWD, self.c_str(), folder, copy.c_str(), AT_SYMLINK_FOLLOW) == 0;
    // ENOENT: /proc is not mounted; the named way below. EEXIST: the name is taken, and stays.
    if (!named && errno != ENOENT) return failed(errno, file);
    if (!named) ::close(file);
  }
  if (!named) {
    file = ::openat(folder, copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    terms.mode);
    if (file < 0) return failed(errno, -1);
    if (const int error = fillCopy(file, bytes, terms); error != 0) {
      ::unlinkat(folder, copy.c_str(), 0);
      return failed(error, file);
    }
  }
  // Asked last, when the slow writing and flushing are done, to keep the time between the answer
  // and the rename short. An empty goOn counts as yes.
  if (terms.goOn && !terms.goOn(folder)) {
    ::unlinkat(folder, copy.c_str(), 0);
    return failed(ECANCELED, file);
  }
  if (::renameat(folder, copy.c_str(), folder, name.c_str()) != 0) {
    // Saved first, because unlinkat may overwrite errno.
    const int error = errno;
    ::unlinkat(folder, copy.c_str(), 0);
    return failed(error, file);
  }
  // An error from here on comes after the rename: name already holds the new bytes.
  if (::fsync(folder) != 0) return failed(errno, file);
  return {0, file};
}

InPlaceRefusal refusalToReplace(int folder, const std::optional<FileAsSeen>& now,
                                const std::optional<FileAsSeen>& seen) {
  if (!now) return InPlaceRefusal::removed;
  // Another inode counts as changed even with equal bytes, while a file rewritten in place with
  // the same bytes still passes.
  if (!seen || now->device != seen->device || now->inode != seen->inode ||
      now->bytes != seen->bytes) {
    return InPlaceRefusal::changed;
  }
  if (now->owner != ::geteuid()) return InPlaceRefusal::anotherUsers;
  if ((now->mode & S_IWUSR) == 0) return InPlaceRefusal::readOnly;
  if (now->links > 1) return InPlaceRefusal::otherNames;
  // AT_EACCESS tests the effective user, the same one the owner was compared with.
  if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) return InPlaceRefusal::closedFolder;
  return InPlaceRefusal::none;
}

}  // namespace pyrelkin
