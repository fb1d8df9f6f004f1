#include "console/screen/cell_screen.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

std::string text(std::size_t length, char c = 'x') { return std::string(length, c); }

// Moves the cursor to column `column` of row 1 with blanks.
CellScreen screenAtColumn(int column) {
  CellScreen screen;
  screen.write(text(static_cast<std::size_t>(column - 1), '.'));
  return screen;
}

struct CursorCase {
  const char* name;
  int startColumn;
  std::function<void(CellScreen&)> action;
  int row;
  int column;
};

// Where the cursor ends up after each basic operation, from the given start column on row 1.
TEST(CellScreenTest, CursorMovesAsTheConsoleRulesSay) {
  const CursorCase cases[] = {
      // 30 characters at column 60 do not fit in the 21 columns left: a new row first.
      {"fit test ends the row", 60, [](CellScreen& s) { s.printText(text(30)); }, 2, 31},
      // At column 51 exactly 30 columns are left: written in place, ending in column 80.
      {"fit test writes in place", 51, [](CellScreen& s) { s.printText(text(30)); }, 1, 81},
      {"fit test never at column 1", 1, [](CellScreen& s) { s.printText(text(85)); }, 2, 6},
      {"picture text has no fit test", 60, [](CellScreen& s) { s.write(text(30)); }, 2, 10},
      {"80-character line leaves no empty row", 1, [](CellScreen& s) { s.printLine(text(80)); }, 2,
       1},
      {"empty line from column 81", 1,
       [](CellScreen& s) {
         s.printText(text(80));
         s.printLine("");
       },
       2, 1},
      // tabTo(61) from column 62: a new row, then 60 blanks.
      {"tabTo behind the cursor", 62, [](CellScreen& s) { s.tabTo(61); }, 2, 61},
      {"tabTo at the cursor", 20, [](CellScreen& s) { s.tabTo(20); }, 1, 20},
      {"tabTo ahead", 5, [](CellScreen& s) { s.tabTo(20); }, 1, 20},
      {"tabTo wraps modulo 80", 1, [](CellScreen& s) { s.tabTo(85); }, 1, 5},
      {"tabTo below 1 is 1", 3, [](CellScreen& s) { s.tabTo(-4); }, 2, 1},
      {"tabTo from a full row", 1,
       [](CellScreen& s) {
         s.write(text(80));
         s.tabTo(20);
       },
       2, 20},
      {"spaces(-1) writes none", 7, [](CellScreen& s) { s.spaces(-1); }, 1, 7},
      {"spaces(85) writes 5", 1, [](CellScreen& s) { s.spaces(85); }, 1, 6},
      {"spaces(80) writes none", 1, [](CellScreen& s) { s.spaces(80); }, 1, 1},
      // The fit test counts characters, not bytes: 30 letters of two bytes fit in 30 columns.
      {"fit test counts letters", 51,
       [](CellScreen& s) {
         std::string letters;
         for (int i = 0; i < 30; ++i) letters += "\u00C8";
         s.printText(letters);
       },
       1, 81},
  };
  for (const auto& c : cases) {
    CellScreen screen = screenAtColumn(c.startColumn);
    c.action(screen);
    EXPECT_EQ(screen.row(), c.row) << c.name;
    EXPECT_EQ(screen.column(), c.column) << c.name;
  }
}

// Each character is one cell: UTF-8 letters whether code page 437 has them or not, and a text
// that is not UTF-8 (the program's box characters) as code page 437.
TEST(CellScreenTest, CellsHoldTheCharactersWritten) {
  CellScreen screen;
  screen.write("\u00C8\u00C9\u2019\u0141z");
  screen.write("\xDA\xC4\xBF\x82");  // ┌─┐é in code page 437
  const std::u32string expected = U"ÈÉ’Łz┌─┐é ";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(screen.cell(1, static_cast<int>(i) + 1).character, expected[i]) << i;
  }
  EXPECT_EQ(screen.column(), 10);
}

TEST(CellScreenTest, TabToBehindTheCursorWritesBlanksOnTheNewRow) {
  CellScreen screen = screenAtColumn(62);
  screen.tabTo(61);
  screen.write("|");
  EXPECT_EQ(test_support::rowText(screen, 2), text(60, ' ') + "|" + text(19, ' '));
}

TEST(CellScreenTest, NineFullRowsFillNineRowsExactly) {
  CellScreen screen;
  for (char c = '1'; c <= '9'; ++c) screen.printText(text(80, c));
  screen.printText("next");
  for (int row = 1; row <= 9; ++row) {
    EXPECT_EQ(test_support::rowText(screen, row), text(80, static_cast<char>('0' + row)));
  }
  EXPECT_EQ(test_support::trimmedRowText(screen, 10), "next");
}

TEST(CellScreenTest, WritingBelowRow24ScrollsTheTextWindowAndNeverRow25) {
  CellScreen screen;
  for (int line = 1; line <= 26; ++line) screen.printLine("line " + std::to_string(line));
  // 26 lines and the cursor's empty row: rows 1 to 3 have scrolled away.
  EXPECT_EQ(test_support::trimmedRowText(screen, 1), "line 4");
  EXPECT_EQ(test_support::trimmedRowText(screen, 23), "line 26");
  EXPECT_EQ(test_support::trimmedRowText(screen, 24), "");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(test_support::trimmedRowText(screen, 25), "");

  screen.write(text(200, 'z'));
  EXPECT_EQ(test_support::trimmedRowText(screen, 25), "");
  EXPECT_EQ(screen.row(), 24);
}

