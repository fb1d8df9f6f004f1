// pyrelkin: mortgage qualification and closing-cost estimates for real-estate offices.

#include <unistd.h>

#include <variant>

#include "app/command_line.hpp"
#include "app/options_menu.hpp"
#include "app/program.hpp"
#include "app/title_screen.hpp"
#include "state/program_state.hpp"

int main(int argc, char* argv[]) {
  using namespace pyrelkin;
  const CommandLineRequest request = readCommandLine(argc, argv, stdout, stderr);
  if (const auto* answered = std::get_if<Answered>(&request)) return answered->status;
  if (const auto* asked = std::get_if<SubcommandRun>(&request)) {
    return runSubcommand(*asked, STDIN_FILENO, STDOUT_FILENO, stderr);
  }
  return runOnRealTerminal(
      shellSurroundingsFromEnvironment(),
      [](Console& console, ReportChannel& channel, const ShellSurroundings& shell) {
        ProgramState state;
        showTitleScreen(console);
        runOptionsMenu(console, channel, state, shell);
      });
}
