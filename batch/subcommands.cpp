/*
 * Passes a run to its subcommand's function and returns that function's exit status.
 */
#include "batch/subcommands.hpp"

namespace pyrelkin {

int runSubcommand(const SubcommandRun& asked, int input, int output, std::FILE* err) {
  switch (asked.subcommand) {
    case Subcommand::qualify:
      return runQualify(asked.run, input, output, err);
    case Subcommand::closing:
      return runClosing(asked.run, input, output, err);
  }
  // Reached only by a value outside the enumerators.
  return exit_status::kUsage;
}

}  // namespace pyrelkin
