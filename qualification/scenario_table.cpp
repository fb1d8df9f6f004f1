#include "qualification/scenario_table.hpp"

#include <string_view>

#include "qualification/qualification_computation.hpp"
#include "qualification/report_destination.hpp"

namespace pyrelkin {

namespace {

namespace column {
constexpr int kInterestRate = 8;
constexpr int kPaymentYears = 16;
constexpr int kLoanType = 22;
constexpr int kPoints = 33;
constexpr int kConventionalDownPayment = 48;
constexpr int kQualifyingAmount = 65;
}  // namespace column

// Who pays the points, under the heading's BUYER and SELLER: VA's "2" falls under BUYER and
// "VARIES" under SELLER; the others may be paid by either.
std::string_view pointsText(LoanType type) {
  return type == LoanType::va ? "2     VARIES" : "EITHER B/S";
}

void printDownPayment(ReportChannel& channel, const ProgramState& state, LoanType type,
                      const QualifyingAmount& qualifying) {
  switch (type) {
    case LoanType::conv:
      channel.tabTo(column::kConventionalDownPayment);
      channel.writeNumber(state.qualification.termsOf(type).downPaymentPercent);
      channel.writeText("%");
      break;
    case LoanType::va:
      // Right after the points text: nothing down within the no-down-payment maximum, else
      // the excess over it.
      if (!qualifying.aboveLimit) {
        channel.writeText("         NONE");
      } else {
        channel.writePicture(
            "     $$###,###",
            static_cast<float>(static_cast<double>(state.qualification.result.allowableMortgage) -
                               state.reference.va.maxNoDownPaymentMortgage));
      }
      break;
    case LoanType::fha:
    case LoanType::chfa:
      channel.writeText("      3.00 % (APPR.)");
      break;
  }
}

void printRatios(ReportChannel& channel, const ProgramState& state, LoanType type) {
  channel.tabTo(column::kQualifyingAmount);
  switch (type) {
    case LoanType::conv: {
      // In the order entered, even when the lowest is the larger.
      const LoanTerms& terms = state.qualification.termsOf(type);
      channel.writeText("RATIOS");
      channel.writeNumber(terms.lowestRatio);
      channel.writeText("&");
      channel.writeNumber(terms.highestRatio);
      break;
    }
    case LoanType::va:
      channel.writeText("RATIO");
      channel.writeNumber(state.reference.va.qualificationRatio);
      channel.writeText("%");
      break;
    case LoanType::fha:
    case LoanType::chfa:
      // For CHFA these hold the county's ratios.
      channel.writeText("RATIOS");
      channel.writeNumber(state.reference.fha.lowestRatio);
      channel.writeText("&");
      channel.writeNumber(state.reference.fha.highestRatio);
      break;
  }
  channel.writeLine();
}

}  // namespace

void printScenarioHeader(ReportChannel& channel) {
  channel.writeLine("         INT.  MORT. MORT.    POINTS TO                      ");
  channel.writeText("  P&I     %    YRS   TYPE     BUYER   SELLER     DOWN PAYMENT ");
  channel.writeLine("  QUALIFIES FOR");
  channel.writeText("------- ------ ---- -----    ------  --------  ---------------");
  channel.writeLine("  --------------");
}

void printScenarioRows(ReportChannel& channel, const ProgramState& state, LoanType type) {
  const QualificationResult& result = state.qualification.result;
  const QualifyingAmount qualifying = qualifyingAmount(type, state);

  channel.writePicture("$$#,###", result.principalAndInterest);
  channel.tabTo(column::kInterestRate);
  channel.writeNumber(state.qualification.termsOf(type).interestRate);
  channel.tabTo(column::kPaymentYears);
  channel.writeNumber(state.buyer.paymentYears);
  channel.tabTo(column::kLoanType);
  channel.writeText(loanTypeText(type));
  channel.tabTo(column::kPoints);
  channel.writeText(pointsText(type));
  printDownPayment(channel, state, type, qualifying);
  channel.tabTo(column::kQualifyingAmount);
  channel.writePicture("$$###,###", qualifying.amount);
  // Only a CHFA amount capped at the sales price limit is a price; every other is a mortgage.
  const bool price = type == LoanType::chfa && qualifying.aboveLimit;
  channel.writeLine(price ? " PRICE" : " MORT ");

  printRatios(channel, state, type);
  if (state.reportDestination == kPrinterDestination) channel.close();
}

}  // namespace pyrelkin
