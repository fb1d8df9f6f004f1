#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "state/data_files.hpp"
#include "state/loan_terms.hpp"

namespace pyrelkin {

// The loan programmes, in the order of their rows (those of the options menu first, in the
// order of their letters B to E). `count` is not a programme: it sizes the table, so a
// programme added here without its row fails to build.
enum class LoanType { conv, va, fha, chfa, count };
inline constexpr std::size_t kLoanTypeCount = static_cast<std::size_t>(LoanType::count);

// The qualification ratios of a programme, named by where they come from: fixed in its row,
// entered with its terms (of two ratios the smaller payment counts), one ratio from its limits
// file (on the housing payment and the debts together), or two ratios from its limits file
// (of a file of county rows, the county's). ratiosOf (qualification/) applies the rule.
enum class RatioSource {
  fixedRatios,
  enteredWithTerms,
  oneRatioFromLimitsFile,
  twoRatiosFromLimitsFile
};

// The mortgage insurance a programme carries: private insurance when little is put down
// (qualification: 25 a month below 20 % down; closing costs: 0.375 % a year at 20 % down or
// less), none, or the government premium (qualification: 40 a month; closing costs: the
// financed and prepaid premium at the programme's rates).
enum class MortgageInsurance { privateWithLittleDown, none, governmentPremium };

// The limit that bounds what the buyer gets, from the programme's limits file: none, the
// no-down-payment maximum (a larger mortgage needs a down payment), a mortgage cap (of the
// row of the families in the home: the mortgage is capped at it), or a price cap (the county's
// sales price limit: the price is capped at it).
enum class ProgrammeLimit { none, noDownPaymentMaximum, mortgageCap, priceCap };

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
  // The options-menu letter of its qualification run, B to E in row order, and the menu's row;
  // 0 for a programme the menu does not offer. Only a programme with a letter is asked for
  // at closing-cost item A and run by `pyrelkin qualify` by default; every other is run when
  // named (--programme).
  char menuLetter;
  std::string_view menuText;
  // The name of its data file in kDataFiles (state/data_files.hpp), read afresh before each of
  // its runs; empty for none. Its ratios, limit and income limit are read from it by meaning.
  std::string_view limitsFile;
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
  // The side-by-side table's DECIDED BY: the name of its one ratio (RatioSource::
  // oneRatioFromLimitsFile), and what decided an amount above its limit.
  std::string_view oneRatioName;
  std::string_view aboveLimitDecidedBy;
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
     .menuLetter = 'B',
     .menuText = "      B.  Conventional Mortgage Qualification",
     .limitsFile = "",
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
     .scenarioDownPayment = ScenarioDownPayment::enteredPercent,
     .oneRatioName = "",
     .aboveLimitDecidedBy = ""},
    {.type = LoanType::va,
     .name = "VA",
     .commandName = "va",
     .terms = kVaTerms,
     .menuLetter = 'C',
     .menuText = "      C.  VA   Mortgage Qualification ",
     .limitsFile = "VALIMITS.SEQ",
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
     .scenarioDownPayment = ScenarioDownPayment::excessOverNoDownPaymentMaximum,
     .oneRatioName = "VA RATIO",
     .aboveLimitDecidedBy = "VA RATIO, DOWN PAYMENT"},
    {.type = LoanType::fha,
     .name = "FHA",
     .commandName = "fha",
     .terms = kFhaTerms,
     .menuLetter = 'D',
     .menuText = "      D.  FHA  Mortgage Qualification ",
     .limitsFile = "FHALIMIT.SEQ",
     .ratios = RatioSource::twoRatiosFromLimitsFile,
     .fixedLowestRatio = 0,
     .fixedHighestRatio = 0,
     .insurance = MortgageInsurance::governmentPremium,
     .limit = ProgrammeLimit::mortgageCap,
     .atMostFourFamilies = true,
     .financedPremiumRate = 0.038f,
     .prepaidPremiumRate = 0.03661f,
     .blankRowsBeforeQuestions = 3,
     .familiesRefusal = " FHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS(FHA/CFHA)####.##",
     .qualifiesPicture = "     ALLOWABLE FHA MORTGAGE  = $$###,###",
     .aboveLimitPicture = "    FHA MORTGAGE CANNOT EXCEED = $$###,###",
     .pointsText = "EITHER B/S",
     .scenarioDownPayment = ScenarioDownPayment::approximate,
     .oneRatioName = "",
     .aboveLimitDecidedBy = "FHA MAXIMUM"},
    // The programme's screens and papers spell it CFHA in places; offices know them so.
    {.type = LoanType::chfa,
     .name = "CHFA",
     .commandName = "chfa",
     .terms = kChfaTerms,
     .menuLetter = 'E',
     .menuText = "      E.  CHFA Mortgage Qualification ",
     .limitsFile = "CFHARRAY.SEQ",
     .ratios = RatioSource::twoRatiosFromLimitsFile,
     .fixedLowestRatio = 0,
     .fixedHighestRatio = 0,
     .insurance = MortgageInsurance::governmentPremium,
     .limit = ProgrammeLimit::priceCap,
     .atMostFourFamilies = true,
     .financedPremiumRate = 0.024f,
     .prepaidPremiumRate = 0.02344f,
     .blankRowsBeforeQuestions = 2,
     .familiesRefusal = " CFHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS(FHA/CFHA)####.##",
     .qualifiesPicture = "    QUALIFIES FOR A CHFA MORTGAGE = $$###,###",
     .aboveLimitPicture = "    CFHA SALES PRICE CANNOT EXCEED = $$###,###",
     .pointsText = "EITHER B/S",
     .scenarioDownPayment = ScenarioDownPayment::approximate,
     .oneRatioName = "",
     .aboveLimitDecidedBy = "SALES PRICE LIMIT"},
}};
// clang-format on

