// The real program in an 80 x 25 terminal: the title screen, the options menu, the end of the
// program, and how it meets the terminal (colours, bells, idle processor time, signals, a
// terminal that goes away, standard input that is no terminal).

#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

// The PC colours as an xterm-256color terminal shows them: PC blue (1) is the terminal's
// colour 4 and PC red (4, what background 12 keeps of its low three bits) the terminal's
// colour 1; bright white (15) is the terminal's colour 15.
const CellLook kNormal{15, 4};
const CellLook kHeading{15, 1};
const CellLook kPlain{7, 0};

constexpr std::string_view kPressEnter = "   Press the enter or return key to continue.";
constexpr std::string_view kRefusal = " LETTERS FROM A TO H ONLY";

// Every cell of row from first to last (1-based columns) has look.
::testing::AssertionResult rowLooks(const PtySession& session, int row, int first, int last,
                                    CellLook look) {
  for (int column = first; column <= last; ++column) {
    if (session.look(row, column) != look) {
      std::ostringstream message;
      message << "row " << row << " column " << column << " is " << session.look(row, column)
              << ", expected " << look << "; row text \"" << session.rowText(row) << "\"";
      return ::testing::AssertionFailure() << message.str();
    }
  }
  return ::testing::AssertionSuccess();
}

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

