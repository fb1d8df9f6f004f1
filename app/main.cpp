// pyrelkin: mortgage qualification and closing-cost estimates for real-estate offices.

#include <csignal>
#include <cstdio>

#include "app/program.hpp"
#include "console/curses_terminal.hpp"
#include "console/printer.hpp"
#include "console/report_channel.hpp"
#include "console/terminal.hpp"
#include "state/program_state.hpp"

int main() {
  using namespace pyrelkin;

  // A spooler that stops reading must be a write error of the printer, not the end of us.
  std::signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<CursesTerminal> terminal;
  try {
    terminal = CursesTerminal::open();
  } catch (const UnusableTerminal& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }

  int status = 1;
  try {
    Console console(*terminal);
    SpoolerPrinter printer;
    ReportChannel channel(console, printer);
    ProgramState state;
    status = runProgram(console, channel, state);
  } catch (const TerminalGone&) {
    // The terminal went away: nothing more can be shown; give back what can be given back.
    status = 1;
  }
  terminal.reset();
  return status;
}
