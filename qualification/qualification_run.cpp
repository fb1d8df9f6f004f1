#include "qualification/qualification_run.hpp"

#include <string>

#include "console/entry/prompted_entry.hpp"
#include "qualification/loan_terms_entry.hpp"
#include "qualification/qualification_computation.hpp"
#include "qualification/qualification_report.hpp"
#include "qualification/report_destination.hpp"
#include "qualification/scenario_table.hpp"

namespace pyrelkin {

namespace {

constexpr std::string_view kYesNoPrompt = "     PRESS Y OR N  ";

bool askForCopy(Console& console, std::string_view question) {
  console.printLine(question);
  return askYesNo(console, kYesNoPrompt, true) == "Y";
}

void openOnPrinter(ReportChannel& channel, ProgramState& state) {
  state.reportDestination = kPrinterDestination;
  channel.openPrinter();
}

}  // namespace

void runQualification(Console& console, ReportChannel& channel, ProgramState& state,
                      LoanType type) {
  if (enterLoanTerms(console, state, type) == EntryOutcome::refused) return;
  computeQualification(state, type);
  runQualificationReport(console, channel, state, type);
}

void runQualificationReport(Console& console, ReportChannel& channel, ProgramState& state,
                            LoanType type) {
  console.clearScreen();
  // The heading from column 21, in the heading colours behind the text only.
  console.printText(std::string(20, ' '));
  console.setScreenColours(kHeadingBackground);
  console.printLine("BUYER INCOME & ESTIMATED EXPENSES");
  console.printLine();
  console.setScreenColours(kNormalBackground);

  state.reportDestination = kScreenDestination;
  channel.openScreen();
  printReportBody(channel, state, type);  // closes the channel

  console.printLine();
  console.printLine("IF YOU DO NOT HAVE A PRINTER YOU MUST PRESS N FOR THE NEXT TWO QUESTIONS");
  console.printLine();
  if (askForCopy(console, "DO YOU WISH A HARD COPY WITH TITLE ?")) {
    console.printLine("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN");
    console.waitForEnter();
    openOnPrinter(channel, state);
    printTitledReport(channel, state, type);  // closes the channel
    return;
  }
  if (askForCopy(console, "DO YOU WISH A HARD COPY OF RESULTS ONLY ?")) {
    // No printer-ready prompt before this copy.
    openOnPrinter(channel, state);
    printScenarioRows(channel, state, type);  // closes the channel
  }
}

}  // namespace pyrelkin
