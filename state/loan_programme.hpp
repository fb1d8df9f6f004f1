#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pyrelkin {

// The four loan programmes, in the order of their options-menu letters B to E.
enum class LoanType { conv, va, fha, chfa };
inline constexpr std::size_t kLoanTypeCount = 4;

// The office's data file a programme's limits are read from, afresh before each of its runs.
enum class LimitSource { none, vaFile, fhaFile, chfaCountyTable };

// The qualification ratios of a programme: entered with its terms (the smaller of the two
// payments counts), the one VA ratio, or the two FHA ratios (for CHFA the county's, copied in).
enum class RatioSource { entered, vaRatio, fhaRatios };

// The mortgage insurance a programme carries: private insurance when little is put down
// (qualification: 25 a month below 20 % down; closing costs: 0.375 % a year at 20 % down or
// less), none, or the government premium (qualification: 40 a month; closing costs: the
// financed and prepaid premium at the programme's rates).
enum class MortgageInsurance { privateWithLittleDown, none, governmentPremium };

// The limit that bounds what the buyer gets: none, the VA no-down-payment maximum (a larger
// mortgage needs a down payment), the FHA maximum of the row of the families in the home (the
// mortgage is capped at it), or the county's CHFA sales price limit (the price is capped at it).
enum class ProgrammeLimit { none, noDownPaymentMaximum, familyMaximum, countySalesPrice };

// What the scenario row of a printed qualification copy shows as the down payment.
enum class ScenarioDownPayment { enteredPercent, excessOverNoDownPaymentMaximum, approximate };

// Everything that differs from one loan programme to the next: its rules and its texts. Both
// the qualification and the closing-cost activities read a programme's row and nothing else
// about it.
struct LoanProgramme {
  LoanType type;
  // As typed at closing-cost item A and printed in the reports.
  std::string_view name;
  LimitSource limitSource;
  RatioSource ratios;
  MortgageInsurance insurance;
  ProgrammeLimit limit;
  // FHA and CHFA lend on homes of at most four families.
  bool atMostFourFamilies;
  // The government premium of the closing costs, financed and prepaid, as shares of the
  // mortgage; 0 for a programme without it.
  float financedPremiumRate;
  float prepaidPremiumRate;

  // The qualification entry: the empty rows before the first question (and, after a passed
  // family test, before the next screen's), the refusal of a home of more than four families,
  // and the prompts. The down payment and ratio prompts are asked only for entered ratios.
  int blankRowsBeforeQuestions;
  std::string_view familiesRefusal;
  std::string_view debtPrompt;
  std::string_view downPaymentPrompt;
  std::string_view downPaymentRefusal;
  std::string_view lowestRatioPrompt;
  std::string_view lowestRatioRefusal;
  std::string_view highestRatioPrompt;
  std::string_view highestRatioRefusal;
  std::string_view ratePrompt;

  // The qualification report: the debt line, the line of what the buyer qualifies for within
  // and above the programme's limit, the points columns and the down payment of the scenario
  // row.
  std::string_view debtPicture;
  std::string_view qualifiesPicture;
  std::string_view aboveLimitPicture;
  std::string_view pointsText;
  ScenarioDownPayment scenarioDownPayment;
};

// The rows, one per LoanType in its order.
extern const std::array<LoanProgramme, kLoanTypeCount> kLoanProgrammes;

inline const LoanProgramme& programmeOf(LoanType type) {
  return kLoanProgrammes[static_cast<std::size_t>(type)];
}

inline std::string_view loanTypeText(LoanType type) { return programmeOf(type).name; }

// The print job a report of a programme is sent to the spooler as: "pyrelkin ", the
// programme's name and what the report is ("pyrelkin FHA closing costs"), so that a queue, and
// the file a PDF queue writes, say what each copy is.
std::string printJobTitle(LoanType type, std::string_view report);

// The programme whose name is exactly text (closing-cost item A upper-cases what was typed).
std::optional<LoanType> loanTypeNamed(std::string_view text);

}  // namespace pyrelkin
