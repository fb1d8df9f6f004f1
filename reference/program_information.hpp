#pragma once

#include "console/devices/shell_command.hpp"
#include "console/screen/console.hpp"

namespace pyrelkin {

// The documentation and the form file, handed to the command shell; the program never reads
// them itself. Each returns to the limits menu, which draws itself again.

// The three commands, each what its DOS command line stood for: "TYPE PYRELKIN.DOC |MORE",
// "TYPE PYRELKIN.DOC > PRN" and "TYPE PYRFORM > PRN".
inline const ShellCommand kViewDocumentation{ShellCommand::Action::page, "PYRELKIN.DOC"};
inline const ShellCommand kPrintDocumentation{ShellCommand::Action::print, "PYRELKIN.DOC"};
inline const ShellCommand kPrintForm{ShellCommand::Action::print, "PYRFORM"};

// The instructions, the space bar, the documentation through the pager, then the normal
// colours again (the caller has switched to the plain colours before).
void viewProgramInformation(Console& console, const ShellSurroundings& shell);
// The printer notice, the space bar, then the documentation to the printer.
void printProgramInformation(Console& console, const ShellSurroundings& shell);
// The same notice and wait, then the form file to the printer.
void printFormFile(Console& console, const ShellSurroundings& shell);

}  // namespace pyrelkin
