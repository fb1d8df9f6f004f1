#pragma once

#include <array>
#include <string_view>

#include "console/screen/console.hpp"

namespace pyrelkin {

// The eight rows of the disclaimer, each exactly 80 characters, followed on the screen by the
// star row.
extern const std::array<std::string_view, 7> kDisclaimerRows;

// Start-up: the title and disclaimer screen; returns when Enter has been pressed.
void showTitleScreen(Console& console);

}  // namespace pyrelkin
