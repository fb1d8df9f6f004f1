#include "console/entry/prompted_entry.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/entry/line_editor.hpp"
#include "console/stop/program_error.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

using test_support::extendedKey;
using test_support::ScriptedConsole;

using Rows = std::vector<std::string>;

constexpr const char* kYesNoPrompt = "    PRESS Y OR N  ";
constexpr const char* kShownYesNoPrompt = "    PRESS Y OR N  ?";  // as a trimmed row

// The first rows of the screen, trimmed.
Rows firstRows(const ScriptedConsole& s, std::size_t count) {
  Rows rows = s.rows();
  rows.resize(count);
  return rows;
}

void expectCursor(const ScriptedConsole& s, int row, int column) {
  EXPECT_EQ(s.console.screen().row(), row);
  EXPECT_EQ(s.console.screen().column(), column);
}

TEST(PromptNumberTest, OverflowWritesAnEmptyRowBothMessagesAndThePromptAgain) {
  ScriptedConsole s;
  s.terminal.typeText("1E39\r5\r");
  EXPECT_EQ(promptNumber(s.console, "   SALARY"), 5.0f);
  EXPECT_EQ(firstRows(s, 6),
            (Rows{"   SALARY? 1E39", "", "Overflow", "Redo from start", "   SALARY? 5", ""}));
  expectCursor(s, 6, 1);
  EXPECT_EQ(s.terminal.bells(), 0);
}

TEST(PromptEntryTest, AMalformedLineIsAnsweredWithRedoFromStart) {
  {
    ScriptedConsole s;
    s.terminal.typeText("$45,000\r45000\r");
    EXPECT_EQ(promptNumber(s.console, " PRICE"), 45000.0f);
    EXPECT_EQ(firstRows(s, 5),
              (Rows{" PRICE? $45,000", "", "Redo from start", " PRICE? 45000", ""}));
  }
  {
    ScriptedConsole s;
    s.terminal.typeText("SMITH, JOHN\r\"SMITH, JOHN\"\r");
    EXPECT_EQ(promptText(s.console, " NAME"), "SMITH, JOHN");
    EXPECT_EQ(firstRows(s, 5),
              (Rows{" NAME? SMITH, JOHN", "", "Redo from start", " NAME? \"SMITH, JOHN\"", ""}));
  }
}

TEST(PromptEntryTest, AnEmptyAnswerIsZeroOrTheEmptyText) {
  ScriptedConsole s;
  s.terminal.typeText("\r  \r");
  EXPECT_EQ(promptNumber(s.console, "A"), 0.0f);
  EXPECT_EQ(promptText(s.console, "B"), "");
  EXPECT_EQ(firstRows(s, 3), (Rows{"A?", "B?", ""}));
  expectCursor(s, 3, 1);
}

TEST(AskYesNoTest, AcceptsYAndNInEitherCaseAndWithBlanks) {
  struct Case {
    const char* typed;
    bool yes;
  };
  for (const Case& c :
       {Case{"y", true}, Case{" Y ", true}, Case{"n", false}, Case{"\"N\"", false}}) {
    SCOPED_TRACE(c.typed);
    ScriptedConsole s;
    s.terminal.typeText(c.typed);
    s.terminal.type({"\r"});
    EXPECT_EQ(askYesNo(s.console, kYesNoPrompt, false), c.yes);
    EXPECT_EQ(s.terminal.bells(), 0);
    std::string shown = std::string(kYesNoPrompt) + "? " + c.typed;
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(firstRows(s, 2), (Rows{shown, ""}));
  }
}

TEST(AskYesNoTest, OtherAnswersBeepAndAskAgainAfterAnEmptyRow) {
  ScriptedConsole s;
  s.terminal.typeText("YES\r1\r\r\" \"\rY, N\ry\r");
  EXPECT_TRUE(askYesNo(s.console, kYesNoPrompt, true));
  // One beep for each answer that is neither Y nor N; the line with a comma is refused by the
  // text entry itself, with its message and no beep.
  EXPECT_EQ(s.terminal.bells(), 4);
  const std::string p = kShownYesNoPrompt;
  EXPECT_EQ(firstRows(s, 14), (Rows{"", p + " YES", "", p + " 1", "", p, "", p + " \" \"", "",
                                    p + " Y, N", "", "Redo from start", p + " y", ""}));
}

