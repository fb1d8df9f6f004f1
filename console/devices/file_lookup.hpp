#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pyrelkin {

// Finds the file the office keeps under name in folder: the exact name if it exists, otherwise
// a regular file whose name differs only in letter case (offices copy files from systems that
// ignore case). Nothing found: no value.
std::optional<std::filesystem::path> findOfficeFile(std::string_view name,
                                                     const std::filesystem::path& folder = ".");

}  // namespace pyrelkin
