#pragma once

#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/devices/child_process.hpp"
#include "console/screen/console.hpp"

namespace pyrelkin {

// What a command line asks for: show a file page by page ("TYPE <file> |MORE") or send it to
// the printer ("TYPE <file> > PRN").
struct ShellCommand {
  enum class Action { page, print };
  std::string file;
  Action action = Action::page;
};

// Reads "TYPE <file> |MORE" or "TYPE <file> > PRN" (words in any letter case, the blanks
// around | and > optional); nullopt for anything else.
std::optional<ShellCommand> parseShellCommand(std::string_view commandLine);

// The pager: the words of the PAGER variable's value when it holds any, else `more -e`
// (which returns at the end of the file instead of waiting there).
std::vector<std::string> pagerCommand(const char* pagerVariable);

// Where a shell command runs: the pager, the process starter, the folder its file is looked up
// in, and the descriptor on which it reports a missing file or a failed command. The program
// fills the pager in once, from its environment, when it starts.
struct ShellSurroundings {
  std::vector<std::string> pager = {"more", "-e"};  // `more -e` when empty
  ProcessStarter* starter = nullptr;                // the system starter when null
  std::string directory;                            // the working directory when empty
  int reportDescriptor = STDERR_FILENO;
};

// Runs one of the program's command lines with the terminal handed over to the command, and
// takes the terminal back afterwards; the caller redraws its screen. A missing file or a
// command that cannot be found or fails is reported the way a shell would report it, and one
// key is awaited so that the user can read it; the program then goes on. A command that
// cannot be started at all throws "Out of memory" or "Illegal function call", as does a
// command line of another form.
void runShellCommand(Console& console, std::string_view commandLine,
                     const ShellSurroundings& surroundings);

}  // namespace pyrelkin
