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
// A line of the report that shows one of the buyer's figures: an item typed (named as the item
// table names it) or a figure worked out from them (named here, as the closing-cost records
// name theirs).
struct BuyerFigureLine {
  std::string_view picture;
  float BuyerProfile::*figure;
  std::string_view workedOutName = "";  // empty for an item typed
};
inline constexpr BuyerFigureLine kSalaryLine = {"BUYER'S ANNUAL SALARY IS  $$###,###",
                                                &BuyerProfile::annualSalary};
inline constexpr BuyerFigureLine kFamilyMembersLine = {"   NUMBER OF FAMILY MEMBERS    ##",
                                                       &BuyerProfile::familyMembers};
inline constexpr BuyerFigureLine kFamiliesInHomeLine = {"NUMBER OF FAMILIES IN HOME   ##",
                                                        &BuyerProfile::familiesInHome};
inline constexpr BuyerFigureLine kMonthlyIncomeLine = {
    "     GROSS MONTHLY INCOME                                $$###,###.## ",
    &BuyerProfile::monthlyIncome, "monthlyIncome"};
inline constexpr BuyerFigureLine kMonthlyTaxesLine = {
    "       REAL ESTATE TAXES-------------------------$$####.##", &BuyerProfile::monthlyTaxes,
    "monthlyTaxes"};
inline constexpr BuyerFigureLine kMonthlyInsuranceLine = {
    "       ESTIMATED HOME OWNERS INSURANCE-------------####.##", &BuyerProfile::monthlyInsurance,
    "monthlyInsurance"};
inline constexpr BuyerFigureLine kChildCareLine = {
    "       CHILD CARE EXPENSES-------------------------####.##", &BuyerProfile::childCareMonthly};
inline constexpr std::array kBuyerFigureLines = {
    kSalaryLine,       kFamilyMembersLine,    kFamiliesInHomeLine, kMonthlyIncomeLine,
    kMonthlyTaxesLine, kMonthlyInsuranceLine, kChildCareLine};
// The words before the county's name on the report of a programme that asks for one.
inline constexpr std::string_view kCountyLabel = "       COUNTY   ";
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
