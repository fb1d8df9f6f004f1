// The real program on terminals of other sizes than 80 x 25, with keys typed before it starts,
// and where it leaves the terminal's cursor as keys are echoed and at its end.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

const CellLook kNormal{15, 4};
const CellLook kPlain{7, 0};

constexpr std::string_view kPressEnter = "   Press the enter or return key to continue.";

class TerminalSizes : public ::testing::Test {
 protected:
  std::unique_ptr<PtySession> start(int rows, int columns, std::string typedAhead = {}) {
    SessionOptions options = office_.sessionOptions();
    options.rows = rows;
    options.columns = columns;
    options.typedAhead = std::move(typedAhead);
    return std::make_unique<PtySession>(std::move(options));
  }

  OfficeFolder office_;
};

// Rows 1 to 24 of the program's screen the same on two terminals, text and colours, cell by
// cell; on the first the screen starts at terminal row top and column left.
::testing::AssertionResult sameRows(const PtySession& a, const PtySession& b, int top = 1,
                                    int left = 1) {
  for (int row = 1; row <= 24; ++row) {
    const std::string textA = a.textAt(top + row - 1, left, 80);
    const std::string textB = b.textAt(row, 1, 80);
    if (textA != textB) {
      return ::testing::AssertionFailure()
             << "row " << row << ": \"" << textA << "\" against \"" << textB << "\"";
    }
    for (int column = 1; column <= 80; ++column) {
      const CellLook lookA = a.look(top + row - 1, left + column - 1);
      if (lookA != b.look(row, column)) {
        return ::testing::AssertionFailure() << "row " << row << " column " << column << ": "
                                             << lookA << " against " << b.look(row, column);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(TerminalSizes, EightyByTwentyFourShowsEveryScreenWhole) {
  auto small = start(24, 80);
  auto full = start(25, 80);
  ASSERT_TRUE(small->waitForRow(16, kPressEnter)) << small->screenText();
  ASSERT_TRUE(full->waitForRow(16, kPressEnter)) << full->screenText();
  small->settle();
  full->settle();
  EXPECT_EQ(small->screenText().find("enlarge"), std::string::npos);
  EXPECT_TRUE(sameRows(*small, *full));
  EXPECT_EQ(small->look(24, 1), kNormal);

  // The menu writes row 23 and leaves the cursor at the start of row 24, the last one shown.
  small->send("\r");
  full->send("\r");
  ASSERT_TRUE(small->waitForRow(23, kYourChoice)) << small->screenText();
  ASSERT_TRUE(full->waitForRow(23, kYourChoice)) << full->screenText();
  small->settle();
  full->settle();
  EXPECT_TRUE(sameRows(*small, *full));
  EXPECT_EQ(small->cursor(), std::make_pair(24, 1));
  EXPECT_EQ(small->bells(), 0);

  small->send("h");
  EXPECT_EQ(small->waitForExit(), 0);
}

TEST_F(TerminalSizes, ALargerTerminalCentresTheScreenInTheBorderColourAsItScrolls) {
  auto large = start(30, 100);
  auto full = start(25, 80);
  for (PtySession* s : {large.get(), full.get()}) {
    ASSERT_TRUE(s->waitForText(kPressEnter)) << s->screenText();
    s->send("\r");
    ASSERT_TRUE(s->waitForText("C H O I C E")) << s->screenText();
    // Each wrong key scrolls the text window by two rows.
    for (int bells = 1; bells <= 3; ++bells) {
      s->send("z");
      ASSERT_TRUE(s->waitForBells(bells)) << s->screenText();
    }
    s->settle();
  }
  // Rows 3 to 27 and columns 11 to 90 hold the screen; the rest is the border, light blue.
  EXPECT_TRUE(sameRows(*large, *full, 3, 11));
  const CellLook border{7, 12};
  for (int row = 1; row <= 30; ++row) {
    for (int column : {1, 10, 91, 100}) {
      EXPECT_EQ(large->look(row, column), border) << "row " << row << " column " << column;
    }
  }
  for (int row : {1, 2, 28, 29, 30}) {
    EXPECT_EQ(large->rowText(row), "") << "row " << row;
    EXPECT_EQ(large->look(row, 50), border) << "row " << row;
  }
  EXPECT_EQ(large->look(27, 50), kNormal);  // row 25 of the screen: blank, in its colours
}

TEST_F(TerminalSizes, ASmallerTerminalShowsTheNoticeAndRefusesKeysUntilEnlarged) {
  auto session = start(20, 70);
  PtySession& s = *session;
  ASSERT_TRUE(s.waitForText("Please enlarge the terminal to at least 80 x 24 (now 70 x 20)"))
      << s.screenText();
  const auto notice = s.screenText();
  const int noticeRow = [&] {
    for (int row = 1; row <= 20; ++row) {
      if (s.rowText(row).find("Please") != std::string::npos) return row;
    }
    return 0;
  }();
  // Centred, in the program's colours.
  EXPECT_EQ(s.rowText(noticeRow),
            std::string(4, ' ') + "Please enlarge the terminal to at least 80 x 24 (now 70 x 20)");
  EXPECT_EQ(noticeRow, 10);
  EXPECT_EQ(s.look(noticeRow, 5), kNormal);
  EXPECT_EQ(s.look(1, 1), kNormal);

  // Enter would pass the title screen, H would then end the program: neither acts unseen.
  s.send("\r");
  ASSERT_TRUE(s.waitForBells(1)) << s.screenText();
  s.send("h");
  ASSERT_TRUE(s.waitForBells(2)) << s.screenText();
  s.settle();
  EXPECT_EQ(s.bells(), 2);
  EXPECT_FALSE(s.exited());
  EXPECT_EQ(s.screenText(), notice);

  // A change of size that is still too small says the new size.
  s.resize(22, 79);
  ASSERT_TRUE(s.waitForText("Please enlarge the terminal to at least 80 x 24 (now 79 x 22)"))
      << s.screenText();

  // Enlarged: the title screen whole, as a terminal of that size shows it from the start, and
  // still waiting for its Enter.
  s.resize(25, 80);
  ASSERT_TRUE(s.waitForRow(16, kPressEnter)) << s.screenText();
  s.settle();
  auto reference = start(25, 80);
  ASSERT_TRUE(reference->waitForRow(16, kPressEnter)) << reference->screenText();
  reference->settle();
  EXPECT_TRUE(sameRows(s, *reference));
  s.send("\r");
  ASSERT_TRUE(s.waitForRow(23, kYourChoice)) << s.screenText();
  EXPECT_EQ(s.bells(), 2);

  // Made too small at the menu, a wrong key is refused without its message, and the menu comes
  // back as it was.
  s.settle();
  const std::string menu = s.screenText();
  s.resize(23, 80);
  ASSERT_TRUE(s.waitForText("(now 80 x 23)")) << s.screenText();
  s.send("z");
  ASSERT_TRUE(s.waitForBells(3));
  s.resize(25, 80);
  ASSERT_TRUE(s.waitForRow(23, kYourChoice)) << s.screenText();
  s.settle();
  EXPECT_EQ(s.screenText(), menu);
  EXPECT_EQ(s.bells(), 3);
  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
}

TEST_F(TerminalSizes, TheCursorStandsAfterTheTypedTextAsKeysAreEchoedAndTakenBack) {
  auto session = start(25, 80);
  PtySession& s = *session;
  ASSERT_TRUE(s.waitForRow(16, kPressEnter)) << s.screenText();
  s.send("\r");
  ASSERT_TRUE(s.waitForText("C H O I C E")) << s.screenText();
  s.send("a");
  ASSERT_TRUE(s.waitForText("    ANNUAL SALARY?")) << s.screenText();
  s.settle();
  const int row = s.cursor().first;
  ASSERT_EQ(s.rowText(row), "    ANNUAL SALARY?");
  // Each step: the keys, then the row and the cursor's column once they are shown.
  const struct {
    std::string keys;
    std::string row;
    int column;
  } steps[] = {
      {"4", "    ANNUAL SALARY? 4", 21},    {"5", "    ANNUAL SALARY? 45", 22},
      {"\x7f", "    ANNUAL SALARY? 4", 21}, {"\x7f", "    ANNUAL SALARY?", 20},
      {"4", "    ANNUAL SALARY? 4", 21},    {"45", "    ANNUAL SALARY? 445", 23},
  };
  for (const auto& step : steps) {
    s.send(step.keys);
    ASSERT_TRUE(s.waitForRow(row, step.row)) << s.screenText();
    s.settle(100ms);
    EXPECT_EQ(s.cursor(), std::make_pair(row, step.column)) << step.row;
  }
  EXPECT_EQ(s.bells(), 0);
}

TEST_F(TerminalSizes, EnterTypedBeforeTheProgramStartsPassesTheTitleScreen) {
  // The terminal, still in the shell's modes, turns a return into a line feed.
  for (std::string enter : {"\r", "\n"}) {
    SCOPED_TRACE(enter == "\r" ? "return" : "line feed");
    auto session = start(25, 80, enter);
    ASSERT_TRUE(session->waitForRow(23, kYourChoice)) << session->screenText();
    session->settle();
    EXPECT_EQ(session->bells(), 0);
    session->send("h");
    EXPECT_EQ(session->waitForExit(), 0);
  }
}

TEST_F(TerminalSizes, ChoiceHLeavesTheCursorAtTheTopLeftOfTheClearedTerminal) {
  for (int rows : {24, 25, 30}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    auto session = start(rows, 80);
    ASSERT_TRUE(session->waitForRow(rows == 30 ? 18 : 16, kPressEnter)) << session->screenText();
    session->send("\r");
    ASSERT_TRUE(session->waitForText("C H O I C E")) << session->screenText();
    session->send("h");
    ASSERT_EQ(session->waitForExit(), 0);
    EXPECT_EQ(session->cursor(), std::make_pair(1, 1));
    for (int row = 1; row <= rows; ++row) {
      ASSERT_EQ(session->rowText(row), "") << "row " << row;
      ASSERT_EQ(session->look(row, 1), kPlain) << "row " << row;
      ASSERT_EQ(session->look(row, 80), kPlain) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace pyrelkin::e2e