TEST(AskYesNoTest, WithoutTheEmptyRowThePromptComesAgainAtOnce) {
  ScriptedConsole s;
  s.terminal.typeText("x\rn\r");
  EXPECT_FALSE(askYesNo(s.console, kYesNoPrompt, false));
  EXPECT_EQ(s.terminal.bells(), 1);
  EXPECT_EQ(firstRows(s, 3), (Rows{std::string(kShownYesNoPrompt) + " x",
                                   std::string(kShownYesNoPrompt) + " n", ""}));
}

TEST(ReadEntryLineTest, TheQuestionMarkStaysWithThePrompt) {
  const std::string prompt78(78, 'P');
  {
    // From column 1 no fit test: "? " in columns 79 and 80, the answer on the next row, and a
    // line end from column 81 moves down one row only.
    ScriptedConsole s;
    s.terminal.typeText("5\r");
    EXPECT_EQ(readEntryLine(s.console, prompt78), "5");
    EXPECT_EQ(firstRows(s, 3), (Rows{prompt78 + "?", "5", ""}));
    expectCursor(s, 3, 1);
  }
  {
    // From column 3 the prompt alone would fit, prompt and "? " do not: both go to a new row.
    ScriptedConsole s;
    s.console.printText("ab");
    s.terminal.typeText("\r");
    EXPECT_EQ(readEntryLine(s.console, prompt78), "");
    EXPECT_EQ(firstRows(s, 3), (Rows{"ab", prompt78 + "?", ""}));
    expectCursor(s, 3, 1);
  }
}

TEST(ReadEntryLineTest, TheLineHoldsAtMost255CharactersAndTheNextOneBeeps) {
  ScriptedConsole s;
  s.terminal.typeText(std::string(256, 'x'));
  s.terminal.type({"\b", "y", "\r"});
  const std::string line = readEntryLine(s.console, "P");
  EXPECT_EQ(line, std::string(254, 'x') + "y");
  EXPECT_EQ(s.terminal.bells(), 1);
  // "P? " and 255 characters: three full rows and 18 characters.
  EXPECT_EQ(firstRows(s, 5), (Rows{"P? " + std::string(77, 'x'), std::string(80, 'x'),
                                   std::string(80, 'x'), std::string(17, 'x') + "y", ""}));
  expectCursor(s, 5, 1);
}

TEST(ReadEntryLineTest, RefusedKeysBeepAndLeaveLineAndScreenAlone) {
  ScriptedConsole s;
  s.terminal.type({"\b", extendedKey(75), extendedKey(77), extendedKey(71), extendedKey(83),
                   extendedKey(59), "\x1b", "\t", "\x7f", "\x01", "\n", Key(1, '\0'), "a", "\r"});
  EXPECT_EQ(readEntryLine(s.console, "P"), "a");
  EXPECT_EQ(s.terminal.bells(), 12);
  EXPECT_EQ(firstRows(s, 2), (Rows{"P? a", ""}));
}

TEST(ReadEntryLineTest, BackspaceErasesAcrossTheRowBoundary) {
  ScriptedConsole s;
  // "? " ends in column 72: "ABCDEFGH" fills the row, "IJ" wraps.
  s.terminal.typeText("ABCDEFGHIJ\b\b\bxy\r");
  EXPECT_EQ(readEntryLine(s.console, std::string(70, 'P')), "ABCDEFGxy");
  EXPECT_EQ(firstRows(s, 3), (Rows{std::string(70, 'P') + "? ABCDEFGx", "y", ""}));
  expectCursor(s, 3, 1);
}

TEST(ReadEntryLineTest, BackspaceBackToTheEndOfAFullRowLeavesNoEmptyRow) {
  ScriptedConsole s;
  // The answer fills the row, a character wraps and is erased again.
  s.terminal.typeText(std::string(77, 'a') + "b\b\r");
  EXPECT_EQ(readEntryLine(s.console, "P"), std::string(77, 'a'));
  EXPECT_EQ(firstRows(s, 3), (Rows{"P? " + std::string(77, 'a'), "", ""}));
  expectCursor(s, 2, 1);
}

