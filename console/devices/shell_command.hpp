#pragma once

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/devices/child_process.hpp"
#include "console/devices/spooler_job.hpp"
#include "console/screen/console.hpp"

namespace pyrelkin {

// A command handed to the system: a file of the office folder shown page by page through the
// pager, or sent unchanged to the print spooler, as a job titled with the file's name.
struct ShellCommand {
  enum class Action { page, print };
  Action action = Action::page;
  std::string file;
};

// The pager: the words of the PAGER variable's value when it holds any, else `more`, which
// waits at the end of the file, so that the last page stays until a key.
std::vector<std::string> pagerCommand(const char* pagerVariable);

// Where a shell command runs: the pager, the process starter, the folder its file is looked up
// in, the descriptor on which the pager's failures are reported, the keys watched while a file
// prints, and the spooler's time limit. The program fills the pager in once, from its
// environment, when it starts.
struct ShellSurroundings {
  std::vector<std::string> pager = {"more"};  // `more` when empty
  ProcessStarter* starter = nullptr;          // the system starter when null
  std::string directory;                      // the working directory when empty
  int reportDescriptor = STDERR_FILENO;
  KeyWatch* keys = nullptr;
  std::chrono::milliseconds spoolerLimit = kSpoolerQuietLimit;
};

// Runs a shell command; the caller redraws its screen afterwards. The file is
// looked up (letter case aside), opened, and handed to the command open, so that the command
// gets the file that was checked.
//
// The pager gets the terminal (its foreground and modes) and the file as /dev/fd/3; the
// terminal is taken back when it ends. A print keeps the program's screen and keyboard: the
// spooler reads the file in the background; Ctrl+C cancels it, other keys stay typed ahead for
// what follows, and a spooler quiet for the time limit is given up, with nothing queued.
//
// A missing file, or a command that cannot be found, fails or is cancelled, is reported as a
// shell would report it (on the terminal for the pager, on the program's screen for a print),
// followed by kPressReturnToContinue and a wait for Enter; the program then goes on. A command that
// cannot be started at all throws "Out of memory" or "Illegal function call".
void runShellCommand(Console& console, const ShellCommand& command,
                     const ShellSurroundings& surroundings);

}  // namespace pyrelkin
