#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "state/loan_terms.hpp"

namespace pyrelkin {

// The four loan programmes, in the order of their options-menu letters B to E. `count` is not a
// programme: it sizes the table, so a programme added here without its row fails to build.
enum class LoanType { conv, va, fha, chfa, count };
inline constexpr std::size_t kLoanTypeCount = static_cast<std::size_t>(LoanType::count);

// The office's data file a programme's limits are read from, afresh before each of its runs
// (reference/reference_loaders.hpp: readLimitsFile). `count` is not a file: it sizes a set of
// files.
enum class LimitSource { none, vaFile, fhaFile, chfaCountyTable, count };
inline constexpr std::size_t kLimitSourceCount = static_cast<std::size_t>(LimitSource::count);

// The qualification ratios of a programme, named by where they come from: fixed in its row,
// entered with its terms (of two ratios the smaller payment counts), one ratio from its limits
// file (on the housing payment and the debts together), two ratios from its limits file, or the
// two ratios of the county's row (copied into the limits' two ratios by the county crossing).
enum class RatioSource {
  fixedRatios,
  enteredWithTerms,
  oneRatioFromLimitsFile,
  twoRatiosFromLimitsFile,
  twoRatiosFromCountyRow
};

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
  // As the command line and the buyer files name it: lower case (--programme takes any case),
  // also the name of the buyer file's object of the programme's terms.
  std::string_view commandName;
  // The terms the entry asks, in its order (the county first, before its limits are shown;
  // the monthly debt; the down payment and two ratios of entered ratios; the interest rate),
  // with their prompts and refusals. A buyer file holds them under their names in this order.
  std::span<const AskedTerm> terms;
  LimitSource limitSource;
  RatioSource ratios;
  // The two ratios, percent, of a programme with fixed ratios; 0 for every other.
  float fixedLowestRatio;
  float fixedHighestRatio;
  MortgageInsurance insurance;
  ProgrammeLimit limit;
  // FHA and CHFA lend on homes of at most four families.
  bool atMostFourFamilies;
  // The government premium of the closing costs, financed and prepaid, as shares of the
  // mortgage; 0 for a programme without it.
  float financedPremiumRate;
  float prepaidPremiumRate;

  // The qualification entry: the empty rows before the first question (and, after a passed
  // family test, before the next screen's) and the refusal of a home of more than four families.
  int blankRowsBeforeQuestions;
  std::string_view familiesRefusal;

  // The qualification report: the debt line, the line of what the buyer qualifies for within
  // and above the programme's limit, the points columns and the down payment of the scenario
  // row.
  std::string_view debtPicture;
  std::string_view qualifiesPicture;
  std::string_view aboveLimitPicture;
  std::string_view pointsText;
  ScenarioDownPayment scenarioDownPayment;
};

// The terms each programme's entry asks, in its order.
// clang-format off
inline constexpr AskedTerm kConvTerms[] = {
    {&kMonthlyDebtTerm, "    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)"},
    {&kDownPaymentTerm, "    ESTIMATED CONV. DOWN PAYMENT (IN %)",
     "    CONV. DOWN PAYMENT CANNOT BE LESS THAN 1.00"},
    {&kLowestRatioTerm, "    CONV. LOWEST QUALIFICATION RATIO (IN %)",
     "    CONV. LOWEST QUALIFICATION RATIO CANNOT BE LESS THAN 1.00"},
    {&kHighestRatioTerm, "    CONV. HIGHEST QUALIFICATION RATIO (IN %)",
     "    CONV. HIGHEST QUALIFICATION RATIO CANNOT BE LESS THAN 1.00"},
    {&kInterestRateTerm, "    CONV. INTEREST RATE (IN %)"},
};
inline constexpr AskedTerm kVaTerms[] = {
    {&kMonthlyDebtTerm, "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)"},
    {&kInterestRateTerm, "    VA INTEREST RATE (IN %)"},
};
inline constexpr AskedTerm kFhaTerms[] = {
    {&kMonthlyDebtTerm, "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (FHA)"},
    {&kInterestRateTerm, "    FHA INTEREST RATE (IN %)"},
};
inline constexpr AskedTerm kChfaTerms[] = {
    {&kCountyTerm},
    {&kMonthlyDebtTerm, "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (CFHA)"},
    {&kInterestRateTerm, "    CFHA INTEREST RATE (IN %)"},
};
// clang-format on