std::string repeated(std::string_view text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

class Foundation : public ::testing::Test {
 protected:
  std::unique_ptr<PtySession> start(
      std::vector<std::pair<std::string, std::string>> environment = {}) {
    SessionOptions options = office_.sessionOptions();
    options.environment = std::move(environment);
    return std::make_unique<PtySession>(std::move(options));
  }

  std::unique_ptr<PtySession> startAtTitle() {
    auto session = start();
    EXPECT_TRUE(session->waitForRow(16, kPressEnter)) << session->screenText();
    return session;
  }

  std::unique_ptr<PtySession> startAtMenu() {
    auto session = startAtTitle();
    session->send("\r");
    EXPECT_TRUE(session->waitForRow(23, kYourChoice)) << session->screenText();
    session->settle();
    return session;
  }

  OfficeFolder office_;
};

TEST_F(Foundation, TitleScreenShowsBannerAndDisclaimerInHeadingColours) {
  auto session = startAtTitle();
  session->settle();
  const PtySession& s = *session;

  EXPECT_EQ(s.rowText(1), "");
  EXPECT_TRUE(rowLooks(s, 1, 1, 80, kNormal));  // the empty line paints nothing
  // 34 blanks: (80 - 13) / 2 = 33.5, halves going to the even neighbour.
  EXPECT_EQ(s.rowText(2), blanks(34) + "** BELDRUX **");
  EXPECT_TRUE(rowLooks(s, 2, 1, 80, kHeading));
  EXPECT_EQ(s.rowText(3), "                       FOR IBM PC/XT/AT OR COMPATIBLES");
  EXPECT_TRUE(rowLooks(s, 3, 1, 80, kNormal));
  EXPECT_EQ(s.rowText(4), "");
  EXPECT_EQ(s.textAt(5, 1, 30), blanks(29) + s.textAt(5, 30, 1));
  EXPECT_NE(s.textAt(5, 30, 1), " ");
  EXPECT_TRUE(rowLooks(s, 5, 1, 80, kNormal));
  EXPECT_EQ(s.rowText(6), "");

  // Nine rows of exactly 80 characters, each filling its row in heading colours.
  for (int row = 7; row <= 15; ++row) {
    EXPECT_TRUE(rowLooks(s, row, 1, 80, kHeading));
    EXPECT_NE(s.rowText(row), "") << "row " << row;
  }
  EXPECT_EQ(s.textAt(15, 1, 80), "  " + std::string(76, '*') + "  ");

  EXPECT_EQ(s.rowText(16), kPressEnter);
  for (int row = 16; row <= 25; ++row) EXPECT_TRUE(rowLooks(s, row, 1, 80, kNormal));
  for (int row = 17; row <= 25; ++row) EXPECT_EQ(s.rowText(row), "") << "row " << row;
  EXPECT_EQ(s.bells(), 0);
  EXPECT_FALSE(s.usedAlternateScreen());
}

TEST_F(Foundation, TitleScreenBeepsOnceForEveryKeyButEnter) {
  auto session = startAtTitle();
  session->settle();
  const std::string before = session->screenText();

  // A letter, an arrow and a function key: one bell each, and the screen stays as it was.
  int bells = 0;
  for (std::string_view key : {"x", "\x1b[A", "\x1bOP", " "}) {
    session->send(key);
    EXPECT_TRUE(session->waitForBells(++bells, 2s)) << "key " << testing::PrintToString(key);
  }
  session->settle();
  EXPECT_EQ(session->bells(), bells);
  EXPECT_EQ(session->screenText(), before);

  // Keys typed ahead are answered in order: two bells, then Enter opens the menu.
  session->send("ab\r");
  EXPECT_TRUE(session->waitForRow(23, kYourChoice));
  EXPECT_EQ(session->bells(), bells + 2);
}

TEST_F(Foundation, EnterShowsTheOptionsMenu) {
  office_.writeFile("OFFICE.TXT",
                    "MAPLE STREET REAL ESTATE GROUP\n"       // 30: indent 4 (4.5 -> 4)
                    "14 HARBOUR ROAD, SUITE 200, NEWPORT\n"  // 35: indent 2
                    "TEL 555-0100 EXT\n"                     // 16: indent 12 (11.5 -> 12)
                    "M\xc3\xbcller & Sons, Mortgage Brokers Limited\n");  // 39: indent 0
  auto session = startAtMenu();
  const PtySession& s = *session;

  EXPECT_EQ(s.rowText(1), blanks(19) + "┌" + repeated("─", 40) + "┐");
  EXPECT_EQ(s.textAt(2, 20, 42), "│    MAPLE STREET REAL ESTATE GROUP      │");
  EXPECT_EQ(s.textAt(3, 20, 42), "│  14 HARBOUR ROAD, SUITE 200, NEWPORT   │");
  EXPECT_EQ(s.textAt(4, 20, 42), "│            TEL 555-0100 EXT            │");
  EXPECT_EQ(s.textAt(5, 20, 42), "│Müller & Sons, Mortgage Brokers Limited │");
  EXPECT_EQ(s.rowText(6), blanks(19) + "└" + repeated("─", 40) + "┘");
  EXPECT_EQ(s.rowText(7), "");

  EXPECT_EQ(s.rowText(8), blanks(28) + "O P T I O N S  M E N U");
  EXPECT_TRUE(rowLooks(s, 8, 1, 28, kNormal));
  EXPECT_TRUE(rowLooks(s, 8, 29, 51, kHeading));
  EXPECT_TRUE(rowLooks(s, 8, 52, 80, kNormal));

  const std::string doubleLine = repeated("═", 51);
  EXPECT_EQ(s.rowText(10), blanks(14) + "╔" + doubleLine + "╗");
  const char* items[] = {"",
                         "      A.  New Buyer Statistics",
                         "      B.  Conventional Mortgage Qualification",
                         "      C.  VA   Mortgage Qualification ",
                         "      D.  FHA  Mortgage Qualification ",
                         "      E.  CHFA Mortgage Qualification ",
                         "      F.  Estimated Closing Costs",
                         "      G.  PROGRAM  INSTRUCTIONS  &  LIMITS",
                         "      H.  Exit Program",
                         ""};
  for (int i = 0; i < 10; ++i) {
    std::string item = items[i];
    EXPECT_EQ(s.textAt(11 + i, 15, 53),
              "║" + item + blanks(51 - static_cast<int>(item.size())) + "║")
        << "row " << 11 + i;
  }
  EXPECT_EQ(s.rowText(21), blanks(14) + "╚" + doubleLine + "╝");
  EXPECT_EQ(s.rowText(22), "");
  EXPECT_EQ(s.rowText(23), kYourChoice);
  EXPECT_EQ(s.rowText(24), "");
  EXPECT_EQ(s.cursor(), std::make_pair(24, 1));
  for (int row : {1, 5, 10, 19, 23, 24, 25}) EXPECT_TRUE(rowLooks(s, row, 1, 80, kNormal));
  EXPECT_EQ(s.bells(), 0);
}

TEST_F(Foundation, OfficeLinesNeverCarryControlCodesToTheTerminal) {
  // An escape sequence in the office file would clear the screen or change its colours.
  office_.writeFile("OFFICE.TXT", "ONE\x1b[2J\x1b[31mTWO\a\nLINE 2\nLINE 3\nLINE 4\n");
  auto session = startAtMenu();
  const std::string row = session->rowText(2);
  EXPECT_EQ(session->textAt(2, 20, 1), "│") << row;
  EXPECT_EQ(session->textAt(2, 61, 1), "│") << row;
  EXPECT_NE(row.find("ONE"), std::string::npos) << row;
  EXPECT_NE(row.find("TWO"), std::string::npos) << row;
  EXPECT_EQ(session->rowText(1), blanks(19) + "┌" + repeated("─", 40) + "┐");
  EXPECT_EQ(session->textAt(3, 20, 42), "│" + blanks(16) + "LINE 2" + blanks(18) + "│");
  EXPECT_TRUE(rowLooks(*session, 2, 1, 80, kNormal));
  EXPECT_EQ(session->rowText(23), kYourChoice);
  EXPECT_EQ(session->bells(), 0);
}

TEST_F(Foundation, OfficeLinesKeepEveryLetterOfOneColumn) {
  // French, Polish and Turkish letters, most of them beyond code page 437, reach the terminal as
  // written and are centred by their characters; a wide character and a combining mark show as
  // '?', a direction override is dropped.
  office_.writeFile("OFFICE.TXT",
                    "AGENCE IMMOBILIÈRE DUPRÉ & FILS\n"       // 31: indent 4
                    "12 RUE DE L’ÉGLISE, CÔTE-SAINT-LUC\r\n"  // 34: indent 2 (2.5 -> 2)
                    "ŁÓDŹ İZMİR ŞUBESİ ÀÂÊÎÔÛ\n"              // 24: indent 8 (7.5 -> 8)
                    "中 e\u0301 \u202Ecba\u202C\n");          // "? e? cba", 8: indent 16 (15.5)
  auto session = startAtMenu();
  const PtySession& s = *session;
  EXPECT_EQ(s.rowText(1), blanks(19) + "┌" + repeated("─", 40) + "┐");
  EXPECT_EQ(s.textAt(2, 20, 42), "│    AGENCE IMMOBILIÈRE DUPRÉ & FILS     │");
  EXPECT_EQ(s.textAt(3, 20, 42), "│  12 RUE DE L’ÉGLISE, CÔTE-SAINT-LUC    │");
  EXPECT_EQ(s.textAt(4, 20, 42), "│        ŁÓDŹ İZMİR ŞUBESİ ÀÂÊÎÔÛ        │");
  EXPECT_EQ(s.textAt(5, 20, 42), "│" + blanks(16) + "? e? cba" + blanks(16) + "│");
  EXPECT_EQ(s.rowText(6), blanks(19) + "└" + repeated("─", 40) + "┘");
  EXPECT_EQ(s.rowText(23), kYourChoice);
  EXPECT_EQ(s.bells(), 0);
}

TEST_F(Foundation, MenuRefusesKeysOutsideAToHAndScrollsTwoRowsEachTime) {
  auto session = startAtMenu();
  // A letter after H, a digit, a blank, an arrow, a function key, Ctrl+A.
  const std::string_view refused[] = {"i", "1", " ", "\x1b[B", "\x1bOQ", "\x01"};
  int count = 0;
  for (std::string_view key : refused) {
    session->send(key);
    ++count;
    ASSERT_TRUE(session->waitForBells(count, 2s)) << "key " << testing::PrintToString(key);
    ASSERT_TRUE(session->waitFor(
        [&] {
          return session->rowText(23) == kRefusal &&
                 session->rowText(21) == (count == 1 ? kYourChoice : kRefusal);
        },
        2s))
        << "key " << testing::PrintToString(key) << "\n"
        << session->screenText();
    session->settle(50ms);
    EXPECT_EQ(session->bells(), count);
    // The menu has moved up by two rows per refused key, not been drawn again.
    const int choiceRow = 23 - 2 * count;
    if (choiceRow >= 1) {
      EXPECT_EQ(session->rowText(choiceRow), kYourChoice);
    }
    EXPECT_EQ(session->rowText(22), "");
    EXPECT_EQ(session->rowText(24), "");
    EXPECT_EQ(session->cursor(), std::make_pair(24, 1));
    EXPECT_TRUE(rowLooks(*session, 23, 1, 80, kNormal));
  }
  // Twelve rows up: the row of choice B is now at the top.
  EXPECT_EQ(session->rowText(1),
            blanks(14) + "║      B.  Conventional Mortgage Qualification      ║");
}

TEST_F(Foundation, ATerminalWithoutColoursShowsHeadingsInReverseVideo) {
  auto session = start({{"TERM", "vt100"}});
  ASSERT_TRUE(session->waitForRow(16, kPressEnter)) << session->screenText();
  session->settle();
  EXPECT_EQ(session->rowText(2), blanks(34) + "** BELDRUX **");
  EXPECT_TRUE(session->look(2, 1).reverse);
  EXPECT_TRUE(session->look(15, 80).reverse);
  EXPECT_FALSE(session->look(3, 30).reverse);
  EXPECT_FALSE(session->look(16, 4).reverse);
  session->send("\rh");
  EXPECT_EQ(session->waitForExit(), 0);
}

TEST_F(Foundation, ExitLeavesAClearedGreyOnBlackScreenAndACookedTerminal) {
  auto session = startAtMenu();
  session->send("h");  // lower case is taken like its capital
  ASSERT_EQ(session->waitForExit(), 0);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(session->rowText(row), "") << "row " << row;
    EXPECT_TRUE(rowLooks(*session, row, 1, 80, kPlain));
  }
  EXPECT_FALSE(session->usedAlternateScreen());
  EXPECT_FALSE(session->onAlternateScreen());
  EXPECT_TRUE(session->terminalIsCanonicalWithEcho());
  EXPECT_EQ(session->bells(), 0);
}

