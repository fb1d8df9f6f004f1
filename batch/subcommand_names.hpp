#pragma once

#include <string_view>

namespace pyrelkin {

// The subcommands' names: the first argument that makes the command line a batch run.
inline constexpr std::string_view kQualify = "qualify";
inline constexpr std::string_view kClosing = "closing";

inline bool namesSubcommand(std::string_view argument) {
  return argument == kQualify || argument == kClosing;
}

}  // namespace pyrelkin
