/*
 * Drives the limits menu from scripted keys and checks what it draws, beeps, keeps in its state
 * and hands to a process starter. Each test queues keys on the scripted terminal before calling
 * the menu, which then runs through them to its exit or until they give out. Screens passed
 * through on the way are compared as text with fixture files, while colours are read from the
 * console's current screen afterwards. The fixture writes the data files before each test, so the
 * expected figures come from there.
 */
#include "reference/limits_menu.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "reference/limits_views.hpp"
#include "reference/reference_loaders.hpp"
#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"
#include "tests/support/temporary_folder.hpp"

namespace pyrelkin {
namespace {

using test_support::extendedKey;
using test_support::ScriptedConsole;
using test_support::writeFile;

using Rows = std::vector<std::string>;

// Records the commands the menu hands to the shell; nothing runs.
class RecordingStarter : public ProcessStarter {
 public:
  // Only the argument list is kept; the streams and the role are ignored, so the tests can't tell
  // what a child would have read. The fixed result lets the menu carry on without a real process.
  ChildStart start(const std::vector<std::string>& argv, const ChildStreams&, ChildRole) override {
    started.push_back(argv);
    return {4242, 0};
  }
  ChildEnd wait(pid_t) override { return {}; }
  std::vector<std::vector<std::string>> started;
};

// An office folder as the working directory, holding the files the views are compared with.
class LimitsMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile("VALIMITS.SEQ", "766550,41\r\n");
    writeFile("FHALIMIT.SEQ", "498257,637950,771125,1000000,.5,41.5\r\n");
    std::string counties;
    // Writes eight records of six values, one for each county. Record 3 alone differs, so a view
    // that picked the wrong record would not match the county 3 fixture.
    for (int county = 1; county <= 8; ++county) {
      counties += county == 3 ? "1000000,102600,117300,131900,33,41.5\r\n"
                              : "412000,110400,126200,142000,33,41\r\n";
    }
    writeFile("CFHARRAY.SEQ", counties);
    writeFile("CLOSINGS.SEQ", "1250,650,75,325,10000,250,180.5\r\n");
    writeFile("PYRELKIN.DOC", "INSTRUCTIONS\r\n");
    writeFile("PYRFORM", "FORM\r\n");
    shell.starter = &starter;
    shell.pager = {"pager"};
    s.terminal.recordScreens();
    s.console.setScreenColours(kNormalBackground);  // as the options menu hands over
  }

  // Every screen shown while waiting for a key is recorded; the fixture must be among them.
  void expectShown(const char* fixture, std::string_view lastRow) {
    const Rows expected =
        test_support::readFixtureRows(std::string(PYRELKIN_FIXTURES_DIR "/") + fixture);
    // An unreadable fixture would otherwise count as a screen of blank rows and could match a
    // blank one. The assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(expected, Rows(kTextWindowRows)) << fixture << " is missing or empty";
    // Serves the failure message alone: the latest screen containing lastRow is the one compared
    // row by row. A wrong lastRow can't make a check pass or fail.
    const Rows* closest = nullptr;
    for (const Rows& shown : s.terminal.shownScreens()) {
      if (shown == expected) return;
      for (const std::string& row : shown) {
        if (row == lastRow) closest = &shown;
      }
    }
    ADD_FAILURE() << fixture << " never shown\n"
                  << (closest ? test_support::describeRowDifferences(expected, *closest)
                              : "no screen with its last row");
  }

  ScriptedConsole s;
  ProgramState state;
  RecordingStarter starter;
  ShellSurroundings shell;

 private:
  // Built with the fixture object, before SetUp runs, so the relative names written there land in
  // this folder.
  test_support::TemporaryWorkingFolder folder_{"limits-menu"};
};

constexpr std::string_view kPressEnter = "   Press the enter or return key to continue.";

TEST_F(LimitsMenuTest, TheMenuTakesOnlyTheDigits1To8AndReturnsOn8) {
  s.terminal.type({"9", "x", "8"});
  runLimitsMenu(s.console, state, shell);
  expectShown("limits_menu_refused_keys.txt", " CHOICE FROM 1 TO 8 ONLY");
  EXPECT_EQ(s.terminal.bells(), 2);
  EXPECT_EQ(s.terminal.keysLeft(), 0u);
}

TEST_F(LimitsMenuTest, EachViewShowsItsFileAsItIsNow) {
  // Each view beeps at a key other than Enter and stays; Enter goes back to the menu.
  s.terminal.type(
      {"1", "x", "\r", "2", extendedKey(28), "\r", "3", "0", "3", " ", "\r", "4", "\r", "8"});
  runLimitsMenu(s.console, state, shell);
  expectShown("limits_va_view.txt", kPressEnter);
  expectShown("limits_fha_view.txt", kPressEnter);
  expectShown("limits_county_refused_key.txt", "CHOOSE FROM 1 TO 8 ONLY");
  expectShown("limits_chfa_view_wrapped.txt", kPressEnter);
  expectShown("limits_closing_costs_view.txt", kPressEnter);
  // One refused key in each of four places: "x" in the VA view, the extended key in the FHA view,
  // "0" at the county question and the space in the county view.
  EXPECT_EQ(s.terminal.bells(), 4);
  EXPECT_EQ(s.terminal.keysLeft(), 0u);
  // County numbers start at 1, and the choice stays in the state after the menu returns.
  EXPECT_EQ(state.chfaCounty, 3);
  EXPECT_EQ(chfaCountyName(state.chfaCounty), "Litchfield");

  // A change to a file shows at the next choice, without leaving the menu.
  writeFile("VALIMITS.SEQ", "800000,39\r\n");
  s.terminal.type({"1", "\r", "8"});
  runLimitsMenu(s.console, state, shell);
  // The first run read 766550 and 41 into this same state, so the new pair proves that the file
  // was read again.
  EXPECT_EQ(state.reference.of("VALIMITS.SEQ"), (DataValues{800000, 39}));
}

