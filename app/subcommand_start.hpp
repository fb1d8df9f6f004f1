#pragma once

namespace pyrelkin {

// Hands a command line whose first argument names a subcommand (`pyrelkin qualify ...`) to the
// subcommands' own program, which takes the process over with the same arguments: the one
// beside this program's file (a build folder), else the installed one. Returns only when it
// cannot be started: the exit status then (69, with a message on standard error).
int startSubcommand(char* argv[]);

}  // namespace pyrelkin
