#pragma once

#include "console/devices/shell_command.hpp"
#include "console/screen/console.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// Options-menu choice G: the limits and information menu. Choices 1 to 4 load a data file and
// show its values (3 with the county screen between), 5 to 7 show or print the documentation
// and print the form file through shell, 8 returns.
void runLimitsMenu(Console& console, ProgramState& state, const ShellSurroundings& shell);

}  // namespace pyrelkin
