#pragma once

#include <functional>

#include "console/devices/report_channel.hpp"
#include "console/devices/shell_command.hpp"
#include "console/screen/console.hpp"

namespace pyrelkin {

// Something the program does on its console, from its start to its end.
using Activity = std::function<void(Console& console, ReportChannel& channel)>;
// The same, with the shell commands' surroundings on the real terminal.
using TerminalActivity =
    std::function<void(Console& console, ReportChannel& channel, const ShellSurroundings& shell)>;

// Runs an activity the way the program runs everything: an error of a file, a device or the
// shell ends it through fatalStop, Ctrl+C in an entry line through stopOnBreak, and an activity
// that returns ends through endProgram. Returns the exit status.
int runGuarded(Console& console, ReportChannel& channel, const Activity& activity);

// Where the program's shell commands run, read once from its environment: the pager is the
// words of PAGER, or `more` when PAGER is unset or blank; the spooler's time limit is
// PYRELKIN_SPOOLER_TIMEOUT_MS milliseconds when that holds a positive whole number (for tests
// that cannot wait half a minute), else 30 seconds.
ShellSurroundings shellSurroundingsFromEnvironment();

// Runs an activity on the real terminal with the real print spooler: the terminal opened
// (status 2 and one line on stderr when it cannot be used; its signal dispositions installed
// with it), runGuarded, and the terminal given back however the activity ends (status 1 when
// the terminal went away, after every child still running has been ended). The terminal's keys
// are watched for Ctrl+C while the program waits for the spooler, in reports and shell
// commands alike.
int runOnRealTerminal(ShellSurroundings shell, const TerminalActivity& activity);

}  // namespace pyrelkin
