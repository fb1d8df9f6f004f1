// pyrelkin: mortgage qualification and closing-cost estimates for real-estate offices.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include "app/command_line.hpp"
#include "app/options_menu.hpp"
#include "app/program.hpp"
#include "app/session_keeper.hpp"
#include "app/title_screen.hpp"
#include "server/serve_command.hpp"
#include "state/program_state.hpp"

int main(int argc, char* argv[]) {
  using namespace pyrelkin;
  const CommandLineRequest request = readCommandLine(argc, argv, stdout, stderr);
  if (const auto* answered = std::get_if<Answered>(&request)) return answered->status;
  if (const auto* asked = std::get_if<SubcommandRun>(&request)) {
    return runSubcommand(*asked, STDIN_FILENO, STDOUT_FILENO, stderr);
  }
  if (std::holds_alternative<KeptListing>(request)) return listKeptFiles(stdout, stderr);
  if (const auto* serve = std::get_if<ServeSettings>(&request)) return runServe(*serve, stderr);
  // A file to take up is read before the terminal is touched.
  ProgramState state;
  StartInteractive start = std::get<StartInteractive>(request);
  start.command = startedCommand(argv[0]);
  auto keeping = startKeeping(start, state, stderr);
  if (const int* refused = std::get_if<int>(&keeping)) return *refused;
  // None when the office keeps nothing: nothing is written, and nothing said at the end.
  const std::unique_ptr<SessionKeeper>& keeper = std::get<std::unique_ptr<SessionKeeper>>(keeping);
  state.keeping = keeper.get();
  const int status = runOnRealTerminal(
      shellSurroundingsFromEnvironment(),
      [&state](Console& console, ReportChannel& channel, const ShellSurroundings& shell) {
        showTitleScreen(console);
        runOptionsMenu(console, channel, state, shell);
      });
  // The terminal has been given back: where the figures are, or why they could not be kept.
  const std::string line = keeper ? keeper->endLine() : std::string();
  if (!line.empty()) {
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  }
  return status;
}
