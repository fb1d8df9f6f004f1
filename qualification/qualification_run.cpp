/*
 * Carries one qualification run from the entry of its terms to its report. runQualification gets
 * the input, keeps its terms in the program state, computes the result and hands both to
 * runQualificationReport, which writes the screen report and offers the printed copies. Input and
 * result are passed on as constants, so screen and paper draw on the same figures. The print
 * functions share one report channel, which each opens and closes itself, so they must run one
 * after another.
 */
#include "qualification/qualification_run.hpp"

#include <string>

#include "console/entry/prompted_entry.hpp"
#include "qualification/loan_terms_entry.hpp"
#include "qualification/qualification_computation.hpp"
#include "qualification/qualification_report.hpp"
#include "qualification/scenario_table.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

namespace {

constexpr std::string_view kYesNoPrompt = "     PRESS Y OR N  ";

// Returns true when the copy is wanted; the question stands on its own line above the key prompt.
bool askForCopy(Console& console, std::string_view question) {
  console.printLine(question);
  return askYesNo(console, kYesNoPrompt, true);
}

}  // namespace

void printScreenReport(ReportChannel& channel, const QualificationInput& input,
                       const QualificationResult& result) {
  channel.open(ReportDestination::screen);
  printReportBody(channel, input, result);
  channel.writeLine();
  printQualifyingLine(channel, input, result);
  channel.close();
}

void printTitledCopy(ReportChannel& channel, const OfficeLines& officeLines,
                     const QualificationInput& input, const QualificationResult& result) {
  // The printed copy ends with the scenario table instead of the qualifying line.
  channel.open(ReportDestination::printer, printJobTitle(input.type, "qualification"));
  printReportTitle(channel, officeLines);
  printReportBody(channel, input, result);
  printScenarioHeader(channel);
  printScenarioRows(channel, input, result);
  channel.close();
}

void printResultsOnlyCopy(ReportChannel& channel, const QualificationInput& input,
                          const QualificationResult& result) {
  channel.open(ReportDestination::printer, printJobTitle(input.type, "qualification results"));
  printScenarioRows(channel, input, result);
  channel.close();
}

void runQualification(Console& console, ReportChannel& channel, ProgramState& state,
                      LoanType type) {
  const std::optional<QualificationInput> input = enterLoanTerms(console, state, type);
  // A refused run ends here, before lastTerms is touched, so the terms of the programme's previous
  // run stay.
  if (!input) return;
  // The terms are kept before the report, whose printed copy may stop the program.
  state.lastTerms[static_cast<std::size_t>(type)] = input->terms;
  // The entry is complete, so its terms in progress are dropped. This comes before keepState, so
  // that the state handed over holds the finished terms and no half-finished entry beside them.
  state.termsInEntry[static_cast<std::size_t>(type)].reset();
  keepState(state);
  const QualificationResult result = computeQualification(*input);
  runQualificationReport(console, channel, state.officeLines, *input, result);
}

void runQualificationReport(Console& console, ReportChannel& channel,
                            const OfficeLines& officeLines, const QualificationInput& input,
                            const QualificationResult& result) {
  console.clearScreen();
  // The heading from column 21, in the heading colours behind the text only.
  console.printText(std::string(20, ' '));
  console.setScreenColours(kHeadingBackground);
  console.printLine("BUYER INCOME & ESTIMATED EXPENSES");
  console.printLine();
  // Set back before the report starts, or its lines would be drawn on the heading's background.
  console.setScreenColours(kNormalBackground);

  // The channel is closed again when this returns, so a printed copy can open it below.
  printScreenReport(channel, input, result);

  console.printLine();
  console.printLine("IF YOU DO NOT HAVE A PRINTER YOU MUST PRESS N FOR THE NEXT TWO QUESTIONS");
  console.printLine();
  if (askForCopy(console, "DO YOU WISH A HARD COPY WITH TITLE ?")) {
    console.printLine("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN");
    console.waitForEnter();
    printTitledCopy(channel, officeLines, input, result);
    // Leaves before the second question, which is asked only when the titled copy was declined; a
    // run therefore prints one copy at most.
    return;
  }
  if (askForCopy(console, "DO YOU WISH A HARD COPY OF RESULTS ONLY ?")) {
    // No printer-ready prompt before this copy.
    printResultsOnlyCopy(channel, input, result);
  }
}

}  // namespace pyrelkin
