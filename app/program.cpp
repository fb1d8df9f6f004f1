#include "app/program.hpp"

#include <csignal>
#include <cstdio>
#include <memory>

#include "console/terminal/curses_terminal.hpp"
#include "console/devices/printer.hpp"
#include "console/stop/program_stop.hpp"
#include "console/terminal/terminal.hpp"

namespace pyrelkin {

int runGuarded(Console& console, ReportChannel& channel, const Activity& activity) {
  try {
    try {
      activity(console, channel);
      endProgram(channel);
    } catch (const ProgramError& error) {
      fatalStop(console, channel, error);
    } catch (const BreakRequested&) {
      stopOnBreak(console, channel);
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

int runOnRealTerminal(const Activity& activity) {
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
    status = runGuarded(console, channel, activity);
  } catch (const TerminalGone&) {
    // Nothing more can be shown; what can be given back is given back below.
    status = 1;
  }
  terminal.reset();
  return status;
}

}  // namespace pyrelkin
