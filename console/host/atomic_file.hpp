#pragma once

#include <sys/types.h>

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

// Makes folder, and the folders above it that are missing, with mode 0700. A folder that is
// there already keeps its mode, and is taken only when it is no link (ELOOP), is the process's
// own and no one else may write in it (EPERM otherwise). Returns 0 or the errno value of the
// step that failed (ENOTDIR when something other than a folder is there).
int makePrivateFolder(const std::string& folder);

}  // namespace pyrelkin