// Whether the programme's entry asks the term.
constexpr bool asksTerm(const LoanProgramme& row, const LoanTerm& term) {
  for (const AskedTerm& asked : row.terms) {
    if (sameTerm(*asked.term, term)) return true;
  }
  return false;
}

// The county is asked first, on its own screen, before the programme's limits are shown.
constexpr bool asksCounty(const LoanProgramme& row) { return asksTerm(row, kCountyTerm); }

// Whether the row's limits file holds the value; false for a row without one.
constexpr bool limitsFileHolds(const LoanProgramme& row, DataValue value) {
  const std::size_t file = dataFileIndex(row.limitsFile);
  return file != kNoDataFile && holdsValue(kDataFiles[file], value);
}

// What the row's rules read, found: fixed ratios their two values, ratios and limits from the
// limits file that file with those values, a file of several rows (one per county) the county.
constexpr bool readsWhatItNeeds(const LoanProgramme& row) {
  const bool fixed = row.ratios == RatioSource::fixedRatios;
  if (fixed != (row.fixedLowestRatio > 0 && row.fixedHighestRatio > 0)) return false;
  if (!row.limitsFile.empty() && dataFileIndex(row.limitsFile) == kNoDataFile) return false;
  if (row.ratios == RatioSource::oneRatioFromLimitsFile &&
      !limitsFileHolds(row, DataValue::oneRatio)) {
    return false;
  }
  if (row.ratios == RatioSource::twoRatiosFromLimitsFile &&
      !(limitsFileHolds(row, DataValue::lowestRatio) &&
        limitsFileHolds(row, DataValue::highestRatio))) {
    return false;
  }
  switch (row.limit) {
    case ProgrammeLimit::none:
      break;
    case ProgrammeLimit::noDownPaymentMaximum:
      if (!limitsFileHolds(row, DataValue::noDownPaymentMaximum)) return false;
      break;
    case ProgrammeLimit::mortgageCap:
      if (!limitsFileHolds(row, DataValue::mortgageCap1)) return false;
      break;
    case ProgrammeLimit::priceCap:
      if (!limitsFileHolds(row, DataValue::priceCap)) return false;
      break;
  }
  if (row.limit != ProgrammeLimit::none && row.aboveLimitDecidedBy.empty()) return false;
  if (row.ratios == RatioSource::oneRatioFromLimitsFile && row.oneRatioName.empty()) return false;
  const std::size_t file = dataFileIndex(row.limitsFile);
  return file == kNoDataFile || kDataFiles[file].rows == 1 || asksCounty(row);
}

