#include "closing/closing_cost_report.hpp"

#include <string_view>

#include "console/entry/prompted_entry.hpp"
#include "console/text.hpp"

namespace pyrelkin {

namespace {

constexpr int kReportWidth = 80;
constexpr std::string_view kTitle = "*** ESTIMATED CLOSING COSTS ***";
constexpr std::string_view kDisclaimer =
    "*** ALL INFORMATION DEEMED RELIABLE BUT NOT GUARANTEED ***";

// Blanks that centre a text on the 80 columns, halves to the even count.
int centringBlanks(std::string_view text) {
  return roundHalfEven((kReportWidth - static_cast<double>(text.size())) / 2);
}

void pictureLine(ReportChannel& channel, std::string_view picture, float value) {
  channel.writePicture(picture, value);
  channel.writeLine();
}

bool financesPremium(const ClosingCostInputs& inputs) {
  return inputs.mortgageType == "FHA" || inputs.mortgageType == "CHFA";
}

void writePaymentLines(ReportChannel& channel, const ClosingCostInputs& inputs,
                       const ClosingCostEstimate& e) {
  if (!financesPremium(inputs)) {
    pictureLine(channel, " PITI=$$##,###.##", e.piti);
    return;
  }
  channel.writePicture("      PITI=$$##,###.##", e.piti);
  channel.writeText(" [MIP NOT FINANCED]");
  pictureLine(channel, "     :PREPAID MIP= $$##,###", e.prepaidMip);
  channel.writePicture("   DOWN PAYMENT WITH MIP=$$##,###", e.downPaymentWithMip);
  pictureLine(channel, "   : FINANCED MIP=$$###,###", e.financedMip);
  channel.writePicture("MORTGAGE WITH MIP=$$###,###", e.mortgageWithMip);
  pictureLine(channel, ": PITI=$$##,###.##", e.pitiWithMip);
}

void writeCostLines(ReportChannel& channel, const ProgramState& state) {
  const ClosingCostInputs& inputs = state.closingInputs;
  const ClosingCostEstimate& e = state.closingEstimate;
  const FixedClosingCosts& fixed = state.reference.fixedClosingCosts;
  // Points of 0 or less and a home without oil heat show no line; the total counts them as
  // computed all the same.
  if (e.pointsCost > 0) {
    pictureLine(channel, "     POINTS------------------------------$$###,###.##", e.pointsCost);
  }
  pictureLine(channel, "     APPRAISAL FEE-------------------------###,###.##", fixed.appraisalFee);
  pictureLine(channel, "     CREDIT REPORT-------------------------###,###.##",
              fixed.creditReportFee);
  pictureLine(channel, "     INTEREST FOR 15 DAYS------------------###,###.##",
              e.interestFor15Days);
  pictureLine(channel, "     DOCUMENT PREPARATION------------------###,###.##",
              fixed.documentPreparationFee);
  pictureLine(channel, "     ATTORNEY FEE--------------------------###,###.##", fixed.attorneyFee);
  pictureLine(channel, "     TITLE INSURANCE-----------------------###,###.##", e.titleInsurance);
  pictureLine(channel, "     RECORDING FEE-------------------------###,###.##", fixed.recordingFee);
  pictureLine(channel, "     LENDER'S APPLICATION FEE--------------###,###.##",
              fixed.lenderApplicationFee);
  if (inputs.heatingSystem == "OH") {
    pictureLine(channel, "     FUEL OIL ADJUSTMENT-------------------###,###.##", e.fuelOilCost);
  }
  pictureLine(channel, "     PREPAID 6 MONTH'S TAX-----------------###,###.##", e.prepaidTax);
  pictureLine(channel, "     ESTIMATED HOME OWNERS INSURANCE-------   ####.##",
              state.buyer.annualInsurance);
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

void printClosingCostReport(ReportChannel& channel, const ProgramState& state) {
  const ClosingCostInputs& inputs = state.closingInputs;
  const ClosingCostEstimate& e = state.closingEstimate;

  for (int i = 0; i < kReportWidth / 2; ++i) channel.writeText("=-");
  channel.writeLine();
  channel.spaces(centringBlanks(kTitle));
  channel.writeLine(kTitle);
  channel.writeLine();

  channel.writePicture("SALES PRICE=$$###,###", inputs.salesPrice);
  channel.writePicture(" :DOWN PAYMENT=$$##,###", e.downPayment);
  pictureLine(channel, " :MORTGAGE AMOUNT=$$###,###", e.mortgageAmount);

  channel.writeText("TYPE OF LOAN-*");
  channel.writeText(inputs.mortgageType);
  channel.writeText(" * ");
  channel.writeText(":INTEREST=");
  channel.writeNumber(inputs.interestRate);
  channel.writeText("%:BUYER POINTS=");
  channel.writeNumber(inputs.buyerPoints);
  channel.writeText(":SELLER POINTS=");
  channel.writeNumber(inputs.sellerPoints);
  channel.writeLine();

  writePaymentLines(channel, inputs, e);
  writeCostLines(channel, state);

  channel.writeLine("                                           ----------");
  pictureLine(channel, "         ESTIMATED CLOSING COSTS         $$###,###.##",
              e.totalClosingCosts);
  channel.writeLine();
}

void showClosingCostReport(Console& console, ReportChannel& channel, ProgramState& state) {
  console.clearScreen();
  state.reportDestination = "SCRN";
  channel.openScreen();
  printClosingCostReport(channel, state);

  console.printLine(" IF YOU DO NOT HAVE A PRINTER YOU MUST PRESS N FOR THE NEXT QUESTION");
  console.printLine("         DO YOU WISH A HARD COPY ?");
  if (askYesNo(console, "             PRESS Y OR N  ", false) == "N") {
    channel.close();
    return;
  }

  console.printLine("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN");
  console.waitForEnter();
  channel.close();
  state.reportDestination = "PRINTER";
  channel.openPrinter();
  printClosingCostReport(channel, state);
  printClosingLines(channel, state.closingInputs);
  channel.close();
}

}  // namespace pyrelkin
