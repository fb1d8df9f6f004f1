#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pyrelkin {

// Finds the file the office keeps under name in folder: the exact name if it is a regular
// file, otherwise a regular file whose name differs only in letter case (offices copy files
// from systems that ignore case). Gives the name as the folder spells it; nothing found: no
// value.
std::optional<std::string> findOfficeFileName(std::string_view name,
                                              const std::string& folder = ".");

// The same, as a path: folder, a slash and the name found.
std::optional<std::string> findOfficeFile(std::string_view name, const std::string& folder = ".");

// Opens path for reading, only when it is a regular file, and without waiting: should the name
// have been replaced by a FIFO since it was looked up, opening it must not wait for a writer.
// The descriptor (close-on-exec), or -1 with errno set; a file of another type is ENOENT.
int openRegularFile(const std::string& path);

}  // namespace pyrelkin
