#pragma once

#include "console/console.hpp"
#include "console/report_channel.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// The whole program on a console: the title screen, then the options menu until the program
// ends. Errors of files, devices and the shell end it through fatalStop, Ctrl+C in an entry line
// through stopOnBreak. Returns the exit status.
int runProgram(Console& console, ReportChannel& channel, ProgramState& state);

}  // namespace pyrelkin
