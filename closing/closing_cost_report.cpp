/*
 * Lays out a computed closing-cost estimate as fixed-width text and sends it to the screen, the
 * printer or both. The figures arrive ready in one ClosingCostReport, and nothing here
 * recalculates them. One body routine writes to whichever destination the channel was opened on,
 * so both copies carry the same figures. The screen path opens the channel, writes the body and
 * asks about a hard copy, then closes the channel before the printer path opens it again.
 */
#include "closing/closing_cost_report.hpp"

#include <string_view>

#include "console/devices/report_lines.hpp"
#include "console/entry/prompted_entry.hpp"
#include "console/text.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

namespace {

constexpr int kReportWidth = 80;
constexpr std::string_view kTitle = "*** ESTIMATED CLOSING COSTS ***";
constexpr std::string_view kDisclaimer =
    "*** ALL INFORMATION DEEMED RELIABLE BUT NOT GUARANTEED ***";

// Blanks that centre a text on the 80 columns, halves to the even count.
int centringBlanks(std::string_view text) {
  // The cast keeps the half that whole-number division would drop: the 31-character title gives
  // 24.5 and so 24 blanks, the 58-character disclaimer exactly 11. A text longer than 80 would
  // give a negative count.
  return roundHalfEven((kReportWidth - static_cast<double>(text.size())) / 2);
}

// Leaves the printed line open so that another figure or text can follow on it; writeFigureLine is
// the variant for the last figure of a line.
void writeFigure(ReportChannel& channel, const EstimateFigureLine& line,
                 const ClosingCostEstimate& e) {
  channel.writePicture(line.picture, e.*line.figure);
}

void writeFigureLine(ReportChannel& channel, const EstimateFigureLine& line,
                     const ClosingCostEstimate& e) {
  writePictureLine(channel, line.picture, e.*line.figure);
}

void writePaymentLines(ReportChannel& channel, const ClosingCostInputs& inputs,
                       const ClosingCostEstimate& e) {
  // Only a loan with the government premium has it financed or paid in cash.
  if (programmeOf(inputs.mortgageType).insurance != MortgageInsurance::governmentPremium) {
    writeFigureLine(channel, estimate_lines::kPiti, e);
    return;
  }
  // Three printed lines follow: the payment with the premium paid in cash, then the down payment
  // beside the financed premium, then the enlarged mortgage beside its payment. This PITI is the
  // same field as in the branch above, under a different picture.
  writeFigure(channel, estimate_lines::kPitiNotFinanced, e);
  channel.writeText(" [MIP NOT FINANCED]");
  writeFigureLine(channel, estimate_lines::kPrepaidMip, e);
  writeFigure(channel, estimate_lines::kDownPaymentWithMip, e);
  writeFigureLine(channel, estimate_lines::kFinancedMip, e);
  writeFigure(channel, estimate_lines::kMortgageWithMip, e);
  writeFigureLine(channel, estimate_lines::kPitiWithMip, e);
}

void writeCostLines(ReportChannel& channel, const ClosingCostReport& report) {
  const ClosingCostInputs& inputs = report.inputs;
  const ClosingCostEstimate& e = report.estimate;
  const FixedClosingCosts& fixed = report.fixed;
  // Points of 0 or less and a home without oil heat show no line; the total counts them as
  // computed all the same.
  if (e.pointsCost > 0) {
    writeFigureLine(channel, estimate_lines::kPoints, e);
  }
  // The fixed fees come from the report's own copy, the one the total was computed with, so the
  // lines and the total agree.
  writePictureLine(channel, "     APPRAISAL FEE-------------------------###,###.##",
                   fixed.appraisalFee);
  writePictureLine(channel, "     CREDIT REPORT-------------------------###,###.##",
                   fixed.creditReportFee);
  writeFigureLine(channel, estimate_lines::kInterestFor15Days, e);
  writePictureLine(channel, "     DOCUMENT PREPARATION------------------###,###.##",
                   fixed.documentPreparationFee);
  writePictureLine(channel, "     ATTORNEY FEE--------------------------###,###.##",
                   fixed.attorneyFee);
  writeFigureLine(channel, estimate_lines::kTitleInsurance, e);
  writePictureLine(channel, "     RECORDING FEE-------------------------###,###.##",
                   fixed.recordingFee);
  writePictureLine(channel, "     LENDER'S APPLICATION FEE--------------###,###.##",
                   fixed.lenderApplicationFee);
  // The heating system decides here, not the amount, so an oil-heated home shows this line even at
  // a cost of 0.
  if (inputs.heatingSystem == HeatingSystem::oilHeat) {
    writeFigureLine(channel, estimate_lines::kFuelOil, e);
  }
  writeFigureLine(channel, estimate_lines::kPrepaidTax, e);
  // Three blanks and ####.## fill the same ten columns as ###,###.##, which keeps the decimal
  // points aligned.
  writePictureLine(channel, "     ESTIMATED HOME OWNERS INSURANCE-------   ####.##",
                   inputs.annualInsurance);
}

// The closing lines of the printed copy only.
void printClosingLines(ReportChannel& channel, const ClosingCostInputs& inputs) {
  channel.spaces(centringBlanks(kDisclaimer));
  channel.writeLine(kDisclaimer);
  // 80 characters without a line end of their own: the channel starts the next printed line.
  for (int i = 0; i < kReportWidth; ++i) channel.writeText("=");
  channel.spaces(16);
  channel.writeText("THIS ILLUSTRATION REQUESTED BY ");
  channel.writeText(inputs.requesterName);
  channel.writeText(" ON ");
  channel.writeText(inputs.todaysDate);
  channel.writeLine();
}

}  // namespace

