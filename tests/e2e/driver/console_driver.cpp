// A small program over the real terminal that runs one console service, for the end-to-end
// tests of services that no menu reaches yet. It starts and stops like the program itself:
// SIGPIPE set aside, device and shell errors ending in the fatal stop, the exit status from
// the program's end.
//
//   pyrelkin_console_driver print       a short report on the printer
//   pyrelkin_console_driver pager       TYPE PYRELKIN.DOC |MORE
//   pyrelkin_console_driver print-doc   TYPE PYRELKIN.DOC > PRN
//   pyrelkin_console_driver print-form  TYPE PYRFORM > PRN
//
// After the service it writes "DONE" and ends with status 0.

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/curses_terminal.hpp"
#include "console/printer.hpp"
#include "console/program_error.hpp"
#include "console/program_stop.hpp"
#include "console/report_channel.hpp"
#include "console/shell_command.hpp"

namespace {

using namespace pyrelkin;

// An 81-character line, an 80-character rule with its line end, 80 characters followed by
// more text, and a tabbed figure.
void printReport(ReportChannel& channel) {
  channel.openPrinter();
  channel.writeLine("PRINTED REPORT");
  channel.writeLine(std::string(80, 'A') + "B");
  channel.writeLine(std::string(80, '-'));
  channel.writeText(std::string(80, '='));
  channel.writeText("AFTER");
  channel.writeLine();
  channel.writeText("TOTAL");
  channel.tabTo(20);
  channel.writePicture("$$###,###.##", 1234.5f);
  channel.writeLine();
  channel.close();
}

bool runScenario(std::string_view scenario, Console& console, ReportChannel& channel) {
  if (scenario == "print") {
    console.printLine("PRINTING");
    printReport(channel);
  } else if (scenario == "pager") {
    runShellCommand(console, "TYPE PYRELKIN.DOC |MORE");
  } else if (scenario == "print-doc") {
    runShellCommand(console, "TYPE PYRELKIN.DOC > PRN");
  } else if (scenario == "print-form") {
    runShellCommand(console, "TYPE PYRFORM > PRN");
  } else {
    return false;
  }
  console.printLine("DONE");
  console.refresh();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s print|pager|print-doc|print-form\n", argv[0]);
    return 2;
  }
  const std::string_view scenario = argv[1];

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
    console.setScreenColours(kNormalBackground);
    console.clearScreen();
    try {
      try {
        if (!runScenario(scenario, console, channel)) {
          status = 2;
        } else {
          endProgram(channel);
        }
      } catch (const ProgramError& error) {
        fatalStop(console, channel, error);
      }
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
  } catch (const TerminalGone&) {
    status = 1;
  }
  terminal.reset();
  return status;
}