TEST_F(Foundation, ATooSmallTerminalShowsANoticeAndKeepsTheScreenUntilEnlarged) {
  SessionOptions options = office_.sessionOptions();
  options.rows = 23;
  PtySession session(options);
  ASSERT_TRUE(session.waitForText("80 x 24 (now 80 x 23)")) << session.screenText();
  // Each resize comes the moment the screen before it is read: the program may still be on its
  // way into the wait for a key.
  session.resize(25, 80);
  ASSERT_TRUE(session.waitForRow(16, kPressEnter)) << session.screenText();

  // A key typed while the notice shows is refused with a beep and never acted on; the screen
  // comes back as it was.
  session.send("\r");
  ASSERT_TRUE(session.waitForRow(23, kYourChoice));
  session.resize(25, 79);
  ASSERT_TRUE(session.waitForText("(now 79 x 25)")) << session.screenText();
  session.send("z");
  ASSERT_TRUE(session.waitForBells(1, 2s));
  session.resize(25, 80);
  ASSERT_TRUE(session.waitForRow(23, kYourChoice)) << session.screenText();
  session.settle();
  EXPECT_EQ(session.rowText(24), "");  // no refusal message
  EXPECT_TRUE(rowLooks(session, 23, 1, 80, kNormal));
}

TEST_F(Foundation, WaitingAtTheMenuUsesNoProcessorTime) {
  auto session = startAtMenu();
  const auto before = session->runningCpuTime();
  std::this_thread::sleep_for(1s);
  const auto used = session->runningCpuTime() - before;
  EXPECT_LT(used, 100ms) << used.count() << " microseconds in one idle second";
  EXPECT_FALSE(session->exited());
}

