#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

#include "console/host/descriptor.hpp"

namespace pyrelkin {

// The process that holds a file's lock, as the system's list of locks names it.
struct LockHolder {
  pid_t pid = 0;
  uid_t user = 0;
};

// A file opened to be read and, when asked, held: an exclusive flock on the file itself, which
// every process that may read the file can take, whoever owns it. The lock passes on to each
// new file put in its place (replaceFileAtomically locks the new file before it has the name).
struct HeldFile {
  int error = 0;  // the errno value of the open, or 0
  Descriptor file;
  struct stat seen {};  // the file opened, as fstat saw it
  bool held = false;    // this process holds the lock
  bool busy = false;    // another process holds it
  // The process that holds it, or none when the list of locks does not say.
  std::optional<LockHolder> heldBy;
};

// Opens name in folder (a descriptor, or AT_FDCWD for a path) with flags (O_RDONLY and the
// caller's own, O_NOFOLLOW among them or not) and O_CLOEXEC, and, when hold is asked and the
// file is a plain file, takes its lock without waiting. A lock taken on a file that lost its
// name meanwhile (another process put a new file in its place) is let go and the new file
// tried. Held or not, the file stays open to be read.
HeldFile openHeld(int folder, const std::string& name, int flags, bool hold);

// Who holds the flock of the file with this device and inode: the first holder in
// /proc/locks, with the owner of its process; none when it is not listed.
std::optional<LockHolder> lockHolder(dev_t device, ino_t inode);

}  // namespace pyrelkin
