#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/host/descriptor.hpp"

namespace pyrelkin {

// A file put in place whole, and the descriptor of the new file, or why it could not be.
struct Replacement {
  int error = 0;  // 0, or the errno value of the step that failed (the old file then stays)
  // The new file, open and under an exclusive flock taken before it had its name, so that a
  // lock held on the old file passes on to the new one with no moment between in which
  // another process could take it.
  Descriptor file;
};

// Puts bytes in place as the file name in the folder open at folder so that the file is always
// whole, whatever moment the process is ended at (kill -9 or a power cut included). The steps,
// in order, each one relative to the folder's descriptor, no link ever followed:
//   1. a ".NAME.new" left by a replacement that failed is removed;
//   2. a file without a name is opened in the folder (O_TMPFILE), or where the file system has
//      none of those, ".NAME.new" is made (O_EXCL, so never a link or a file found there);
//   3. the file is locked (flock), then the bytes are written;
//   4. its mode is set (mode, or 0600 when none: readable by its owner only);
//   5. it is flushed to the disk (fsync);
//   6. the unnamed file is named ".NAME.new" (linkat through /proc/self/fd);
//   7. ".NAME.new" is renamed over NAME (renameat: the old file is replaced in one step);
//   8. the folder is flushed (fsync), so that the name holds.
// Ended between 6 and 7, the folder holds a whole ".NAME.new" newer than NAME; before 6,
// NAME alone, as it was.
Replacement replaceFileAtomically(int folder, const std::string& name, std::string_view bytes,
                                  std::optional<mode_t> mode);

// A folder opened, or why not.
struct FolderOpening {
  int error = 0;
  Descriptor folder;
};

// Opens folder (O_DIRECTORY, without following a link) to be the process's own private
// folder: every file operation in it then goes through the descriptor. With make, the folder
// and the folders above it that are missing are made first, with mode 0700. A folder that is
// there already keeps its mode, and is taken only when it is no link (ELOOP), is the
// process's own and no one else may write in it (EPERM otherwise). The errors are the errno
// value of the step that failed (ENOTDIR when something other than a folder is there,
// ENOENT when it is missing and make is false).
FolderOpening openPrivateFolder(const std::string& folder, bool make);

}  // namespace pyrelkin
