/*
 * Runs an activity on a console and turns its end into an exit status. runOnRealTerminal opens the
 * terminal, builds the console, key watch, printer and report channel on it, and sends the
 * activity through runGuarded. The cause of a ProgramError is noted on its way out and printed
 * after the terminal is closed.
 */
#include "app/program.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/stop_cause.hpp"
#include "console/devices/printer.hpp"
#include "console/host/running_children.hpp"
#include "console/stop/program_stop.hpp"
#include "console/terminal/curses_terminal.hpp"
#include "console/terminal/terminal.hpp"
#include "reference/program_module.hpp"

namespace pyrelkin {

int runGuarded(Console& console, ReportChannel& channel, const Activity& activity) {
  try {
    // The inner handlers stand inside the outer try, so a ProgramEnd thrown while fatalStop or
    // stopOnBreak runs is caught too.
    try {
      activity(console, channel);
      endProgram(channel);
    } catch (const ProgramError& error) {
      fatalStop(console, channel, error, kProgramModule);
    } catch (const BreakRequested&) {
      stopOnBreak(console, channel);
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

ShellSurroundings shellSurroundingsFromEnvironment() {
  ShellSurroundings surroundings;
  surroundings.pager = pagerCommand(std::getenv("PAGER"));
  if (const char* limit = std::getenv("PYRELKIN_SPOOLER_TIMEOUT_MS")) {
    char* end = nullptr;
    const long milliseconds = std::strtol(limit, &end, 10);
    // The whole value must be a number above zero: 500 is taken, while 500ms, 0 or an empty value
    // leaves the limit as it was.
    if (end != limit && *end == '\0' && milliseconds > 0) {
      surroundings.spoolerLimit = std::chrono::milliseconds(milliseconds);
    }
  }
  return surroundings;
}

int runOnRealTerminal(ShellSurroundings shell, const TerminalActivity& activity) {
  std::unique_ptr<CursesTerminal> terminal;
  try {
    terminal = CursesTerminal::open();
  } catch (const UnusableTerminal& error) {
    std::fprintf(stderr, "pyrelkin: %s\n", error.what());
    return 2;
  }

  int status = 1;
  // What stopped the program, said once the terminal is given back.
  std::string stopCause;
  try {
    Console console(*terminal);
    TerminalKeyWatch keys(*terminal);
    // Points at a local, so it holds only while this block runs.
    shell.keys = &keys;
    SpoolerPrinter printer({"lp", "-s"}, systemProcessStarter(), &keys, shell.spoolerLimit);
    ReportChannel channel(console, printer);
    status = runGuarded(console, channel, [&](Console& c, ReportChannel& r) {
      try {
        activity(c, r, shell);
      } catch (const ProgramError& error) {
        // Noted here because runGuarded reduces the error to a status; rethrown so that fatalStop
        // still runs.
        stopCause = stopCauseLine(error);
        throw;
      }
    });
  } catch (const TerminalGone&) {
    // Nothing more can be shown; what can be given back is given back below, and no child is
    // left running without its terminal.
    running_children::endAll();
    status = 1;
  }
  terminal.reset();
  if (!stopCause.empty()) {
    std::fputs(stopCause.c_str(), stderr);
    std::fflush(stderr);
  }
  return status;
}

}  // namespace pyrelkin
