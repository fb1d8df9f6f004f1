#include "app/program.hpp"

#include "app/options_menu.hpp"
#include "app/title_screen.hpp"
#include "console/program_stop.hpp"

namespace pyrelkin {

int runProgram(Console& console, ReportChannel& channel, ProgramState& state) {
  try {
    try {
      showTitleScreen(console);
      runOptionsMenu(console, channel, state);
    } catch (const ProgramError& error) {
      fatalStop(console, channel, error);
    } catch (const BreakRequested&) {
      stopOnBreak(console, channel);
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace pyrelkin
