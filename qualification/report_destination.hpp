#pragma once

#include <string_view>

namespace pyrelkin {

// The values of ProgramState::reportDestination: where the report channel was last opened.
inline constexpr std::string_view kScreenDestination = "SCRN";
inline constexpr std::string_view kPrinterDestination = "PRINTER";

}  // namespace pyrelkin
