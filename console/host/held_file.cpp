#include "console/host/held_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pyrelkin {

namespace {

// Whether name in folder is still the file open as seen.
bool stillNamed(int folder, const std::string& name, int flags, const struct stat& seen) {
  struct stat now {};
  const int statFlags = (flags & O_NOFOLLOW) != 0 ? AT_SYMLINK_NOFOLLOW : 0;
  return ::fstatat(folder, name.c_str(), &now, statFlags) == 0 && now.st_dev == seen.st_dev &&
         now.st_ino == seen.st_ino;
}

}  // namespace

HeldFile openHeld(int folder, const std::string& name, int flags, bool hold) {
  // A few tries: each new one follows a file put in place of the last (a keep of the holder).
  constexpr int kTries = 8;
  HeldFile opened;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    opened = HeldFile();
    opened.file = Descriptor(::openat(folder, name.c_str(), flags | O_CLOEXEC));
    if (!opened.file.open()) {
      opened.error = errno;
      return opened;
    }
    if (::fstat(opened.file.get(), &opened.seen) != 0) {
      opened.error = errno;
      opened.file.reset();
      return opened;
    }
    if (!hold || !S_ISREG(opened.seen.st_mode)) return opened;
    if (::flock(opened.file.get(), LOCK_EX | LOCK_NB) != 0) {
      // A file system without locks: the file is taken as if held, as it would be without them.
      opened.held = errno != EWOULDBLOCK;
      opened.busy = !opened.held;
      if (opened.held) return opened;
      opened.heldBy = lockHolder(opened.seen.st_dev, opened.seen.st_ino);
      return opened;
    }
    opened.held = true;
    if (stillNamed(folder, name, flags, opened.seen)) return opened;
  }
  return opened;
}

std::optional<LockHolder> lockHolder(dev_t device, ino_t inode) {
  // Lines such as "1: FLOCK  ADVISORY  WRITE 4711 fe:00:10952815 0 EOF"; a waiting lock is
  // listed with "->" after its number.
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%lu", ::major(device), ::minor(device),
                static_cast<unsigned long>(inode));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream words(line);
    std::string number, kind, advisory, access, pid, where;
    words >> number >> kind;
    if (kind == "->" || kind != "FLOCK") continue;
    words >> advisory >> access >> pid >> where;
    if (where != file) continue;
    LockHolder holder;
    holder.pid = static_cast<pid_t>(std::strtol(pid.c_str(), nullptr, 10));
    struct stat process {};
    const std::string folder = "/proc/" + pid;
    if (holder.pid <= 0 || ::stat(folder.c_str(), &process) != 0) return std::nullopt;
    holder.user = process.st_uid;
    return holder;
  }
  return std::nullopt;
}

}  // namespace pyrelkin