// The table is whole: a row for each LoanType, in its order, each with both its names, the
// command line's in lower case and its own, with what its rules read, and the menu letters
// B, C, D, E given in row order (the options menu has room for four programmes).
constexpr bool tableIsWhole(std::span<const LoanProgramme> rows) {
  char nextLetter = 'B';
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LoanProgramme& row = rows[i];
    if (static_cast<std::size_t>(row.type) != i || row.name.empty() || row.commandName.empty()) {
      return false;
    }
    if (!readsWhatItNeeds(row)) return false;
    if (row.menuLetter != 0) {
      if (row.menuLetter != nextLetter || nextLetter > 'E' || row.menuText.empty()) return false;
      ++nextLetter;
    }
    for (const char ch : row.commandName) {
      if (ch >= 'A' && ch <= 'Z') return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (rows[j].commandName == row.commandName) return false;
    }
  }
  return rows.size() == kLoanTypeCount;
}
static_assert(tableIsWhole(kLoanProgrammes),
              "kLoanProgrammes: one row per LoanType in its order, each named, its limits found, "
              "menu letters B to E in row order");

// The programmes the options menu offers (those with a letter), in row order: the screens'
// lists of programmes and the subcommands' default set.
constexpr std::size_t menuProgrammeCount() {
  std::size_t count = 0;
  for (const LoanProgramme& row : kLoanProgrammes) count += row.menuLetter != 0 ? 1 : 0;
  return count;
}
inline constexpr std::size_t kMenuProgrammeCount = menuProgrammeCount();

// The names of the programmes the options menu offers, between: "CONV VA FHA OR CHFA" with
// " " and " OR ", "CONV  VA  FHA OR CHFA" with "  " and " OR ".
std::string menuProgrammeNames(std::string_view between, std::string_view beforeLast);

// A text that lists the programmes the options menu offers, made whole: "{programmes}" becomes
// "CONV VA FHA OR CHFA" and "{spaced programmes}" "CONV  VA  FHA OR CHFA" (closing-cost item
// A's prompts and review line keep their list so, in the item table).
std::string withMenuProgrammeNames(std::string_view text);

// The terms of each row: the county, if asked, first; the monthly debt; the interest rate last;
// each once, with its prompt (the county has its own screen) and, for a term of 1 or more, its
// refusal; the two ratios asked exactly when the ratio rule enters them with the terms.
constexpr bool termsAreWhole() {
  for (const LoanProgramme& row : kLoanProgrammes) {
    if (row.terms.empty() || !sameTerm(*row.terms.back().term, kInterestRateTerm)) return false;
    if (!asksTerm(row, kMonthlyDebtTerm)) return false;
    for (std::size_t i = 0; i < row.terms.size(); ++i) {
      const AskedTerm& asked = row.terms[i];
      if (sameTerm(*asked.term, kCountyTerm)) {
        if (i != 0) return false;
      } else if (asked.prompt.empty()) {
        return false;
      }
      if ((asked.term->rule == TermRule::atLeastOne) == asked.refusal.empty()) return false;
      for (std::size_t j = 0; j < i; ++j) {
        if (sameTerm(*row.terms[j].term, *asked.term)) return false;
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

// The place in kDataFiles of each programme's limits file (kNoDataFile for none), found when
// the program is built.
inline constexpr auto kLimitsFiles = [] {
  std::array<std::size_t, kLoanTypeCount> files{};
  for (std::size_t i = 0; i < kLoanTypeCount; ++i) {
    files[i] = dataFileIndex(kLoanProgrammes[i].limitsFile);
  }
  return files;
}();

constexpr std::size_t limitsFileOf(const LoanProgramme& programme) {
  return kLimitsFiles[static_cast<std::size_t>(programme.type)];
}

inline const LoanProgramme& programmeOf(LoanType type) {
  return kLoanProgrammes[static_cast<std::size_t>(type)];
}

inline std::string_view loanTypeText(LoanType type) { return programmeOf(type).name; }

// The print job a report of a programme is sent to the spooler as: "pyrelkin ", the
// programme's name and what the report is ("pyrelkin FHA closing costs"), so that a queue, and
// the file a PDF queue writes, say what each copy is.
std::string printJobTitle(LoanType type, std::string_view report);

// The programme of the options menu whose name is exactly text (closing-cost item A
// upper-cases what was typed; a programme without a menu letter is never typed there).
std::optional<LoanType> loanTypeNamed(std::string_view text);

// The command line's name of a programme.
inline std::string_view programmeName(LoanType type) { return programmeOf(type).commandName; }

}  // namespace pyrelkin
