#pragma once

#include <string>
#include <string_view>

#include "console/screen/console.hpp"
#include "console/stop/program_error.hpp"

namespace pyrelkin {

class ReportChannel;

// Closes every open channel (a print job is ended; its errors are not reported) and ends the
// program with status 0 by throwing ProgramEnd; main gives the terminal back and exits.
[[noreturn]] void endProgram(ReportChannel& channel);

// The stop on an error that nothing handles: the message with the module and its place, "Hit
// any key to return to system", a short pause, the discarded keys, one key, then endProgram.
[[noreturn]] void fatalStop(Console& console, ReportChannel& channel, const ProgramError& error,
                            std::string_view module);

// A place as the stop screen shows it: "2B00:0110".
std::string stopAddress(ErrorPlace place);

// The line the stop screen shows for an error: its message, the module the program names
// itself by and the place ("File not found in module NAME at address 2B00:0110").
std::string stopMessage(const ProgramError& error, std::string_view module);

// Ctrl+C in an entry line: "*Break*" at the cursor, then the same ending as fatalStop from
// "Hit any key to return to system" on.
[[noreturn]] void stopOnBreak(Console& console, ReportChannel& channel);

}  // namespace pyrelkin
