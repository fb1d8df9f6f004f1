#pragma once

#include "console/devices/shell_command.hpp"
#include "console/screen/console.hpp"

namespace pyrelkin {

// The documentation and the form file, handed to the command shell; the program never reads
// them itself. Each returns to the limits menu, which draws itself again.

// The instructions, the space bar, the documentation through the pager, then the normal
// colours again (the caller has switched to the plain colours before).
void viewProgramInformation(Console& console, const ShellSurroundings& shell);
// The printer notice, the space bar, then the documentation to the printer.
void printProgramInformation(Console& console, const ShellSurroundings& shell);
// The same notice and wait, then the form file to the printer.
void printFormFile(Console& console, const ShellSurroundings& shell);

}  // namespace pyrelkin
