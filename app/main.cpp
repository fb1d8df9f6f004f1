// pyrelkin: mortgage qualification and closing-cost estimates for real-estate offices.

#include "app/command_line.hpp"
#include "app/options_menu.hpp"
#include "app/program.hpp"
#include "app/subcommand_start.hpp"
#include "app/title_screen.hpp"
#include "batch/subcommand_names.hpp"
#include "state/program_state.hpp"

int main(int argc, char* argv[]) {
  using namespace pyrelkin;
  if (argc > 1 && namesSubcommand(argv[1])) return startSubcommand(argv);
  if (const auto answered = answerCommandLine(argc, argv, stdout, stderr)) return *answered;
  return runOnRealTerminal(
      shellSurroundingsFromEnvironment(),
      [](Console& console, ReportChannel& channel, const ShellSurroundings& shell) {
        ProgramState state;
        showTitleScreen(console);
        runOptionsMenu(console, channel, state, shell);
      });
}
