#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pyrelkin {

// Puts bytes in place as the file name in folder so that the file is always whole, whatever
// moment the process is ended at (kill -9 or a power cut included): the bytes go to a file
// without a name in the same folder (or, where the file system has none of those, to a fixed
// temporary name), are flushed to the disk, the file takes its name (a finished copy named
// ".NAME.new" first, renamed over the old one), and the folder is flushed so that the name
// holds. The file gets mode (0600 when none: readable by its owner only). Returns 0, or the
// errno value of the step that failed; the old file then stays as it was.
int replaceFileAtomically(const std::string& folder, const std::string& name,
                          std::string_view bytes, std::optional<mode_t> mode);

// What a replacement of a file that is not the program's own keeps of the old one, and asks
// just before the rename: the new file takes the old one's mode and group, and goOn, given the
// folder's descriptor, says whether the old file may still be replaced (another program may
// have changed it meanwhile).
struct InPlaceTerms {
  mode_t mode = 0600;
  gid_t group = 0;
  std::function<bool(int folder)> goOn;
};

// replaceFileAtomically on those terms, the finished copy named ".NAME.PID.new" by the process's
// id, and nothing found in the folder removed; ECANCELED when goOn said no (the old file then
// stays as it was, and no copy is left beside it).
int replaceFileInPlace(const std::string& folder, const std::string& name, std::string_view bytes,
                       const InPlaceTerms& terms);

// Makes folder, and the folders above it that are missing, with mode 0700. A folder that is
// there already keeps its mode, and is taken only when it is no link (ELOOP), is the process's
// own and no one else may write in it (EPERM otherwise). Returns 0 or the errno value of the
// step that failed (ENOTDIR when something other than a folder is there).
int makePrivateFolder(const std::string& folder);

}  // namespace pyrelkin
