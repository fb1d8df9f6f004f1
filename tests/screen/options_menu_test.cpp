#include "app/options_menu.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/title_screen.hpp"
#include "console/devices/printer.hpp"
#include "console/stop/program_stop.hpp"
#include "reference/office_lines.hpp"
#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"
#include "tests/support/temporary_folder.hpp"

namespace pyrelkin {
namespace {

using test_support::extendedKey;
using test_support::ScriptedConsole;

const OfficeLines kSampleOffice = {"MAPLE LEAF REALTY, INCORPORATED", "12 MAIN STREET",
                                   "MIDDLETOWN, CT 06457  TEL (860) 555-0100", ""};

TEST(OptionsMenuTest, DrawsTheMenuScreenWithTheOfficeBox) {
  ScriptedConsole s;
  s.console.setScreenColours(kNormalBackground);  // as every screen before the menu leaves them
  drawOptionsMenu(s.console, kSampleOffice);

  const auto expected = test_support::readFixtureRows(PYRELKIN_FIXTURES_DIR "/options_menu.txt");
  const auto actual = test_support::utf8Rows(s.console.screen());
  EXPECT_EQ(expected, actual) << test_support::describeRowDifferences(expected, actual);
  EXPECT_EQ(s.console.screen().row(), 24);
  EXPECT_EQ(s.console.screen().column(), 1);

  // The title alone is in heading colours (red cells), columns 29 to 51.
  const CellScreen& screen = s.console.screen();
  for (int column = 1; column <= 80; ++column) {
    const bool heading = column >= 29 && column <= 51;
    EXPECT_EQ(screen.cell(8, column).background, heading ? 4 : 1) << column;
  }
  EXPECT_EQ(screen.border(), 9);
}

TEST(OptionsMenuTest, OfficeLinesAreCentredByHalfEvenIndents) {
  const std::pair<std::size_t, int> cases[] = {{30, 4}, {31, 4}, {16, 12},
                                               {39, 0}, {40, 0}, {0, 20}};
  for (auto [length, indent] : cases) {
    EXPECT_EQ(officeLineIndent(std::string(length, 'x')), indent) << length;

    ScriptedConsole s;
    drawOptionsMenu(s.console, {std::string(length, 'x'), "", "", ""});
    std::u32string row;
    for (const Cell& cell : s.console.screen().rowCells(2)) row += cell.character;
    EXPECT_EQ(row.find(U'x'), length ? 20u + static_cast<std::size_t>(indent) : std::string::npos);
    EXPECT_EQ(row[60], U'│') << length;
  }
}

TEST(OptionsMenuTest, AnOfficeLineOf41CharactersPushesTheRightFrameDown) {
  ScriptedConsole s;
  drawOptionsMenu(s.console, {std::string(41, 'x'), "b", "c", "d"});
  // The menu is one row longer, so its top row has scrolled away.
  const CellScreen& screen = s.console.screen();
  EXPECT_EQ(test_support::trimmedRowText(screen, 1),
            std::string(19, ' ') + "│" + std::string(41, 'x'));
  EXPECT_EQ(test_support::trimmedRowText(screen, 2), std::string(60, ' ') + "│");
  EXPECT_EQ(screen.cell(3, 20).character, U'│');  // the next office line follows
  EXPECT_EQ(test_support::trimmedRowText(screen, 23),
            "                        ***** Y O U R  C H O I C E *****");
}

TEST(OptionsMenuTest, RefusedKeysBeepAndScrollTheMenuTwoRowsEach) {
  ScriptedConsole s;
  drawOptionsMenu(s.console, kSampleOffice);
  s.terminal.type({"i", extendedKey(59), "1", " ", "g"});
  EXPECT_EQ(readMenuChoice(s.console), 'G');
  EXPECT_EQ(s.terminal.bells(), 4);
  const auto rows = s.rows();
  // Four refusals: the choice row has moved from row 23 up by eight rows.
  EXPECT_EQ(rows[14], "                        ***** Y O U R  C H O I C E *****");
  for (int refusal = 0; refusal < 4; ++refusal) {
    EXPECT_EQ(rows[15 + 2 * refusal], "");
    EXPECT_EQ(rows[16 + 2 * refusal], " LETTERS FROM A TO H ONLY");
  }
  EXPECT_EQ(rows[23], "");
}

TEST(OptionsMenuTest, LowerCaseLettersChooseLikeCapitals) {
  for (char letter = 'a'; letter <= 'h'; ++letter) {
    ScriptedConsole s;
    s.terminal.type({std::string(1, letter)});
    EXPECT_EQ(readMenuChoice(s.console), letter - 'a' + 'A');
    EXPECT_EQ(s.terminal.bells(), 0);
  }
}

TEST(OptionsMenuTest, ChoiceHLeavesAClearedGreyOnBlackScreenAndEndsWithStatus0) {
  ScriptedConsole s;
  ProgramState state;
  SpoolerPrinter printer;
  ReportChannel channel(s.console, printer);
  s.terminal.type({"h"});
  try {
    runOptionsMenu(s.console, channel, state, ShellSurroundings{});
    FAIL() << "the menu returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(s.text(), "");
  // The menu kept the office lines it read for the titled copies.
  EXPECT_EQ(state.officeLines, loadOfficeLines());
  const CellScreen& screen = s.console.screen();
  EXPECT_EQ(screen.cell(1, 1).foreground, 7);
  EXPECT_EQ(screen.cell(24, 80).background, 0);
  EXPECT_EQ(screen.border(), 0);
}

// A folder without any data file (a first start after installing the package) says where the
// sample office folder is; one with data files but no OFFICE.TXT says how to write it.
TEST(OfficeLinesTest, WithoutOfficeTxtTheBoxSaysWhatTheFolderLacks) {
  const test_support::TemporaryFolder temporary{"office-lines-test"};
  const std::filesystem::path& folder = temporary.path();
  const OfficeLines guide = loadOfficeLines(folder);
  EXPECT_EQ(guide[0], "NO OFFICE FILES IN THIS FOLDER");
  EXPECT_EQ(guide[1], "Copy the sample office folder from");
  EXPECT_EQ(guide[2].substr(0, 1), "/");
  EXPECT_EQ(guide[2].substr(guide[2].size() - 22), "/share/pyrelkin/office");
  EXPECT_EQ(guide[3], "and start pyrelkin in the copy.");
  for (const auto& line : guide) EXPECT_LE(line.size(), 40u);

  std::ofstream(folder / "closings.seq") << "1,2,3,4,5,6,7\r\n";
  EXPECT_EQ(loadOfficeLines(folder), kBuiltInOfficeLines);
  for (const auto& line : kBuiltInOfficeLines) EXPECT_LE(line.size(), 40u);
}

TEST(OfficeLinesTest, ComeFromOfficeTxtCleanedAndCut) {
  const test_support::TemporaryFolder temporary{"office-lines-test"};
  const std::filesystem::path& folder = temporary.path();

  // Found under another letter case; CR LF line ends; an escape sequence loses its ESC; UTF-8
  // kept; the fifth line ignored.
  std::ofstream(folder / "office.txt", std::ios::binary)
      << "CAF\xC3\x89 REALTY\r\n\x1b[31mRED\r\n"
      << std::string(45, 'w') << "\r\nlast\nfifth\n";
  const OfficeLines lines = loadOfficeLines(folder);
  EXPECT_EQ(lines[0], "CAF\xC3\x89 REALTY");
  EXPECT_EQ(lines[1], "[31mRED");
  EXPECT_EQ(lines[2], std::string(40, 'w'));
  EXPECT_EQ(lines[3], "last");

  // A carriage return alone ends a line, as in the data files; so do CR LF and LF in one file.
  std::ofstream(folder / "office.txt", std::ios::binary | std::ios::trunc)
      << "ONE\rTWO\r\nTHREE\nFOUR\rFIVE\r";
  EXPECT_EQ(loadOfficeLines(folder), (OfficeLines{"ONE", "TWO", "THREE", "FOUR"}));
  std::ofstream(folder / "office.txt", std::ios::binary | std::ios::trunc) << "A\r\rC\r\n";
  EXPECT_EQ(loadOfficeLines(folder), (OfficeLines{"A", "", "C", ""}));
  // CR LF across the end of the first 512 bytes read is still one line end.
  std::ofstream(folder / "office.txt", std::ios::binary | std::ios::trunc)
      << std::string(511, 'w') << "\r\nB\n";
  EXPECT_EQ(loadOfficeLines(folder), (OfficeLines{std::string(40, 'w'), "B", "", ""}));
  // C1 codes in UTF-8 (U+009B, a control sequence introducer of its own) are dropped too.
  std::ofstream(folder / "office.txt", std::ios::binary | std::ios::trunc)
      << "\xc2\x9b"
         "2JCAF\xC3\x89\xc2\x85\n";
  EXPECT_EQ(loadOfficeLines(folder)[0], "2JCAF\xC3\x89");

  // A short file leaves the missing lines empty; bytes that are not UTF-8 are code page 437
  // (0x82 é, 0xE9 Θ).
  std::ofstream(folder / "office.txt", std::ios::binary | std::ios::trunc) << "\x82t\xE9";
  EXPECT_EQ(loadOfficeLines(folder), (OfficeLines{"étΘ", "", "", ""}));

  // The byte order mark an editor writes before UTF-8 text is not part of the first line.
  std::ofstream(folder / "office.txt", std::ios::binary | std::ios::trunc)
      << "\xEF\xBB\xBF"
         "IMMOBILI\xC3\x88RE\r\n\xEF\xBB\xBFX\n";
  EXPECT_EQ(loadOfficeLines(folder), (OfficeLines{"IMMOBILI\xC3\x88RE", "?X", "", ""}));
}

TEST(TitleScreenTest, ShowsTheBannerAndDisclaimerAndWaitsForEnter) {
  ScriptedConsole s;
  s.terminal.type({"x", extendedKey(72), "\r"});
  showTitleScreen(s.console);
  EXPECT_EQ(s.terminal.bells(), 2);

  const CellScreen& screen = s.console.screen();
  const auto rows = s.rows();
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], std::string(34, ' ') + "** BELDRUX **");
  EXPECT_EQ(rows[2], "                       FOR IBM PC/XT/AT OR COMPATIBLES");
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4].find_first_not_of(' '), 29u);
  EXPECT_EQ(rows[5], "");
  // A box of stars: its top and bottom rows, and between them the notice with a star at each
  // side, every row 80 characters wide.
  const std::string stars = "  " + std::string(76, '*');
  EXPECT_EQ(rows[6], stars);
  EXPECT_EQ(rows[7],
            "  *                           D I S C L A I M E R                            *");
  EXPECT_EQ(rows[8],
            "  *  The mortgage amounts and closing costs this program shows and prints    *");
  EXPECT_EQ(rows[13],
            "  *  offer or a commitment to lend.                                          *");
  for (int row = 8; row <= 14; ++row) {
    EXPECT_EQ(test_support::rowText(screen, row).size(), 80u);
    EXPECT_EQ(test_support::rowText(screen, row).substr(0, 3), "  *");
    EXPECT_EQ(test_support::rowText(screen, row).substr(77), "*  ");
  }
  EXPECT_EQ(rows[14], stars);
  EXPECT_EQ(rows[15], "   Press the enter or return key to continue.");

  // Row 1 blue; rows 2 and 7 to 15 red over the whole row; rows 3 and 16 blue.
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(screen.cell(1, column).background, 1);
    EXPECT_EQ(screen.cell(2, column).background, 4);
    EXPECT_EQ(screen.cell(3, column).background, 1);
    for (int row = 7; row <= 15; ++row) EXPECT_EQ(screen.cell(row, column).background, 4);
    EXPECT_EQ(screen.cell(16, column).background, 1);
  }
}

}  // namespace
}  // namespace pyrelkin
