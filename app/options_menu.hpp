#pragma once

#include "console/devices/report_channel.hpp"
#include "console/devices/shell_command.hpp"
#include "console/screen/console.hpp"
#include "reference/office_lines.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// The menu screen with the office box of lines; leaves the cursor at the start of row 24.
void drawOptionsMenu(Console& console, const OfficeLines& lines);

// Reads one letter A to H (" LETTERS FROM A TO H ONLY" for other keys).
char readMenuChoice(Console& console);

// The main loop: read OFFICE.TXT into state.officeLines, draw the menu, read the choice, run the
// activity, until H ends the program.
// shell says how the information screens run their commands (the pager among them).
[[noreturn]] void runOptionsMenu(Console& console, ReportChannel& channel, ProgramState& state,
                                 const ShellSurroundings& shell);

// Choice H: the screen left cleared in grey on black, then the end of the program.
[[noreturn]] void exitProgram(Console& console, ReportChannel& channel);

}  // namespace pyrelkin