TEST_F(Foundation, RefusesToStartWithoutAUsableTerminal) {
  // Standard input that is no terminal.
  const PlainRun run = runWithoutTerminal(office_.sessionOptions());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.standardOutput, "");
  ASSERT_FALSE(run.standardError.empty());
  EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;

  // A terminal that cannot show the screen, or no terminal type at all, or one whose name
  // holds escape sequences (ESC, the one-character CSI U+009B): the message names it through
  // the filter of outside text. Nothing but the message reaches the terminal, and the line
  // modes are as before (curses, started on "dumb", had turned off the CR/NL translations).
  for (std::string term : {"dumb", "", "\x1b]0;T\x07\x1b[31mR",
                           "\xc2\x9b"
                           "31mR"}) {
    auto session = start({{"TERM", term}});
    EXPECT_EQ(session->waitForExit(), 2) << "TERM=" << term << "\n" << session->screenText();
    EXPECT_TRUE(session->terminalIsCanonicalWithEcho()) << "TERM=" << term;
    EXPECT_EQ(session->output().find('\x1b'), std::string::npos) << session->output();
    EXPECT_EQ(session->output().find("\xc2\x9b"), std::string::npos) << session->output();
    EXPECT_NE(session->screenText().find("pyrelkin: the terminal type"), std::string::npos)
        << session->screenText();
    const auto modes = session->terminalModes();
    ASSERT_TRUE(modes.has_value());
    EXPECT_TRUE((modes->c_iflag & ICRNL) && (modes->c_oflag & ONLCR)) << "TERM=" << term;
  }
}

TEST_F(Foundation, SignalsFromOutsideEndTheProgramAndGiveTheTerminalBack) {
  for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signalNumber));
    auto session = startAtMenu();
    session->signal(signalNumber);
    EXPECT_EQ(session->waitForExit(2s), 128 + signalNumber);
    EXPECT_TRUE(session->terminalIsCanonicalWithEcho());
    EXPECT_FALSE(session->onAlternateScreen());
  }
}

TEST_F(Foundation, SignalOnTheTitleScreenGivesTheTerminalBackToo) {
  auto session = startAtTitle();
  session->signal(SIGTERM);
  EXPECT_EQ(session->waitForExit(2s), 128 + SIGTERM);
  EXPECT_TRUE(session->terminalIsCanonicalWithEcho());
}

TEST_F(Foundation, TheTerminalGoingAwayEndsTheProgramWithoutSpinning) {
  auto session = startAtMenu();
  session->closeTerminal();
  const auto status = session->waitForExit(1s);
  ASSERT_TRUE(status.has_value()) << "still running a second after the hang-up";
  EXPECT_TRUE(*status == 1 || *status == 128 + SIGHUP) << "status " << *status;
  EXPECT_LT(session->cpuTime(), 500ms);
}

}  // namespace
}  // namespace pyrelkin::e2e