// The rows, one per LoanType in its order.
// clang-format off
inline constexpr std::array<LoanProgramme, kLoanTypeCount> kLoanProgrammes = {{
    {.type = LoanType::conv,
     .name = "CONV",
     .commandName = "conv",
     .terms = kConvTerms,
     .limitSource = LimitSource::none,
     .ratios = RatioSource::enteredWithTerms,
     .fixedLowestRatio = 0,
     .fixedHighestRatio = 0,
     .insurance = MortgageInsurance::privateWithLittleDown,
     .limit = ProgrammeLimit::none,
     .atMostFourFamilies = false,
     .financedPremiumRate = 0,
     .prepaidPremiumRate = 0,
     .blankRowsBeforeQuestions = 3,
     .familiesRefusal = "",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.) ####.##",
     .qualifiesPicture = "      ALLOWABLE CONV. MORTGAGE AMOUNT = $$###,###",
     .aboveLimitPicture = "      ALLOWABLE CONV. MORTGAGE AMOUNT = $$###,###",
     .pointsText = "EITHER B/S",
     .scenarioDownPayment = ScenarioDownPayment::enteredPercent},
    {.type = LoanType::va,
     .name = "VA",
     .commandName = "va",
     .terms = kVaTerms,
     .limitSource = LimitSource::vaFile,
     .ratios = RatioSource::oneRatioFromLimitsFile,
     .fixedLowestRatio = 0,
     .fixedHighestRatio = 0,
     .insurance = MortgageInsurance::none,
     .limit = ProgrammeLimit::noDownPaymentMaximum,
     .atMostFourFamilies = false,
     .financedPremiumRate = 0,
     .prepaidPremiumRate = 0,
     .blankRowsBeforeQuestions = 3,
     .familiesRefusal = "",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)-----####.##",
     .qualifiesPicture = "  QUALIFIES FOR A NO DOWN PAYMENT VA MORTGAGE = $$###,###",
     .aboveLimitPicture = "  QUALIFIES FOR A MINIMAL DOWN PAYMENT VA MORTGAGE = $$###,###",
     // "2" falls under the heading's BUYER and "VARIES" under SELLER.
     .pointsText = "2     VARIES",
     .scenarioDownPayment = ScenarioDownPayment::excessOverNoDownPaymentMaximum},
    {.type = LoanType::fha,
     .name = "FHA",
     .commandName = "fha",
     .terms = kFhaTerms,
     .limitSource = LimitSource::fhaFile,
     .ratios = RatioSource::twoRatiosFromLimitsFile,
     .fixedLowestRatio = 0,
     .fixedHighestRatio = 0,
     .insurance = MortgageInsurance::governmentPremium,
     .limit = ProgrammeLimit::familyMaximum,
     .atMostFourFamilies = true,
     .financedPremiumRate = 0.038f,
     .prepaidPremiumRate = 0.03661f,
     .blankRowsBeforeQuestions = 3,
     .familiesRefusal = " FHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS(FHA/CFHA)####.##",
     .qualifiesPicture = "     ALLOWABLE FHA MORTGAGE  = $$###,###",
     .aboveLimitPicture = "    FHA MORTGAGE CANNOT EXCEED = $$###,###",
     .pointsText = "EITHER B/S",
     .scenarioDownPayment = ScenarioDownPayment::approximate},
    // The programme's screens and papers spell it CFHA in places; offices know them so.
    {.type = LoanType::chfa,
     .name = "CHFA",
     .commandName = "chfa",
     .terms = kChfaTerms,
     .limitSource = LimitSource::chfaCountyTable,
     .ratios = RatioSource::twoRatiosFromCountyRow,
     .fixedLowestRatio = 0,
     .fixedHighestRatio = 0,
     .insurance = MortgageInsurance::governmentPremium,
     .limit = ProgrammeLimit::countySalesPrice,
     .atMostFourFamilies = true,
     .financedPremiumRate = 0.024f,
     .prepaidPremiumRate = 0.02344f,
     .blankRowsBeforeQuestions = 2,
     .familiesRefusal = " CFHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS(FHA/CFHA)####.##",
     .qualifiesPicture = "    QUALIFIES FOR A CHFA MORTGAGE = $$###,###",
     .aboveLimitPicture = "    CFHA SALES PRICE CANNOT EXCEED = $$###,###",
     .pointsText = "EITHER B/S",
     .scenarioDownPayment = ScenarioDownPayment::approximate},
}};
// clang-format on

