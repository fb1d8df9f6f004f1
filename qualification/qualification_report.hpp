#pragma once

#include <array>
#include <string_view>

#include "console/devices/report_channel.hpp"
#include "state/loan_records.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// A line of the report that shows a figure of the run's result, and its picture: the one place
// of these pictures, which the report draws with and a reader of its figures knows them by.
struct ResultFigureLine {
  std::string_view picture;
  float QualificationResult::*figure;
};
inline constexpr ResultFigureLine kMortgageInsuranceLine = {
    "       ESTIMATED PRIVATE MORTGAGE INS.-------------####.##",
    &QualificationResult::mortgageInsurance};
inline constexpr ResultFigureLine kTotalMonthlyExpensesLine = {
    "     TOTAL MONTHLY EXPENSES                              $$###,###.##",
    &QualificationResult::totalMonthlyExpenses};
// The printed copy's scenario row: the monthly payment under "P&I".
inline constexpr ResultFigureLine kScenarioPaymentLine = {
    "$$#,###", &QualificationResult::principalAndInterest};
inline constexpr std::array kResultFigureLines = {kMortgageInsuranceLine, kTotalMonthlyExpensesLine,
                                                  kScenarioPaymentLine};
// The scenario row's amount the buyer qualifies for (the screen's is the programme's picture,
// qualifiesPicture or aboveLimitPicture).
inline constexpr std::string_view kScenarioQualifyingPicture = "$$###,###";

// The qualification report of one run, written to the open report channel from the run's
// input and its result. Nothing here opens or closes the channel.

// The buyer summary and the monthly expenses, the same on the screen and on paper.
void printReportBody(ReportChannel& channel, const QualificationInput& input,
                     const QualificationResult& result);

// The screen's last line: what the buyer qualifies for (never printed).
void printQualifyingLine(ReportChannel& channel, const QualificationInput& input,
                         const QualificationResult& result);

// The title of the titled printed copy: the four office lines centred on 80 columns, a rule of
// 80 underscores, the heading and two empty lines.
void printReportTitle(ReportChannel& channel, const OfficeLines& officeLines);

}  // namespace pyrelkin
