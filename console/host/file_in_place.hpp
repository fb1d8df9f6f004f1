#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace pyrelkin {

// A file that is not the program's own (an office's buyer file) as the program read it, last
// wrote it, or finds it now: which file it is, whose, with what mode and how many names,
// holding what.
struct FileAsSeen {
  dev_t device = 0;
  ino_t inode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;  // its permissions
  nlink_t links = 1;
  std::string bytes;
};

// The regular file name in the folder open at folder as it is now (a link is not followed),
// read up to one byte past largest; none when there is no such file or it cannot be read.
std::optional<FileAsSeen> fileAsSeen(int folder, const std::string& name, std::size_t largest);

// Why such a file may not be replaced by a new one of other bytes and the same owner, group and
// mode, put in its place by a rename in its folder.
enum class InPlaceRefusal {
  none,
  readOnly,      // its owner may not write it
  anotherUsers,  // it is not this user's: the new one would be
  closedFolder,  // this user may not write in its folder, where the new one is made
  otherNames,    // it has hard links, which would keep the old bytes
  changed,       // it is not the file seen, or holds other bytes
  removed,       // it is not there any more
};

// Whether the file as it is now (none when it is not there) may be replaced in the folder open
// at folder, seen being what it was when read or last written (none when that is not known: it
// counts as changed). Its owner and mode are judged as they are now.
InPlaceRefusal refusalToReplace(int folder, const std::optional<FileAsSeen>& now,
                                const std::optional<FileAsSeen>& seen);

}  // namespace pyrelkin