// Whether the programme's entry asks the term.
constexpr bool asksTerm(const LoanProgramme& row, const LoanTerm& term) {
  for (const AskedTerm& asked : row.terms) {
    if (asked.term == &term) return true;
  }
  return false;
}

// The county is asked first, on its own screen, before the programme's limits are shown.
constexpr bool asksCounty(const LoanProgramme& row) { return asksTerm(row, kCountyTerm); }

// The table is whole: a row for each LoanType, in its order, each with both its names, the
// command line's in lower case, and with what its ratio rule reads.
constexpr bool tableIsWhole() {
  for (std::size_t i = 0; i < kLoanProgrammes.size(); ++i) {
    const LoanProgramme& row = kLoanProgrammes[i];
    if (static_cast<std::size_t>(row.type) != i || row.name.empty() || row.commandName.empty()) {
      return false;
    }
    // A ratio rule has what it reads: fixed ratios their two values, ratios from the limits file
    // a file, the county row's ratios the county.
    const bool fixed = row.ratios == RatioSource::fixedRatios;
    if (fixed != (row.fixedLowestRatio > 0 && row.fixedHighestRatio > 0)) return false;
    const bool fromFile = row.ratios == RatioSource::oneRatioFromLimitsFile ||
                          row.ratios == RatioSource::twoRatiosFromLimitsFile;
    if (fromFile && row.limitSource == LimitSource::none) return false;
    if (row.ratios == RatioSource::twoRatiosFromCountyRow && !asksCounty(row)) return false;
    for (const char ch : row.commandName) {
      if (ch >= 'A' && ch <= 'Z') return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (kLoanProgrammes[j].commandName == row.commandName) return false;
    }
  }
  return true;
}
static_assert(tableIsWhole(),
              "kLoanProgrammes: one row per LoanType in its order, each named, its ratios found");

// The terms of each row: the county, if asked, first; the monthly debt; the interest rate last;
// each once, with its prompt (the county has its own screen) and, for a term of 1 or more, its
// refusal; the two ratios asked exactly when the ratio rule enters them with the terms.
constexpr bool termsAreWhole() {
  for (const LoanProgramme& row : kLoanProgrammes) {
    if (row.terms.empty() || row.terms.back().term != &kInterestRateTerm) return false;
    if (!asksTerm(row, kMonthlyDebtTerm)) return false;
    for (std::size_t i = 0; i < row.terms.size(); ++i) {
      const AskedTerm& asked = row.terms[i];
      if (asked.term == &kCountyTerm) {
        if (i != 0) return false;
      } else if (asked.prompt.empty()) {
        return false;
      }
      if ((asked.term->rule == TermRule::atLeastOne) == asked.refusal.empty()) return false;
      for (std::size_t j = 0; j < i; ++j) {
        if (row.terms[j].term == asked.term) return false;
      }
    }
    const bool entered = row.ratios == RatioSource::enteredWithTerms;
    if (entered != asksTerm(row, kLowestRatioTerm) || entered != asksTerm(row, kHighestRatioTerm)) {
      return false;
    }
  }
  return true;
}
static_assert(termsAreWhole(),
              "kLoanProgrammes: each row's terms in their order, each with its prompt and refusal");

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

// The command line's name of a programme.
inline std::string_view programmeName(LoanType type) { return programmeOf(type).commandName; }

}  // namespace pyrelkin
