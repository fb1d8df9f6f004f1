#pragma once

#include <array>
#include <string_view>

#include "console/devices/report_channel.hpp"
#include "console/screen/console.hpp"
#include "state/closing_records.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// What the closing-cost report reads: the confirmed items, the computed figures and the fixed
// fees they were computed with.
struct ClosingCostReport {
  ClosingCostInputs inputs;
  ClosingCostEstimate estimate;
  FixedClosingCosts fixed;
};

// A line of the report that shows a figure of the estimate, and its picture: the one place of
// these pictures, which the report draws with and a reader of its figures knows them by.
struct EstimateFigureLine {
  std::string_view picture;
  float ClosingCostEstimate::*figure;
};
namespace estimate_lines {
inline constexpr EstimateFigureLine kDownPayment = {" :DOWN PAYMENT=$$##,###",
                                                    &ClosingCostEstimate::downPayment};
inline constexpr EstimateFigureLine kMortgageAmount = {" :MORTGAGE AMOUNT=$$###,###",
                                                       &ClosingCostEstimate::mortgageAmount};
// The payment of a loan without the government premium, and with it (not financed, then
// financed).
inline constexpr EstimateFigureLine kPiti = {" PITI=$$##,###.##", &ClosingCostEstimate::piti};
inline constexpr EstimateFigureLine kPitiNotFinanced = {"      PITI=$$##,###.##",
                                                        &ClosingCostEstimate::piti};
inline constexpr EstimateFigureLine kPrepaidMip = {"     :PREPAID MIP= $$##,###",
                                                   &ClosingCostEstimate::prepaidMip};
inline constexpr EstimateFigureLine kDownPaymentWithMip = {
    "   DOWN PAYMENT WITH MIP=$$##,###", &ClosingCostEstimate::downPaymentWithMip};
inline constexpr EstimateFigureLine kFinancedMip = {"   : FINANCED MIP=$$###,###",
                                                    &ClosingCostEstimate::financedMip};
inline constexpr EstimateFigureLine kMortgageWithMip = {"MORTGAGE WITH MIP=$$###,###",
                                                        &ClosingCostEstimate::mortgageWithMip};
inline constexpr EstimateFigureLine kPitiWithMip = {": PITI=$$##,###.##",
                                                    &ClosingCostEstimate::pitiWithMip};
inline constexpr EstimateFigureLine kPoints = {
    "     POINTS------------------------------$$###,###.##", &ClosingCostEstimate::pointsCost};
inline constexpr EstimateFigureLine kInterestFor15Days = {
    "     INTEREST FOR 15 DAYS------------------###,###.##",
    &ClosingCostEstimate::interestFor15Days};
inline constexpr EstimateFigureLine kTitleInsurance = {
    "     TITLE INSURANCE-----------------------###,###.##", &ClosingCostEstimate::titleInsurance};
inline constexpr EstimateFigureLine kFuelOil = {
    "     FUEL OIL ADJUSTMENT-------------------###,###.##", &ClosingCostEstimate::fuelOilCost};
inline constexpr EstimateFigureLine kPrepaidTax = {
    "     PREPAID 6 MONTH'S TAX-----------------###,###.##", &ClosingCostEstimate::prepaidTax};
inline constexpr EstimateFigureLine kTotal = {
    "         ESTIMATED CLOSING COSTS         $$###,###.##",
    &ClosingCostEstimate::totalClosingCosts};
}  // namespace estimate_lines
inline constexpr std::array kEstimateFigureLines = {estimate_lines::kDownPayment,
                                                    estimate_lines::kMortgageAmount,
                                                    estimate_lines::kPiti,
                                                    estimate_lines::kPitiNotFinanced,
                                                    estimate_lines::kPrepaidMip,
                                                    estimate_lines::kDownPaymentWithMip,
                                                    estimate_lines::kFinancedMip,
                                                    estimate_lines::kMortgageWithMip,
                                                    estimate_lines::kPitiWithMip,
                                                    estimate_lines::kPoints,
                                                    estimate_lines::kInterestFor15Days,
                                                    estimate_lines::kTitleInsurance,
                                                    estimate_lines::kFuelOil,
                                                    estimate_lines::kPrepaidTax,
                                                    estimate_lines::kTotal};

// Writes the closing-cost report to the open report channel: the rule, the title, the price
// and loan lines, the payment lines of the loan type, the cost lines and the total. The same
// lines go to the screen and to the printer.
void printClosingCostReport(ReportChannel& channel, const ClosingCostReport& report);

// The printed copy, on the printer: the report, then the disclaimer, a row of "=" and the line
// naming who asked for it and when. Opens the channel and closes it again.
void printClosingCostCopy(ReportChannel& channel, const ClosingCostReport& report);

// The report on the screen, the hard-copy question, and on Y the printed copy, which ends with
// the disclaimer, a row of "=" and the line naming who asked for it and when. The channel is
// closed on every way out.
void showClosingCostReport(Console& console, ReportChannel& channel,
                           const ClosingCostReport& report);

}  // namespace pyrelkin
