#pragma once

#include <string_view>

namespace pyrelkin {

// The module the program names itself by on its stop screen and in the subcommands' messages
// of a data file that cannot be read ("File not found in module PYRELKIN at address 2B00:0110").
inline constexpr std::string_view kProgramModule = "PYRELKIN";

}  // namespace pyrelkin
