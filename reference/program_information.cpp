#include "reference/program_information.hpp"

namespace pyrelkin {

namespace {

void printerNotice(Console& console) {
  console.clearScreen();
  console.printLine();
  console.printLine();
  console.printLine("     *** MAKE SURE YOUR PRINTER IS ON AND READY ***");
  console.printLine();
  console.printLine("           PRESS THE SPACE BAR NOW ");
  console.waitForSpace();
}

}  // namespace

void viewProgramInformation(Console& console, const ShellSurroundings& shell) {
  console.clearScreen();
  console.printLine();
  console.printLine();
  // Two items of one line: the second does not fit after the first and so starts the next row.
  console.printText("     TO VIEW ADDITIONAL INFORMATION ON SCREEN ");
  console.printLine("     PRESS THE SPACE BAR WHEN YOU SEE -- MORE --");
  console.printLine();
  console.printLine("      PRESS THE SPACE BAR NOW ");
  console.waitForSpace();
  runShellCommand(console, kViewDocumentation, shell);
  // The screen is left as the pager left it; the menu clears it when it draws itself again.
  console.setScreenColours(kNormalBackground);
}

void printProgramInformation(Console& console, const ShellSurroundings& shell) {
  printerNotice(console);
  runShellCommand(console, kPrintDocumentation, shell);
}

void printFormFile(Console& console, const ShellSurroundings& shell) {
  printerNotice(console);
  runShellCommand(console, kPrintForm, shell);
}

}  // namespace pyrelkin