TEST(ReadEntryLineTest, BackspaceAfterTheWindowScrolledKeepsTheScrollAndTheColours) {
  ScriptedConsole s;
  s.console.setScreenColours(kNormalBackground);
  s.console.clearScreen();
  s.console.setScreenColours(kHeadingBackground);
  s.console.printLine("TITLE");
  s.console.setScreenColours(kNormalBackground);
  for (int row = 2; row <= 23; ++row) s.console.printLine("row " + std::to_string(row));
  // On row 24 "Q? " and 77 characters fill the row; "bc" scroll the window by one row.
  s.terminal.typeText(std::string(77, 'a') + "bc\b\b\bz\r");
  EXPECT_EQ(readEntryLine(s.console, "Q"), std::string(76, 'a') + "z");

  const Rows rows = s.rows();
  EXPECT_EQ(rows[0], "row 2");  // the scroll is not undone
  EXPECT_EQ(rows[21], "row 23");
  EXPECT_EQ(rows[22], "Q? " + std::string(76, 'a') + "z");
  EXPECT_EQ(rows[23], "");
  expectCursor(s, 24, 1);
  // Everything in front of the erased characters keeps its colours; the erased places are
  // blanks in the current colours.
  EXPECT_EQ(s.console.screen().cell(21, 1).background, 1);
  EXPECT_EQ(s.console.screen().cell(23, 80).foreground, 15);
  EXPECT_EQ(s.console.screen().cell(24, 1).background, 1);
  EXPECT_EQ(s.console.screen().border(), 9);
}

TEST(ReadEntryLineTest, HeadingColoursSurviveAnEraseAfterAScroll) {
  ScriptedConsole s;
  for (int row = 1; row <= 22; ++row) s.console.printLine("row");
  s.console.setScreenColours(kHeadingBackground);
  s.console.printLine("HEADING");  // row 23, red
  s.console.setScreenColours(kNormalBackground);
  s.terminal.typeText(std::string(78, 'a') + "b\b\r");
  readEntryLine(s.console, "Q");
  // One scroll for the wrapped answer, one for the line end on row 24.
  const Rows rows = s.rows();
  EXPECT_EQ(Rows(rows.begin() + 20, rows.end()),
            (Rows{"HEADING", "Q? " + std::string(77, 'a'), "a", ""}));
  // The heading keeps its red (4: bright red 12 as a background), the answer is on blue (1).
  EXPECT_EQ(s.console.screen().cell(21, 1).background, 4);
  EXPECT_EQ(s.console.screen().cell(22, 1).background, 1);
}

TEST(ReadEntryLineTest, CtrlCThrowsWithTheCursorRightAfterTheTypedText) {
  ScriptedConsole s;
  s.terminal.type({"1", "2", "\x03", "\r"});
  EXPECT_THROW(readEntryLine(s.console, "P"), BreakRequested);
  EXPECT_EQ(firstRows(s, 2), (Rows{"P? 12", ""}));
  expectCursor(s, 1, 6);
  EXPECT_EQ(s.terminal.keysLeft(), 1u);
}

TEST(ReadEntryLineTest, LettersOfOneColumnAreCharactersOfTheLine) {
  ScriptedConsole s;
  // È and ’ lack a code page 437 byte; 中 takes two columns and U+0301 none: both beep.
  s.terminal.typeText("DUPRÈ\u2019\u4E2D\u0301S\b\r");
  EXPECT_EQ(promptText(s.console, "P"), "DUPRÈ’");
  EXPECT_EQ(s.terminal.bells(), 2);
  EXPECT_EQ(firstRows(s, 2), (Rows{"P? DUPRÈ’", ""}));
  EXPECT_EQ(s.console.screen().cell(1, 8).character, U'È');
}

// A text handed to the line (a file's) shows a character of two columns or none as '?'; taken
// unchanged it is returned with them, edited it is what the line shows.
TEST(ReadEntryLineTest, AHandedTextTakenUnchangedKeepsWhatItShowsAsQuestionMarks) {
  const std::string handed = "\u00C8VE \u4E2D Ze\u0301";
  ScriptedConsole taken;
  taken.terminal.typeText("\r");
  EXPECT_EQ(readEntryLine(taken.console, "P", handed), handed);
  EXPECT_EQ(firstRows(taken, 1), (Rows{"P? \u00C8VE ? Ze?"}));

  ScriptedConsole edited;
  edited.terminal.typeText("\bS\r");
  EXPECT_EQ(readEntryLine(edited.console, "P", handed), "\u00C8VE ? ZeS");
}

TEST(ReadEntryLineTest, TheLengthLimitCountsLettersNotBytes) {
  ScriptedConsole s;
  std::string letters;
  for (int i = 0; i < 256; ++i) letters += "È";
  s.terminal.typeText(letters + "\r");
  const std::string line = readEntryLine(s.console, "P");
  EXPECT_EQ(line.size(), 255u * 2);  // 255 letters of two bytes each
  EXPECT_EQ(s.terminal.bells(), 1);
  // "P? " and 255 letters: three full rows and 18 columns, as for ASCII.
  expectCursor(s, 5, 1);
  EXPECT_EQ(s.console.screen().cell(4, 18).character, U'È');
}

}  // namespace
}  // namespace pyrelkin
