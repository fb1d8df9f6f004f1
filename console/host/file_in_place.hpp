#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// What a replacement of such a file keeps of the old one, and asks just before the rename: the
// new file takes the old one's mode and group, and goOn, given the folder's descriptor, says
// whether the old file may still be replaced (another program may have changed it meanwhile).
struct InPlaceTerms {
  mode_t mode = 0600;
  gid_t group = 0;
  std::function<bool(int folder)> goOn;
};

// A replacement in place: 0 and the new file, open and under an exclusive flock taken before it
// had its name (the caller closes it, or holds it), or the errno value of the step that failed
// and -1.
struct InPlaceReplacement {
  int error = 0;
  int file = -1;
};

// Puts bytes in place as the file name in the folder open at folder, whole at every moment, as
// replaceFileAtomically does, but in a folder that is not the program's: the copy is a file
// without a name (O_TMPFILE) named ".NAME.PID.new" by the process's id once it is whole and
// flushed, or made under that name (O_EXCL) where the file system has no unnamed files; nothing
// found in the folder is removed or replaced but name itself. ECANCELED when goOn said no (the
// copy is then removed, and the old file stays as it was).
InPlaceReplacement replaceFileInPlace(int folder, const std::string& name, std::string_view bytes,
                                      const InPlaceTerms& terms);

// Whether the file as it is now (none when it is not there) may be replaced in the folder open
// at folder, seen being what it was when read or last written (none when that is not known: it
// counts as changed). Its owner and mode are judged as they are now.
InPlaceRefusal refusalToReplace(int folder, const std::optional<FileAsSeen>& now,
                                const std::optional<FileAsSeen>& seen);

}  // namespace pyrelkin
