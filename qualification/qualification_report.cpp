#include "qualification/qualification_report.hpp"

#include <string>
#include <string_view>

#include "console/text.hpp"
#include "qualification/qualification_computation.hpp"
#include "qualification/report_destination.hpp"
#include "qualification/scenario_table.hpp"

namespace pyrelkin {

namespace {

constexpr int kPaperColumns = ReportChannel::kPrinterWidth;

std::string_view debtPicture(LoanType type) {
  switch (type) {
    case LoanType::conv:
      return "       MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.) ####.##";
    case LoanType::va:
      return "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)-----####.##";
    case LoanType::fha:
    case LoanType::chfa:
      break;
  }
  return "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS(FHA/CFHA)####.##";
}

// CONV shows its mortgage insurance only when there is some; FHA and CHFA always (40); VA has
// none.
bool showsMortgageInsurance(LoanType type, const QualificationResult& result) {
  switch (type) {
    case LoanType::conv:
      return result.mortgageInsurance != 0;
    case LoanType::va:
      return false;
    case LoanType::fha:
    case LoanType::chfa:
      return true;
  }
  return false;
}

void writePictureLine(ReportChannel& channel, std::string_view picture, float value) {
  channel.writePicture(picture, value);
  channel.writeLine();
}

// The one line that says what the buyer qualifies for (screen only).
void printAllowableAmount(ReportChannel& channel, const ProgramState& state, LoanType type) {
  const QualifyingAmount qualifying = qualifyingAmount(type, state);
  std::string_view picture;
  switch (type) {
    case LoanType::conv:
      picture = "      ALLOWABLE CONV. MORTGAGE AMOUNT = $$###,###";
      break;
    case LoanType::va:
      picture = qualifying.aboveLimit
                    ? "  QUALIFIES FOR A MINIMAL DOWN PAYMENT VA MORTGAGE = $$###,###"
                    : "  QUALIFIES FOR A NO DOWN PAYMENT VA MORTGAGE = $$###,###";
      break;
    case LoanType::fha:
      picture = qualifying.aboveLimit ? "    FHA MORTGAGE CANNOT EXCEED = $$###,###"
                                      : "     ALLOWABLE FHA MORTGAGE  = $$###,###";
      break;
    case LoanType::chfa:
      picture = qualifying.aboveLimit ? "    CFHA SALES PRICE CANNOT EXCEED = $$###,###"
                                      : "    QUALIFIES FOR A CHFA MORTGAGE = $$###,###";
      break;
  }
  writePictureLine(channel, picture, qualifying.amount);
}

}  // namespace

void printTitledReport(ReportChannel& channel, ProgramState& state, LoanType type) {
  for (const std::string& line : state.officeLines) {
    // Centred by roundHalfEven: 33 characters get 24 blanks (23.5), 35 get 22 (22.5).
    channel.spaces(roundHalfEven((kPaperColumns - static_cast<double>(line.size())) / 2));
    channel.writeLine(line);
  }
  // 80 underscores fill the printed line: the channel's own break after column 80 and the line
  // end leave one empty line below the rule.
  channel.writeLine(std::string(kPaperColumns, '_'));
  channel.spaces(16);
  channel.writeLine("*** BUYER HAS THE FOLLOWING QUALIFICATIONS ***");
  channel.writeLine();
  channel.writeLine();
  printReportBody(channel, state, type);
}

void printReportBody(ReportChannel& channel, ProgramState& state, LoanType type) {
  const BuyerProfile& buyer = state.buyer;
  const LoanTerms& terms = state.qualification.termsOf(type);
  QualificationResult& result = state.qualification.result;

  channel.writePicture("BUYER'S ANNUAL SALARY IS  $$###,###", buyer.annualSalary);
  writePictureLine(channel, "   NUMBER OF FAMILY MEMBERS    ##", buyer.familyMembers);
  channel.writePicture("NUMBER OF FAMILIES IN HOME   ##", buyer.familiesInHome);
  if (type == LoanType::chfa) {
    channel.writeText("       COUNTY   ");
    channel.writeText(state.reference.chfaCountyName);
  }
  channel.writeLine();
  channel.writeLine();

  writePictureLine(channel,
                   "     GROSS MONTHLY INCOME                                $$###,###.## ",
                   buyer.monthlyIncome);
  channel.writeLine("     --------------------                                   ---------");
  channel.writeLine("     MONTHLY EXPENSES ");
  writePictureLine(channel, "       REAL ESTATE TAXES-------------------------$$####.##",
                   buyer.monthlyTaxes);
  writePictureLine(channel, "       ESTIMATED HOME OWNERS INSURANCE-------------####.##",
                   buyer.monthlyInsurance);
  if (showsMortgageInsurance(type, result)) {
    writePictureLine(channel, "       ESTIMATED PRIVATE MORTGAGE INS.-------------####.##",
                     result.mortgageInsurance);
  }
  if (buyer.childCareMonthly != 0) {
    writePictureLine(channel, "       CHILD CARE EXPENSES-------------------------####.##",
                     buyer.childCareMonthly);
  }
  if (terms.monthlyDebt != 0) writePictureLine(channel, debtPicture(type), terms.monthlyDebt);

  result.totalMonthlyExpenses = totalMonthlyExpenses(type, buyer, terms, result);
  writePictureLine(channel, "     TOTAL MONTHLY EXPENSES                              $$###,###.##",
                   result.totalMonthlyExpenses);
  channel.writeLine("     ----------------------                                 ---------");

  if (state.reportDestination == kPrinterDestination) {
    // The printed copy ends with the scenario table and never shows the allowable amount.
    printScenarioHeader(channel);
    printScenarioRows(channel, state, type);
    return;
  }
  channel.writeLine();
  printAllowableAmount(channel, state, type);
  channel.close();
}

}  // namespace pyrelkin