TEST_F(LimitsMenuTest, OnlyTheTenLetterCountiesPutTheirFiguresOnTheNextRow) {
  DataValues table;
  for (int county = 1; county <= 8; ++county) {
    table.insert(table.end(), {412000, 110400, 126200, 142000, 33, 41});
  }
  const std::string figures =
      "   $412,000   $110,400   $126,200   $142,000   33    41";  // from column 10
  for (int county = 1; county <= 8; ++county) {
    SCOPED_TRACE(county);
    ScriptedConsole view;
    view.terminal.type({"\r"});
    // The table gives all counties the same figures, unlike CFHARRAY.SEQ with its 1000000 for
    // county 3. The row break seen here therefore depends on the name's length alone.
    showChfaIncomeLimits(view.console, dataFileNamed("CFHARRAY.SEQ"), table, county);
    const Rows rows = view.rows();
    const std::string name(kChfaCountyNames[county]);
    if (county == 3 || county == 6) {  // Litchfield and New London
      EXPECT_EQ(rows[5], name);
      EXPECT_EQ(rows[6], std::string(9, ' ') + figures);
    } else {
      // The subtraction is unsigned, so a name longer than nine letters would wrap round to a huge
      // count. The branch above keeps the ten-letter names out.
      EXPECT_EQ(rows[5], name + std::string(9 - name.size(), ' ') + figures);
      EXPECT_EQ(rows[6], "");
    }
  }
}

TEST_F(LimitsMenuTest, Choice5ShowsTheDocumentationInPlainColoursAndComesBackInNormalOnes) {
  s.terminal.type({"5", "\r", "a", "5", " ", "8"});
  runLimitsMenu(s.console, state, shell);

  expectShown("limits_information_screen.txt", "      PRESS THE SPACE BAR NOW");
  EXPECT_EQ(s.terminal.bells(), 3);  // Enter, a letter and a digit only beep
  ASSERT_EQ(starter.started.size(), 1u);
  // The configured pager command comes first and the document's path is added last, here as
  // descriptor 3 of the child.
  EXPECT_EQ(starter.started[0], (std::vector<std::string>{"pager", "/dev/fd/3"}));

  // Back at the menu, drawn again in bright white on blue with the light blue border.
  const CellScreen& screen = s.console.screen();
  EXPECT_EQ(test_support::trimmedRowText(screen, 3),
            "  ***  VERIFY OR CHANGE VA, FHA, CHFA LIMITS OR FIXED CLOSING COST VALUES  ***");
  EXPECT_EQ(screen.cell(3, 10).foreground, 15);
  EXPECT_EQ(screen.cell(3, 10).background, 1);
  EXPECT_EQ(screen.cell(24, 80).background, 1);
  EXPECT_EQ(screen.border(), 9);
}

TEST_F(LimitsMenuTest, TheInformationScreenItselfIsGreyOnBlack) {
  s.terminal.type({"5"});  // the script ends at the space-bar wait
  // Running out of keys throws out of the menu, which leaves the information screen in place for
  // its colours to be read. The empty starter list below shows that nothing is started before the
  // space bar.
  EXPECT_THROW(runLimitsMenu(s.console, state, shell), test_support::ScriptExhausted);
  const CellScreen& screen = s.console.screen();
  EXPECT_EQ(test_support::trimmedRowText(screen, 3),
            "     TO VIEW ADDITIONAL INFORMATION ON SCREEN");
  EXPECT_EQ(screen.cell(3, 10).foreground, 7);
  EXPECT_EQ(screen.cell(3, 10).background, 0);
  EXPECT_EQ(screen.cell(24, 1).background, 0);
  EXPECT_EQ(screen.border(), 0);
  EXPECT_TRUE(starter.started.empty());
}

TEST_F(LimitsMenuTest, Choices6And7PrintThroughTheSpoolerInTheMenusColours) {
  // Each print choice waits for its own space bar; the Enter after "6" is refused and gives the
  // single bell.
  s.terminal.type({"6", "\r", " ", "7", " ", "8"});
  runLimitsMenu(s.console, state, shell);
  expectShown("limits_printer_notice.txt", "           PRESS THE SPACE BAR NOW");
  EXPECT_EQ(s.terminal.bells(), 1);
  ASSERT_EQ(starter.started.size(), 2u);
  // The name after -t is the job title, not a file to open; with no file argument lp prints its
  // standard input.
  EXPECT_EQ(starter.started[0], (std::vector<std::string>{"lp", "-s", "-t", "PYRELKIN.DOC"}));
  EXPECT_EQ(starter.started[1], (std::vector<std::string>{"lp", "-s", "-t", "PYRFORM"}));
  EXPECT_EQ(s.console.screen().cell(1, 1).background, 1);
  EXPECT_EQ(s.console.screen().foreground(), 15);
}

}  // namespace
}  // namespace pyrelkin
