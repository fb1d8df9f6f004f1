#pragma once

#include <functional>

#include "console/screen/console.hpp"
#include "console/devices/report_channel.hpp"

namespace pyrelkin {

// Something the program does on its console, from its start to its end.
using Activity = std::function<void(Console& console, ReportChannel& channel)>;

// Runs an activity the way the program runs everything: an error of a file, a device or the
// shell ends it through fatalStop, Ctrl+C in an entry line through stopOnBreak, and an activity
// that returns ends through endProgram. Returns the exit status.
int runGuarded(Console& console, ReportChannel& channel, const Activity& activity);

// Runs an activity on the real terminal with the real print spooler: SIGPIPE set aside, the
// terminal opened (status 2 and one line on stderr when it cannot be used), runGuarded, and the
// terminal given back however the activity ends (status 1 when the terminal went away).
int runOnRealTerminal(const Activity& activity);

}  // namespace pyrelkin
