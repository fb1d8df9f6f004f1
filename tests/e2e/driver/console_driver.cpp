// A small program over the real terminal that runs one console service, for the end-to-end
// tests of services that no menu reaches yet. It starts and stops exactly as the program does,
// through runOnRealTerminal: device and shell errors end in the fatal stop, the exit status is
// the program's.
//
//   pyrelkin_console_driver print       a short report on the printer
//   pyrelkin_console_driver pager       TYPE PYRELKIN.DOC |MORE
//   pyrelkin_console_driver print-doc   TYPE PYRELKIN.DOC > PRN
//   pyrelkin_console_driver print-form  TYPE PYRFORM > PRN
//
// After the service it writes "DONE" and ends with status 0.

#include <cstdio>
#include <string>
#include <string_view>

#include "app/program.hpp"
#include "console/devices/report_channel.hpp"
#include "console/devices/shell_command.hpp"
#include "console/screen/console.hpp"
#include "reference/program_information.hpp"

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

bool isScenario(std::string_view name) {
  return name == "print" || name == "pager" || name == "print-doc" || name == "print-form";
}

void runScenario(std::string_view scenario, Console& console, ReportChannel& channel,
                 const ShellSurroundings& shell) {
  if (scenario == "print") {
    console.printLine("PRINTING");
    printReport(channel);
  } else if (scenario == "pager") {
    runShellCommand(console, kViewDocumentation, shell);
  } else if (scenario == "print-doc") {
    runShellCommand(console, kPrintDocumentation, shell);
  } else if (scenario == "print-form") {
    runShellCommand(console, kPrintForm, shell);
  }
  console.printLine("DONE");
  console.refresh();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view scenario = argc == 2 ? argv[1] : "";
  if (!isScenario(scenario)) {
    std::fprintf(stderr, "usage: %s print|pager|print-doc|print-form\n", argv[0]);
    return 2;
  }
  return runOnRealTerminal(
      shellSurroundingsFromEnvironment(),
      [scenario](Console& console, ReportChannel& channel, const ShellSurroundings& shell) {
        console.setScreenColours(kNormalBackground);
        console.clearScreen();
        runScenario(scenario, console, channel, shell);
      });
}
