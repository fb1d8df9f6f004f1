#include "qualification/qualification_report.hpp"

#include <string>
#include <string_view>

#include "console/characters.hpp"
#include "console/devices/report_lines.hpp"
#include "console/text.hpp"

namespace pyrelkin {

namespace {

// Taken from the channel so that the centring and the rule follow the width at which it breaks
// lines.
constexpr int kPaperColumns = ReportChannel::kPrinterWidth;

}  // namespace

void printReportTitle(ReportChannel& channel, const OfficeLines& officeLines) {
  for (const std::string& line : officeLines) {
    // Centred by roundHalfEven: 33 characters get 24 blanks (23.5), 35 get 22 (22.5). A line is
    // UTF-8, so it is measured in the columns its letters take, not in bytes.
    channel.spaces(roundHalfEven((kPaperColumns - static_cast<double>(columnsOf(line))) / 2));
    channel.writeLine(line);
  }
  // 80 underscores fill the printed line: the channel's own break after column 80 and the line
  // end leave one empty line below the rule.
  channel.writeLine(std::string(kPaperColumns, '_'));
  channel.spaces(16);
  channel.writeLine("*** BUYER HAS THE FOLLOWING QUALIFICATIONS ***");
  channel.writeLine();
  channel.writeLine();
}

void printReportBody(ReportChannel& channel, const QualificationInput& input,
                     const QualificationResult& result) {
  const LoanProgramme& programme = programmeOf(input.type);
  const BuyerProfile& buyer = input.buyer;
  const LoanTerms& terms = input.terms;

  channel.writePicture("BUYER'S ANNUAL SALARY IS  $$###,###", buyer.annualSalary);
  writePictureLine(channel, "   NUMBER OF FAMILY MEMBERS    ##", buyer.familyMembers);
  channel.writePicture("NUMBER OF FAMILIES IN HOME   ##", buyer.familiesInHome);
  if (asksCounty(programme)) {
    channel.writeText("       COUNTY   ");
    channel.writeText(input.limits.countyName);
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
  // Shown only when there is some: always for FHA and CHFA (40), for CONV with little down,
  // never for VA.
  if (result.mortgageInsurance != 0) {
    writePictureLine(channel, kMortgageInsuranceLine.picture,
                     result.*kMortgageInsuranceLine.figure);
  }
  if (buyer.childCareMonthly != 0) {
    writePictureLine(channel, "       CHILD CARE EXPENSES-------------------------####.##",
                     buyer.childCareMonthly);
  }
  if (terms.monthlyDebt != 0) writePictureLine(channel, programme.debtPicture, terms.monthlyDebt);
  for (const BuyerItem& item : kBuyerItems) {
    if (!item.housingExpensePicture.empty() && buyer.*item.field != 0) {
      writePictureLine(channel, item.housingExpensePicture, buyer.*item.field);
    }
  }

  writePictureLine(channel, kTotalMonthlyExpensesLine.picture,
                   result.*kTotalMonthlyExpensesLine.figure);
  channel.writeLine("     ----------------------                                 ---------");
}

void printQualifyingLine(ReportChannel& channel, const QualificationInput& input,
                         const QualificationResult& result) {
  const LoanProgramme& programme = programmeOf(input.type);
  const QualifyingAmount& qualifying = result.qualifying;
  // The flag chooses the wording only. The amount has already been capped by qualifyingAmount
  // where the programme's limit calls for it.
  writePictureLine(channel,
                   qualifying.aboveLimit ? programme.aboveLimitPicture : programme.qualifiesPicture,
                   qualifying.amount);
}

}  // namespace pyrelkin
