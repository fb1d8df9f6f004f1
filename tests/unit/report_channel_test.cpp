#include "console/devices/report_channel.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/stop/program_error.hpp"
#include "tests/support/recording_printer.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

using test_support::ScriptedConsole;

using ChannelFixture = test_support::ConsoleWithPrinter;

std::string repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

const std::string kCrLf = "\r\n";

struct PrinterCase {
  const char* name;
  std::function<void(ReportChannel&)> write;
  std::string expected;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const PrinterCase& c, std::ostream* out) { *out << c.name; }

class PrinterBytes : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterBytes, ReachThePrinterAsCounted) {
  ChannelFixture f;
  f.channel.openPrinter();
  GetParam().write(f.channel);
  f.channel.close();
  EXPECT_EQ(f.printer.bytes(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ReportChannel, PrinterBytes,
    ::testing::Values(
        PrinterCase{"LinesEndInCarriageReturnAndLineFeed",
                    [](ReportChannel& c) {
                      c.writeLine("ONE");
                      c.writeLine();
                      c.writeLine("TWO");
                    },
                    "ONE" + kCrLf + kCrLf + "TWO" + kCrLf},
        // Code page 437 letters go out as UTF-8 and are counted as one character each: 80
        // of them fill the line (É is 0x90 on the screen, C3 89 for the spooler).
        PrinterCase{"LettersBeyondAsciiAreUtf8CountedAsCharacters",
                    [](ReportChannel& c) {
                      c.writeLine(repeat('\x90', 80));
                      c.writeLine("CAF\x90");
                    },
                    [] {
                      std::string line;
                      for (int i = 0; i < 80; ++i) line += "\xC3\x89";
                      return line + kCrLf + kCrLf + "CAF\xC3\x89" + kCrLf;
                    }()},
        // Letters that code page 437 lacks go out as typed, in UTF-8, and the fit test counts
        // them as characters: 70 written, the 10 letters (20 bytes) fit exactly.
        PrinterCase{"LettersOutsideTheCodePageAreKeptAndCountedAsCharacters",
                    [](ReportChannel& c) {
                      c.writeLine("IMMOBILI\u00C8RE L\u2019\u00C9GLISE");
                      c.writeText(repeat('x', 70));
                      c.writeText("\u00C8\u00CA\u00C0\u00C2\u00D4\u00CE\u00DB\u0141\u0131\u015F");
                      c.writeText("Z");
                    },
                    "IMMOBILI\xC3\x88RE L\xE2\x80\x99\xC3\x89GLISE" + kCrLf + repeat('x', 70) +
                        "\xC3\x88\xC3\x8A\xC3\x80\xC3\x82\xC3\x94\xC3\x8E\xC3\x9B\xC5\x81\xC4"
                        "\xB1\xC5\x9F" +
                        kCrLf + "Z"},
        // A character of two columns (中) or none (a combining acute) prints as '?', as the
        // screen shows it, and counts one column: 78 written, the two fill the line.
        PrinterCase{"CharactersNotOfOneColumnPrintAsQuestionMarks",
                    [](ReportChannel& c) {
                      c.writeText(repeat('x', 78));
                      c.writeText("\u4E2D\u0301");
                      c.writeText("Z");
                    },
                    repeat('x', 78) + "??" + kCrLf + "Z"},
        // The 81st character goes to a printed line of its own.
        PrinterCase{"LineOf81CharactersPrintsAsTwoLines",
                    [](ReportChannel& c) { c.writeLine(repeat('A', 80) + "B"); },
                    repeat('A', 80) + kCrLf + "B" + kCrLf},
        // The eager break after column 80 and then the line end: one empty printed line.
        PrinterCase{"RuleOf80AndLineEndLeaveAnEmptyLine",
                    [](ReportChannel& c) {
                      c.writeLine(repeat('-', 80));
                      c.writeLine("NEXT");
                    },
                    repeat('-', 80) + kCrLf + kCrLf + "NEXT" + kCrLf},
        PrinterCase{"TextAfter80CharactersStartsTheNextLine",
                    [](ReportChannel& c) {
                      c.writeText(repeat('=', 80));
                      c.writeText("MORE");
                    },
                    repeat('=', 80) + kCrLf + "MORE"},
        // 59 written, 21 columns left: a 30-character item starts a new line; at 50 written
        // it fits exactly and the eager break follows it.
        PrinterCase{"FitTestAgainstThePrinterColumn",
                    [](ReportChannel& c) {
                      c.writeText(repeat('x', 59));
                      c.writeText(repeat('y', 30));
                      c.writeLine();
                      c.writeText(repeat('x', 50));
                      c.writeText(repeat('y', 30));
                    },
                    repeat('x', 59) + kCrLf + repeat('y', 30) + kCrLf + repeat('x', 50) +
                        repeat('y', 30) + kCrLf},
        PrinterCase{"NumberIsOneItemWithItsBlank",
                    [](ReportChannel& c) {
                      c.writeText(repeat('x', 78));
                      c.writeNumber(12);
                    },
                    // " 12 " needs 4 columns; 2 are left.
                    repeat('x', 78) + kCrLf + " 12 "},
        // Tab to 61 from column 62: new line and 60 blanks; tab to 20 from 20: nothing.
        PrinterCase{"TabToCountsThePrinterColumn",
                    [](ReportChannel& c) {
                      c.writeText(repeat('x', 61));
                      c.tabTo(61);
                      c.writeText("|");
                      c.writeLine();
                      c.writeText(repeat('x', 19));
                      c.tabTo(20);
                      c.writeText("|");
                      c.tabTo(85);
                      c.writeText("|");
                    },
                    repeat('x', 61) + kCrLf + repeat(' ', 60) + "|" + kCrLf + repeat('x', 19) +
                        "|" + kCrLf + repeat(' ', 4) + "|"},
        PrinterCase{"SpacesWrapAt80AndIgnoreNegatives",
                    [](ReportChannel& c) {
                      c.spaces(-1);
                      c.writeText("<");
                      c.spaces(85);
                      c.writeText(">");
                      c.writeText(repeat('x', 72));
                      c.spaces(3);
                    },
                    "<" + repeat(' ', 5) + ">" + repeat('x', 72) + " " + kCrLf + "  "},
        // A carriage return in a text goes out with its line feed and starts the count anew.
        PrinterCase{"CarriageReturnInTextGetsItsLineFeed",
                    [](ReportChannel& c) {
                      c.writeText("AB\rCD");
                      c.writeText(repeat('x', 78));
                    },
                    "AB" + kCrLf + "CD" + repeat('x', 78) + kCrLf}),
    [](const ::testing::TestParamInfo<PrinterCase>& c) { return c.param.name; });

// A picture's text is not fitted: it runs on past column 80 and breaks there.
TEST(ReportChannel, PictureOnThePrinterIsNotFitted) {
  ChannelFixture f;
  f.channel.openPrinter();
  f.channel.writeText(repeat('x', 75));
  f.channel.writePicture("$$###,###.##", 12345.5f);
  // The picture's text is "  $12,345.50": five characters fill the line, the rest follows.
  EXPECT_EQ(f.printer.bytes(), repeat('x', 75) + "  $12" + kCrLf + ",345.50");
}

TEST(ReportChannel, PrinterReceivesEachItemAsItIsWritten) {
  ChannelFixture f;
  f.channel.openPrinter();
  f.channel.writeLine("FIRST");
  EXPECT_EQ(f.printer.bytes(), "FIRST" + kCrLf);
  f.channel.writeText("SECOND");
  EXPECT_EQ(f.printer.bytes(), "FIRST" + kCrLf + "SECOND");
  EXPECT_EQ(f.printer.closes, 0);
}

// The same report through the channel on the screen and straight on the console must leave
// identical screens: characters, colours and cursor.
TEST(ReportChannel, ScreenDeviceWritesExactlyAsTheConsole) {
  ChannelFixture viaChannel;
  ScriptedConsole direct;
  for (Console* console : {&viaChannel.screen.console, &direct.console}) {
    console->setScreenColours(kNormalBackground);
    console->clearScreen();
    console->printText("HEADING ");
    console->setScreenColours(kHeadingBackground);
  }

  viaChannel.channel.openScreen();
  ReportChannel& c = viaChannel.channel;
  c.writeLine(repeat('A', 81));
  c.writeLine(repeat('-', 80));
  c.writeText(repeat('=', 80));
  c.writeText("MORE");
  c.tabTo(61);
  c.writePicture("$$###,###.##", 12345.5f);
  c.spaces(85);
  c.writeNumber(-7.25f);
  c.writeText(repeat('y', 40));
  c.writeLine();
  for (int i = 0; i < 30; ++i) c.writeLine("SCROLL " + std::to_string(i));
  c.close();

  Console& d = direct.console;
  d.printLine(repeat('A', 81));
  d.printLine(repeat('-', 80));
  d.printText(repeat('=', 80));
  d.printText("MORE");
  d.tabTo(61);
  d.printPicture("$$###,###.##", 12345.5f);
  d.spaces(85);
  d.printNumber(-7.25f);
  d.printText(repeat('y', 40));
  d.printLine();
  for (int i = 0; i < 30; ++i) d.printLine("SCROLL " + std::to_string(i));

  const CellScreen& a = viaChannel.screen.console.screen();
  const CellScreen& b = direct.console.screen();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& x = a.cell(row, column);
      const Cell& y = b.cell(row, column);
      ASSERT_TRUE(x.character == y.character && x.foreground == y.foreground &&
                  x.background == y.background)
          << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(a.row(), b.row());
  EXPECT_EQ(a.column(), b.column());
  EXPECT_TRUE(viaChannel.printer.bytes().empty());
}

// The rule on the screen leaves no empty row, unlike on paper.
TEST(ReportChannel, RuleOnTheScreenLeavesNoEmptyRow) {
  ChannelFixture f;
  f.channel.openScreen();
  f.channel.writeLine(repeat('-', 80));
  f.channel.writeLine("NEXT");
  EXPECT_EQ(f.screen.rows()[0], repeat('-', 80));
  EXPECT_EQ(f.screen.rows()[1], "NEXT");
}

TEST(ReportChannel, OpeningAnOpenChannelIsFileAlreadyOpen) {
  for (bool firstOnPrinter : {false, true}) {
    for (bool secondOnPrinter : {false, true}) {
      ChannelFixture f;
      if (firstOnPrinter) {
        f.channel.openPrinter();
      } else {
        f.channel.openScreen();
      }
      try {
        if (secondOnPrinter) {
          f.channel.openPrinter();
        } else {
          f.channel.openScreen();
        }
        ADD_FAILURE() << "second open was allowed";
      } catch (const ProgramError& error) {
        EXPECT_STREQ(error.what(), "File already open");
      }
      // The first opening stands, and the printer was not started a second time.
      EXPECT_TRUE(f.channel.isOpen());
      EXPECT_EQ(f.printer.opens, firstOnPrinter ? 1 : 0);
    }
  }
}

// The command line's channel has the printer alone: its copies are the printer's bytes, and
// there is no screen to open.
TEST(ReportChannel, AChannelWithThePrinterAloneHasNoScreen) {
  test_support::RecordingPrinter printer;
  ReportChannel channel(printer);
  try {
    channel.openScreen();
    ADD_FAILURE() << "a screen was opened";
  } catch (const ProgramError& error) {
    EXPECT_STREQ(error.what(), "Device unavailable");
  }
  EXPECT_FALSE(channel.isOpen());
  channel.openPrinter();
  channel.writeLine("CONV");
  channel.close();
  EXPECT_EQ(printer.bytes(), "CONV" + kCrLf);
}

TEST(ReportChannel, ClosingTwiceIsHarmless) {
  ChannelFixture f;
  f.channel.close();
  f.channel.openPrinter();
  f.channel.close();
  f.channel.close();
  EXPECT_FALSE(f.channel.isOpen());
  EXPECT_EQ(f.printer.closes, 1);
  // Closed, it can be opened again; the printer column starts afresh.
  f.channel.openPrinter();
  f.channel.writeText(repeat('x', 80));
  EXPECT_EQ(f.printer.bytes(), repeat('x', 80) + kCrLf);
}

TEST(ReportChannel, PrinterThatCannotOpenLeavesTheChannelClosed) {
  ChannelFixture f;
  f.printer.failOpen = true;
  EXPECT_THROW(f.channel.openPrinter(), ProgramError);
  EXPECT_FALSE(f.channel.isOpen());
  f.printer.failOpen = false;
  f.channel.openPrinter();
  EXPECT_TRUE(f.channel.isOpen());
}

// A report names where it goes; the same text reaches the screen or the printer.
TEST(ReportChannel, TheDestinationOpensItsDevice) {
  ChannelFixture f;
  f.channel.open(ReportDestination::screen);
  f.channel.writeLine("TO THE SCREEN");
  f.channel.close();
  EXPECT_EQ(f.screen.rows()[0], "TO THE SCREEN");
  EXPECT_EQ(f.printer.opens, 0);
  f.channel.open(ReportDestination::printer);
  f.channel.writeLine("TO THE PRINTER");
  EXPECT_THROW(f.channel.open(ReportDestination::screen), ProgramError);  // already open
  f.channel.close();
  EXPECT_EQ(f.printer.opens, 1);
  EXPECT_EQ(f.printer.bytes(), "TO THE PRINTER" + kCrLf);
  EXPECT_EQ(f.screen.rows()[1], "");
}

TEST(ReportChannel, CloseForStopAbandonsThePrinterJobOnly) {
  ChannelFixture f;
  f.channel.closeForStop();
  f.channel.openScreen();
  f.channel.closeForStop();
  EXPECT_EQ(f.printer.abandons, 0);
  f.channel.openPrinter();
  f.channel.closeForStop();
  EXPECT_FALSE(f.channel.isOpen());
  EXPECT_EQ(f.printer.abandons, 1);
  EXPECT_EQ(f.printer.closes, 0);
}

}  // namespace
}  // namespace pyrelkin