TEST(CellScreenTest, CellsKeepTheColoursOfTheirWritingAndOnlyThreeBackgroundBits) {
  CellScreen screen;
  screen.setColours(15, 1, 9);
  screen.clear();
  screen.write("a");
  screen.setColours(15, 12, 9);
  screen.write("b");
  screen.printLine("");  // an empty line paints nothing

  EXPECT_EQ(screen.cell(1, 1).background, 1);
  EXPECT_EQ(screen.cell(1, 2).background, 4);  // 12 shows as red, 4
  EXPECT_EQ(screen.cell(1, 2).foreground, 15);
  EXPECT_EQ(screen.cell(1, 3).background, 1);
  EXPECT_EQ(screen.border(), 9);

  // clearScreen takes the colours in force, row 25 included.
  screen.clear();
  EXPECT_EQ(screen.cell(25, 80).background, 4);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

TEST(CellScreenTest, ScrolledRowIsBlankInTheCurrentColours) {
  CellScreen screen;
  screen.setColours(15, 1, 9);
  screen.clear();
  screen.setColours(7, 0, 0);
  for (int line = 0; line < 24; ++line) screen.printLine("x");
  EXPECT_EQ(screen.cell(24, 1).background, 0);
  EXPECT_EQ(screen.cell(23, 2).background, 1);
}

struct ChangedRow {
  int row;
  int first;
  int last;
};

struct DamageCase {
  const char* name;
  std::function<void(CellScreen&)> action;  // after a screen with rows 1 to 24 "r1".."r24"
  int scrolledRows;
  bool borderChanged;
  std::vector<ChangedRow> changed;  // every other row unchanged
};

std::vector<ChangedRow> everyRow() {
  std::vector<ChangedRow> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back({row, 1, 80});
  return rows;
}

// What a display is told has changed since it last showed the screen.
TEST(CellScreenTest, DamageHoldsTheChangedCellsAndScrollsAsOneOperation) {
  const DamageCase cases[] = {
      {"nothing", [](CellScreen&) {}, 0, false, {}},
      {"a text", [](CellScreen& s) { s.write("abc"); }, 0, false, {{24, 4, 6}}},
      // Columns 4 to 80 of row 24, then one character on a new row: a scroll.
      {"a text wrapping at the bottom",
       [](CellScreen& s) { s.write(text(78)); },
       1,
       false,
       {{23, 4, 80}, {24, 1, 80}}},
      {"Backspace", [](CellScreen& s) { s.eraseBack(); }, 0, false, {{24, 3, 3}}},
      {"blanks to a tab stop", [](CellScreen& s) { s.tabTo(10); }, 0, false, {{24, 4, 9}}},
      // The text written on row 24 moves up with the scroll; the new row 24 is all new.
      {"a scroll", [](CellScreen& s) { s.printLine("x"); }, 1, false, {{23, 4, 4}, {24, 1, 80}}},
      {"three scrolls",
       [](CellScreen& s) {
         for (int i = 0; i < 3; ++i) s.endLine();
       },
       3,
       false,
       {{22, 1, 80}, {23, 1, 80}, {24, 1, 80}}},
      {"clear", [](CellScreen& s) { s.clear(); }, 0, false, everyRow()},
      {"the border colour", [](CellScreen& s) { s.setColours(15, 1, 9); }, 0, true, {}},
      {"the same border colour", [](CellScreen& s) { s.setColours(15, 4, 0); }, 0, false, {}},
  };
  for (const auto& c : cases) {
    CellScreen screen;
    for (int row = 1; row <= 24; ++row) {
      // Not "r" + std::to_string(row): GCC 12 at -O3 warns falsely of an overlapping copy there
      // (-Wrestrict).
      screen.printText(std::string(1, 'r').append(std::to_string(row)));
      if (row < 24) screen.endLine();
    }
    screen.forgetDamage();
    EXPECT_TRUE(screen.damage().empty()) << c.name;
    c.action(screen);

    const ScreenDamage& damage = screen.damage();
    EXPECT_EQ(damage.scrolledRows, c.scrolledRows) << c.name;
    EXPECT_EQ(damage.borderChanged, c.borderChanged) << c.name;
    const std::vector<ChangedRow>& expected = c.changed;
    for (int row = 1; row <= 25; ++row) {
      ChangedRow want{row, 0, 0};
      for (const ChangedRow& changed : expected) {
        if (changed.row == row) want = changed;
      }
      const ScreenDamage::Span& span = damage.rows[static_cast<std::size_t>(row - 1)];
      EXPECT_EQ(span.first, want.first) << c.name << ", row " << row;
      EXPECT_EQ(span.last, want.last) << c.name << ", row " << row;
      EXPECT_EQ(damage.rowChanged(row), want.first != 0) << c.name << ", row " << row;
    }
    EXPECT_EQ(damage.empty(), c.scrolledRows == 0 && !c.borderChanged && expected.empty())
        << c.name;
  }
}

TEST(CellScreenTest, ScrollsBeyondTheWindowCountAsTheWholeWindow) {
  CellScreen screen;
  screen.forgetDamage();
  for (int i = 0; i < 60; ++i) screen.printLine("x");  // 23 rows down, then 37 scrolls
  EXPECT_EQ(screen.damage().scrolledRows, 24);
  for (int row = 1; row <= 24; ++row) EXPECT_TRUE(screen.damage().rowChanged(row)) << row;
  EXPECT_FALSE(screen.damage().rowChanged(25));
}

TEST(CellScreenTest, ANewScreenIsAllDamageAndShowingItForgetsIt) {
  test_support::ScriptedConsole scripted;
  const ScreenDamage& damage = scripted.console.screen().damage();
  EXPECT_TRUE(damage.borderChanged);
  EXPECT_TRUE(damage.rowChanged(1));
  EXPECT_TRUE(damage.rowChanged(25));
  scripted.console.printText("a");
  scripted.console.refresh();
  EXPECT_TRUE(damage.empty());
}

}  // namespace
}  // namespace pyrelkin
