#include "app/options_menu.hpp"

#include <array>
#include <cstddef>
#include <string>

#include "app/buyer_statistics.hpp"
#include "closing/closing_run.hpp"
#include "console/stop/program_stop.hpp"
#include "qualification/qualification_run.hpp"
#include "reference/limits_menu.hpp"
#include "reference/reference_loaders.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

namespace {

constexpr std::string_view kMenuTitle = "O P T I O N S  M E N U ";

// What one options-menu letter runs, with what it needs.
struct MenuContext {
  Console& console;
  ReportChannel& channel;
  ProgramState& state;
  const ShellSurroundings& shell;
};

// A qualification run of the programme, its limits read first.
void qualify(const MenuContext& c, LoanType type) {
  loadProgrammeLimits(c.console, c.state, type);
  // CHFA's county has been chosen.
  keepState(c.state);
  runQualification(c.console, c.channel, c.state, type);
}

void enterBuyer(const MenuContext& c) { enterBuyerStatistics(c.console, c.state); }

void closingCosts(const MenuContext& c) {
  loadDataFile(kClosingCostsFile, c.state.reference);
  runClosingCosts(c.console, c.channel, c.state, readProgrammeLimits);
}

void limitsMenu(const MenuContext& c) { runLimitsMenu(c.console, c.state, c.shell); }

void exitFromMenu(const MenuContext& c) {
  // A session that ends as it should leaves nothing kept behind.
  if (c.state.keeping != nullptr) c.state.keeping->sessionEnded();
  exitProgram(c.console, c.channel);
}

// The rows of the menu, A to H: the text shown and what the letter runs, a programme's
// qualification run for the programmes' letters B to E (from their rows).
struct MenuRow {
  char letter;
  std::string_view text;
  void (*run)(const MenuContext&) = nullptr;  // none: the programme's qualification run
  LoanType programme = LoanType::conv;
};

constexpr std::array<MenuRow, 4 + kMenuProgrammeCount> menuRows() {
  std::array<MenuRow, 4 + kMenuProgrammeCount> rows{};
  std::size_t at = 0;
  rows[at++] = {'A', "      A.  New Buyer Statistics", enterBuyer};
  for (const LoanProgramme& programme : kLoanProgrammes) {
    if (programme.menuLetter != 0) {
      rows[at++] = {programme.menuLetter, programme.menuText, nullptr, programme.type};
    }
  }
  rows[at++] = {'F', "      F.  Estimated Closing Costs", closingCosts};
  rows[at++] = {'G', "      G.  PROGRAM  INSTRUCTIONS  &  LIMITS", limitsMenu};
  rows[at++] = {'H', "      H.  Exit Program", exitFromMenu};
  return rows;
}

constexpr auto kMenuRows = menuRows();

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

void drawOptionsMenu(Console& console, const OfficeLines& lines) {
  console.clearScreen();
  console.setScreenColours(kNormalBackground);
  drawOfficeBox(console, lines);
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
  for (const MenuRow& row : kMenuRows) drawFrameRow(console, row.text);
  drawFrameRow(console, "");
  console.tabTo(15);
  console.printLine(box::kDoubleBottomLeft + repeated(box::kDoubleHorizontal, 51) +
                    box::kDoubleBottomRight);
  console.printLine();
  console.printLine("                        ***** Y O U R  C H O I C E *****");
}

char readMenuChoice(Console& console) {
  return static_cast<char>(console.readChoiceKey(ChoiceForm::letter, kFirstChoice, kLastChoice,
                                                 " LETTERS FROM A TO H ONLY"));
}

void runOptionsMenu(Console& console, ReportChannel& channel, ProgramState& state,
                    const ShellSurroundings& shell) {
  const MenuContext context{console, channel, state, shell};
  for (;;) {
    // OFFICE.TXT is read afresh each time the menu is drawn, so an edit shows at once; the
    // titled printed copy takes the lines from the state.
    state.officeLines = loadOfficeLines();
    drawOptionsMenu(console, state.officeLines);
    const char letter = readMenuChoice(console);
    for (const MenuRow& row : kMenuRows) {
      if (row.letter != letter) continue;
      if (row.run != nullptr) {
        row.run(context);
      } else {
        qualify(context, row.programme);
      }
    }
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
