#include "app/options_menu.hpp"

#include <string>

#include "app/buyer_statistics.hpp"
#include "closing/closing_run.hpp"
#include "console/stop/program_stop.hpp"
#include "qualification/qualification_run.hpp"
#include "reference/limits_menu.hpp"
#include "reference/reference_loaders.hpp"

namespace pyrelkin {

namespace {

constexpr std::string_view kMenuTitle = "O P T I O N S  M E N U ";

constexpr std::string_view kMenuItems[] = {
    "      A.  New Buyer Statistics",
    "      B.  Conventional Mortgage Qualification",
    "      C.  VA   Mortgage Qualification ",
    "      D.  FHA  Mortgage Qualification ",
    "      E.  CHFA Mortgage Qualification ",
    "      F.  Estimated Closing Costs",
    "      G.  PROGRAM  INSTRUCTIONS  &  LIMITS",
    "      H.  Exit Program",
};

constexpr int kFirstChoice = 'A';
constexpr int kLastChoice = 'H';

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

void drawOfficeBox(Console& console, const OfficeLines& lines) {
  console.tabTo(20);
  console.printText(box::kTopLeft + repeated(box::kHorizontal, 40) + box::kTopRight);
  console.printLine();
  for (const std::string& line : lines) {
    console.tabTo(20);
    console.printText(std::string(1, box::kVertical));
    console.spaces(officeLineIndent(line));
    console.printText(line);
    // A line longer than 40 characters has passed column 61: the frame goes to the next row.
    console.tabTo(61);
    console.printLine(std::string(1, box::kVertical));
  }
  console.tabTo(20);
  console.printLine(box::kBottomLeft + repeated(box::kHorizontal, 40) + box::kBottomRight);
}

void drawFrameRow(Console& console, std::string_view item) {
  console.tabTo(15);
  console.printText(std::string(1, box::kDoubleVertical));
  console.printText(item);
  console.tabTo(67);
  console.printLine(std::string(1, box::kDoubleVertical));
}

}  // namespace

void drawOptionsMenu(Console& console, ProgramState& state, const OfficeLines& lines) {
  console.clearScreen();
  console.setScreenColours(kNormalBackground);
  state.officeLines = lines;
  drawOfficeBox(console, state.officeLines);
  console.printLine();

  // 28 blanks: roundHalfEven((80 - 23) / 2), 28.5 going to the even 28.
  console.spaces(roundHalfEven((kScreenColumns - static_cast<double>(kMenuTitle.size())) / 2));
  console.setScreenColours(kHeadingBackground);
  console.printLine(kMenuTitle);
  console.setScreenColours(kNormalBackground);
  console.printLine();

  console.tabTo(15);
  console.printLine(box::kDoubleTopLeft + repeated(box::kDoubleHorizontal, 51) +
                    box::kDoubleTopRight);
  drawFrameRow(console, "");
  for (std::string_view item : kMenuItems) drawFrameRow(console, item);
  drawFrameRow(console, "");
  console.tabTo(15);
  console.printLine(box::kDoubleBottomLeft + repeated(box::kDoubleHorizontal, 51) +
                    box::kDoubleBottomRight);
  console.printLine();
  console.printLine("                        ***** Y O U R  C H O I C E *****");
}

void readMenuChoice(Console& console, ProgramState& state) {
  state.menuChoice = static_cast<float>(console.readChoiceKey(
      ChoiceForm::letter, kFirstChoice, kLastChoice, " LETTERS FROM A TO H ONLY"));
}

void runOptionsMenu(Console& console, ReportChannel& channel, ProgramState& state,
                    const ShellSurroundings& shell) {
  for (;;) {
    drawOptionsMenu(console, state, loadOfficeLines());
    readMenuChoice(console, state);
    // Each letter is tested in turn; the activity does not change menuChoice, so no later
    // test matches.
    if (state.menuChoice == 'A') enterBuyerStatistics(console, state);
    if (state.menuChoice == 'B') {
      runQualification(console, channel, state, LoanType::conv);
    }
    if (state.menuChoice == 'C') {
      loadVaLimits(console, state);
      runQualification(console, channel, state, LoanType::va);
    }
    if (state.menuChoice == 'D') {
      loadFhaLimits(console, state);
      runQualification(console, channel, state, LoanType::fha);
    }
    if (state.menuChoice == 'E') {
      loadChfaCountyTable(console, state);
      runQualification(console, channel, state, LoanType::chfa);
    }
    if (state.menuChoice == 'F') {
      loadFixedClosingCosts(console, state);
      runClosingCosts(console, channel, state);
    }
    if (state.menuChoice == 'G') {
      runLimitsMenu(console, state, shell);
    }
    if (state.menuChoice == 'H') exitProgram(console, channel);
  }
}

void exitProgram(Console& console, ReportChannel& channel) {
  console.setPlainColours();
  console.clearScreen();
  console.refresh();
  // The shell's prompt then starts at the top of the cleared screen.
  console.terminal().endWithCursorAtTop();
  endProgram(channel);
}

}  // namespace pyrelkin
