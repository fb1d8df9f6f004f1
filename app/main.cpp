// pyrelkin: mortgage qualification and closing-cost estimates for real-estate offices.

#include "app/options_menu.hpp"
#include "app/program.hpp"
#include "app/title_screen.hpp"
#include "state/program_state.hpp"

int main() {
  using namespace pyrelkin;
  return runOnRealTerminal([](Console& console, ReportChannel& channel) {
    ProgramState state;
    showTitleScreen(console);
    runOptionsMenu(console, channel, state, ShellSurroundings{});
  });
}
