// pyrelkin-subcommands: `pyrelkin qualify` and `pyrelkin closing`, which the program starts for
// them. A program of its own, so that the interactive program carries no argument or JSON
// parser: their start-up (the C++ streams' initialisation among it) is paid only by a batch run.

#include "batch/subcommands.hpp"

int main(int argc, char* argv[]) { return pyrelkin::runSubcommand(argc, argv); }