// Expects a channel that is already open and leaves it open, so the caller can add lines after the
// total.
void printClosingCostReport(ReportChannel& channel, const ClosingCostReport& report) {
  const ClosingCostInputs& inputs = report.inputs;
  const ClosingCostEstimate& e = report.estimate;

  for (int i = 0; i < kReportWidth / 2; ++i) channel.writeText("=-");
  channel.writeLine();
  channel.spaces(centringBlanks(kTitle));
  channel.writeLine(kTitle);
  channel.writeLine();

  // Price, down payment and mortgage share one printed line: their pictures take 21, 23 and 27
  // columns, 71 of the 80.
  channel.writePicture("SALES PRICE=$$###,###", inputs.salesPrice);
  writeFigure(channel, estimate_lines::kDownPayment, e);
  writeFigureLine(channel, estimate_lines::kMortgageAmount, e);

  channel.writeText("TYPE OF LOAN-*");
  channel.writeText(loanTypeText(inputs.mortgageType));
  channel.writeText(" * ");
  channel.writeText(":INTEREST=");
  channel.writeNumber(inputs.interestRate);
  channel.writeText("%:BUYER POINTS=");
  channel.writeNumber(inputs.buyerPoints);
  channel.writeText(":SELLER POINTS=");
  channel.writeNumber(inputs.sellerPoints);
  channel.writeLine();

  writePaymentLines(channel, inputs, e);
  writeCostLines(channel, report);

  channel.writeLine("                                           ----------");
  writeFigureLine(channel, estimate_lines::kTotal, e);
  channel.writeLine();
}

// Needs the channel closed on entry, since it opens it for the printer itself.
void printClosingCostCopy(ReportChannel& channel, const ClosingCostReport& report) {
  channel.open(ReportDestination::printer,
               printJobTitle(report.inputs.mortgageType, "closing costs"));
  printClosingCostReport(channel, report);
  printClosingLines(channel, report.inputs);
  channel.close();
}

void showClosingCostReport(Console& console, ReportChannel& channel,
                           const ClosingCostReport& report) {
  console.clearScreen();
  channel.open(ReportDestination::screen);
  printClosingCostReport(channel, report);

  console.printLine(" IF YOU DO NOT HAVE A PRINTER YOU MUST PRESS N FOR THE NEXT QUESTION");
  console.printLine("         DO YOU WISH A HARD COPY ?");
  if (!askYesNo(console, "             PRESS Y OR N  ", false)) {
    channel.close();
    return;
  }

  console.printLine("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN");
  console.waitForEnter();
  // The screen's use of the channel has to end here, because the next call opens the same channel
  // on the printer.
  channel.close();
  printClosingCostCopy(channel, report);
}

}  // namespace pyrelkin
