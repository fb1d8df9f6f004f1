/*
 * Checks the ways the program comes to its end: a fatal error, a break and a plain finish. A test
 * sets up the scripted screen, queues keys where the stop waits for one, and usually passes the
 * stop as a lambda to run, which turns the thrown ProgramEnd into a status. Afterwards it reads
 * the rows, the cursor, the pause count and the printer's counters. Keys must be queued before the
 * stop starts, because it reads them while it runs.
 */
#include "console/stop/program_stop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/devices/report_channel.hpp"
#include "console/stop/program_error.hpp"
#include "reference/program_module.hpp"
#include "tests/support/recording_printer.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

using test_support::ScriptedConsole;
using test_support::ScriptExhausted;

struct StopFixture : test_support::ConsoleWithPrinter {
  // Runs the stop and returns the exit status it ends with.
  template <typename Stop>
  int run(Stop stop) {
    try {
      // Only ProgramEnd is caught here, so a ScriptExhausted from a stop that wants more keys
      // passes through and fails the test.
      stop();
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    // Reached only when the stop returns normally; -1 also fails the comparison with status 0.
    ADD_FAILURE() << "the stop did not end the program";
    return -1;
  }
};

TEST(FatalStop, ShowsMessageAndPlaceThenEndsAfterOneKey) {
  StopFixture f;
  f.screen.console.printLine("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN");
  // No line end follows this text, so the expected rows show that the stop moves to a new row
  // before its message.
  f.screen.console.printText("HALF A ROW");
  f.channel.openPrinter();
  f.screen.terminal.typeAfterDiscard({"x"});

  const int status = f.run([&] {
    fatalStop(f.screen.console, f.channel,
              ProgramError("Device timeout", ErrorPlace{0x1A00, 0x0070}), kProgramModule);
  });

  EXPECT_EQ(status, 0);
  const std::vector<std::string> expected{
      "MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN",
      "HALF A ROW",
      "Device timeout in module PYRELKIN at address 1A00:0070",
      "",
      "Hit any key to return to system",
  };
  const auto rows = f.screen.rows();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5), expected) << f.screen.text();
  // The final line end leaves the cursor at the start of the next row.
  EXPECT_EQ(f.screen.console.screen().row(), 6);
  EXPECT_EQ(f.screen.console.screen().column(), 1);
  EXPECT_EQ(f.screen.terminal.pauses(), 1);
  EXPECT_EQ(f.screen.terminal.keysLeft(), 0u);
  // The print job was ended on the way out without a report of its outcome.
  EXPECT_FALSE(f.channel.isOpen());
  EXPECT_EQ(f.printer.abandons, 1);
  EXPECT_EQ(f.printer.closes, 0);
}

TEST(FatalStop, PlaceIsTwoGroupsOfFourUpperCaseHexDigits) {
  StopFixture f;
  f.screen.terminal.typeAfterDiscard({"x"});
  f.run([&] {
    fatalStop(f.screen.console, f.channel, ProgramError("File not found", ErrorPlace{0xB, 0xAC}),
              kProgramModule);
  });
  // The stop starts with a line end even on an empty screen, so the message is in the second row,
  // index 1.
  EXPECT_EQ(f.screen.rows()[1], "File not found in module PYRELKIN at address 000B:00AC");
}

// Keys typed before and during the pause (a user hammering Enter at a frozen prompt) are
// thrown away: only a key typed after the pause ends the program.
TEST(FatalStop, KeysTypedBeforeThePauseDoNotEndTheProgram) {
  StopFixture f;
  // All three keys are dropped at the pause, the wait finds the script empty, and ScriptExhausted
  // comes out instead of ProgramEnd; hence no call of run.
  f.screen.terminal.type({"\r", "\r", "a"});
  EXPECT_THROW(
      fatalStop(f.screen.console, f.channel,
                ProgramError("Device timeout", ErrorPlace{0x1A00, 0x0070}), kProgramModule),
      ScriptExhausted);
  EXPECT_EQ(f.screen.rows()[3], "Hit any key to return to system");
}

TEST(FatalStop, AtTheBottomTheTextWindowScrolls) {
  StopFixture f;
  for (int i = 1; i < 24; ++i) f.screen.console.printLine("ROW " + std::to_string(i));
  // LAST stands on row 24. The line ends before the message, after it, after the empty row and
  // after the notice scroll four times, which takes it to row 20, index 19.
  f.screen.console.printText("LAST");
  f.screen.terminal.typeAfterDiscard({"x"});
  f.run([&] {
    fatalStop(f.screen.console, f.channel, ProgramError("Disk not ready", ErrorPlace{1, 2}),
              kProgramModule);
  });
  const auto rows = f.screen.rows();
  EXPECT_EQ(rows[19], "LAST");
  EXPECT_EQ(rows[20], "Disk not ready in module PYRELKIN at address 0001:0002");
  EXPECT_EQ(rows[21], "");
  EXPECT_EQ(rows[22], "Hit any key to return to system");
  EXPECT_EQ(rows[23], "");
}

TEST(StopOnBreak, BreakFollowsTheTypedTextAndTheNoticeTheNextRow) {
  StopFixture f;
  f.screen.console.printText("ANNUAL SALARY? 45");
  f.screen.terminal.typeAfterDiscard({"x"});
  EXPECT_EQ(f.run([&] { stopOnBreak(f.screen.console, f.channel); }), 0);
  EXPECT_EQ(f.screen.rows()[0], "ANNUAL SALARY? 45*Break*");
  EXPECT_EQ(f.screen.rows()[1], "Hit any key to return to system");
  EXPECT_EQ(f.screen.terminal.pauses(), 1);
  EXPECT_EQ(f.screen.terminal.keysLeft(), 0u);
}

TEST(EndProgram, ClosesTheChannelAndEndsWithStatusZero) {
  StopFixture f;
  f.screen.console.printText("SCREEN LEFT AS IT IS");
  // Opening the channel first gives endProgram something to close.
  f.channel.openScreen();
  EXPECT_EQ(f.run([&] { endProgram(f.channel); }), 0);
  EXPECT_FALSE(f.channel.isOpen());
  EXPECT_EQ(f.screen.rows()[0], "SCREEN LEFT AS IT IS");
}

}  // namespace
}  // namespace pyrelkin
