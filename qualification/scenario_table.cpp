/*
 * Writes the financing scenario table to a report channel that the caller has opened and will
 * close. printScenarioRows puts out the row of figures, moving to a fixed column for most fields,
 * and below it the ratios the run qualified on. printDownPayment and printRatios handle the parts
 * that vary with the programme. The headings are fixed text laid out for the same columns, so a
 * column constant cannot move without them.
 */
#include "qualification/scenario_table.hpp"

#include "qualification/qualification_computation.hpp"
#include "qualification/qualification_report.hpp"

namespace pyrelkin {

namespace {

namespace column {
constexpr int kInterestRate = 8;
constexpr int kPaymentYears = 16;
constexpr int kLoanType = 22;
constexpr int kPoints = 33;
constexpr int kEnteredDownPayment = 48;
// Used by the qualifying amount and by the ratio line, so that the two start under each other.
constexpr int kQualifyingAmount = 65;
}  // namespace column

void printDownPayment(ReportChannel& channel, const QualificationInput& input,
                      const QualificationResult& result) {
  switch (programmeOf(input.type).scenarioDownPayment) {
    case ScenarioDownPayment::enteredPercent:
      channel.tabTo(column::kEnteredDownPayment);
      channel.writeNumber(input.terms.downPaymentPercent);
      channel.writeText("%");
      break;
    case ScenarioDownPayment::excessOverNoDownPaymentMaximum:
      // Right after the points text: nothing down within the no-down-payment maximum, else
      // the excess over it.
      if (!result.qualifying.aboveLimit) {
        channel.writeText("         NONE");
      } else {
        // A mortgage of 120,000 against a maximum of 100,000 prints 20,000. The subtraction starts
        // from allowableMortgage, the figure before any cap, and is done in double.
        channel.writePicture("     $$###,###",
                             static_cast<float>(static_cast<double>(result.allowableMortgage) -
                                                input.limits.noDownPaymentMaximum));
      }
      break;
    case ScenarioDownPayment::approximate:
      // Written without a tab as well: the leading blanks set it off from the points text, whose
      // length decides where it lands.
      channel.writeText("      3.00 % (APPR.)");
      break;
  }
}

void printRatioPair(ReportChannel& channel, float lowest, float highest) {
  channel.writeText("RATIOS");
  channel.writeNumber(lowest);
  channel.writeText("&");
  channel.writeNumber(highest);
}

// Asks ratiosOf again with the run's own input, as the computation did, so the line states the
// ratios the figures rest on.
void printRatios(ReportChannel& channel, const QualificationInput& input) {
  channel.tabTo(column::kQualifyingAmount);
  // Two ratios in the order entered, even when the lowest is the larger.
  const QualifyingRatios ratios = ratiosOf(programmeOf(input.type), input.terms, input.limits);
  if (ratios.lowest) {
    printRatioPair(channel, *ratios.lowest, ratios.highest);
  } else {
    channel.writeText("RATIO");
    channel.writeNumber(ratios.highest);
    channel.writeText("%");
  }
  channel.writeLine();
}

}  // namespace

void printScenarioHeader(ReportChannel& channel) {
  channel.writeLine("         INT.  MORT. MORT.    POINTS TO                      ");
  channel.writeText("  P&I     %    YRS   TYPE     BUYER   SELLER     DOWN PAYMENT ");
  channel.writeLine("  QUALIFIES FOR");
  // These 62 characters and the two blanks that open the next text put the last group of dashes at
  // column 65, the column of the qualifying amount.
  channel.writeText("------- ------ ---- -----    ------  --------  ---------------");
  channel.writeLine("  --------------");
}

void printScenarioRows(ReportChannel& channel, const QualificationInput& input,
                       const QualificationResult& result) {
  const LoanProgramme& programme = programmeOf(input.type);
  const QualifyingAmount& qualifying = result.qualifying;

  // Needs no tab, as the row starts here: the picture is seven characters wide and fills columns 1
  // to 7, just before the rate's column 8.
  channel.writePicture(kScenarioPaymentLine.picture, result.*kScenarioPaymentLine.figure);
  channel.tabTo(column::kInterestRate);
  channel.writeNumber(input.terms.interestRate);
  channel.tabTo(column::kPaymentYears);
  channel.writeNumber(input.buyer.paymentYears);
  channel.tabTo(column::kLoanType);
  channel.writeText(programme.name);
  channel.tabTo(column::kPoints);
  channel.writeText(programme.pointsText);
  printDownPayment(channel, input, result);
  channel.tabTo(column::kQualifyingAmount);
  channel.writePicture(kScenarioQualifyingPicture, qualifying.amount);
  // Ends the row, so that printRatios can tab to its column on a fresh line.
  channel.writeLine(qualifiesForPrice(programme, qualifying) ? " PRICE" : " MORT ");

  printRatios(channel, input);
}

}  // namespace pyrelkin
