/*
 * Runs the menu of programme limits, closing costs and program information until the user goes
 * back to the main menu. Each turn of the loop redraws the menu, reads one choice and carries it
 * out. The limits and closing cost choices load their file first and then show the values held in
 * state.reference; with the order reversed, the screen would show an earlier read.
 */
#include "reference/limits_menu.hpp"

#include "reference/limits_views.hpp"
#include "reference/program_information.hpp"
#include "reference/reference_loaders.hpp"
#include "state/limit_selection.hpp"

namespace pyrelkin {

namespace {

const DataFile& limitsFileOf(LoanType type) { return dataFileNamed(programmeOf(type).limitsFile); }

// Looks up the same limitsFile name as limitsFileOf, so the file description and the values given
// to a view belong together.
const DataValues& limitsValuesOf(const ProgramState& state, LoanType type) {
  return state.reference.of(programmeOf(type).limitsFile);
}

void drawLimitsMenu(Console& console) {
  console.clearScreen();
  console.printLine();
  console.printLine();
  console.printLine(
      "  ***  VERIFY OR CHANGE VA, FHA, CHFA LIMITS OR FIXED CLOSING COST VALUES  ***");
  console.printLine();
  console.printLine("   ----- Y O U R  C H O I C E -----");
  console.printLine();
  // Choice 7, the form file, is taken but not listed: its row is left blank.
  for (std::string_view item :
       {"           1. VA Limits.", "           2. FHA Limits.", "           3. CHFA Limits. ",
        "           4. Fixed Closing Costs.", "           5. Program Information. (View on screen)",
        "           6. Print Program Information. (Approx. 3 pages)", "           ",
        "           8. Return to Main Menu."}) {
    console.printLine(item);
  }
}

}  // namespace

void runLimitsMenu(Console& console, ProgramState& state, const ShellSurroundings& shell) {
  for (;;) {
    drawLimitsMenu(console);
    switch (console.readChoiceKey(ChoiceForm::number, 1, 8, " CHOICE FROM 1 TO 8 ONLY")) {
      // Each limits choice reads its file afresh and shows what it read.
      case 1:
        loadProgrammeLimits(console, state, LoanType::va);
        showVaLimits(console, limitsFileOf(LoanType::va), limitsValuesOf(state, LoanType::va));
        break;
      case 2:
        loadProgrammeLimits(console, state, LoanType::fha);
        showFhaLimits(console, limitsFileOf(LoanType::fha), limitsValuesOf(state, LoanType::fha));
        break;
      case 3:
        loadProgrammeLimits(console, state, LoanType::chfa);
        // The CHFA view also takes the county held in the state, since that programme's income
        // limits go by county.
        showChfaIncomeLimits(console, limitsFileOf(LoanType::chfa),
                             limitsValuesOf(state, LoanType::chfa), state.chfaCounty);
        break;
      case 4:
        // Closing costs belong to no loan type, so their file is named directly instead of through
        // a programme's row.
        loadDataFile(kClosingCostsFile, state.reference);
        showFixedClosingCosts(console, fixedClosingCostsOf(state.reference));
        break;
      case 5:
        console.setPlainColours();
        viewProgramInformation(console, shell);
        break;
      case 6:
        printProgramInformation(console, shell);
        break;
      case 7:
        printFormFile(console, shell);
        break;
      // With the keys held to 1 to 8, this is choice 8, the return to the main menu.
      default:
        return;
    }
  }
}

}  // namespace pyrelkin
