#include "state/loan_programme.hpp"

namespace pyrelkin {

// clang-format off
const std::array<LoanProgramme, kLoanTypeCount> kLoanProgrammes = {{
    {.type = LoanType::conv,
     .name = "CONV",
     .limitSource = LimitSource::none,
     .ratios = RatioSource::entered,
     .insurance = MortgageInsurance::privateWithLittleDown,
     .limit = ProgrammeLimit::none,
     .atMostFourFamilies = false,
     .financedPremiumRate = 0,
     .prepaidPremiumRate = 0,
     .blankRowsBeforeQuestions = 3,
     .familiesRefusal = "",
     .debtPrompt = "    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)",
     .downPaymentPrompt = "    ESTIMATED CONV. DOWN PAYMENT (IN %)",
     .downPaymentRefusal = "    CONV. DOWN PAYMENT CANNOT BE LESS THAN 1.00",
     .lowestRatioPrompt = "    CONV. LOWEST QUALIFICATION RATIO (IN %)",
     .lowestRatioRefusal = "    CONV. LOWEST QUALIFICATION RATIO CANNOT BE LESS THAN 1.00",
     .highestRatioPrompt = "    CONV. HIGHEST QUALIFICATION RATIO (IN %)",
     .highestRatioRefusal = "    CONV. HIGHEST QUALIFICATION RATIO CANNOT BE LESS THAN 1.00",
     .ratePrompt = "    CONV. INTEREST RATE (IN %)",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.) ####.##",
     .qualifiesPicture = "      ALLOWABLE CONV. MORTGAGE AMOUNT = $$###,###",
     .aboveLimitPicture = "      ALLOWABLE CONV. MORTGAGE AMOUNT = $$###,###",
     .pointsText = "EITHER B/S",
     .scenarioDownPayment = ScenarioDownPayment::enteredPercent},
    {.type = LoanType::va,
     .name = "VA",
     .limitSource = LimitSource::vaFile,
     .ratios = RatioSource::vaRatio,
     .insurance = MortgageInsurance::none,
     .limit = ProgrammeLimit::noDownPaymentMaximum,
     .atMostFourFamilies = false,
     .financedPremiumRate = 0,
     .prepaidPremiumRate = 0,
     .blankRowsBeforeQuestions = 3,
     .familiesRefusal = "",
     .debtPrompt = "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)",
     .downPaymentPrompt = "",
     .downPaymentRefusal = "",
     .lowestRatioPrompt = "",
     .lowestRatioRefusal = "",
     .highestRatioPrompt = "",
     .highestRatioRefusal = "",
     .ratePrompt = "    VA INTEREST RATE (IN %)",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)-----####.##",
     .qualifiesPicture = "  QUALIFIES FOR A NO DOWN PAYMENT VA MORTGAGE = $$###,###",
     .aboveLimitPicture = "  QUALIFIES FOR A MINIMAL DOWN PAYMENT VA MORTGAGE = $$###,###",
     // "2" falls under the heading's BUYER and "VARIES" under SELLER.
     .pointsText = "2     VARIES",
     .scenarioDownPayment = ScenarioDownPayment::excessOverNoDownPaymentMaximum},
    {.type = LoanType::fha,
     .name = "FHA",
     .limitSource = LimitSource::fhaFile,
     .ratios = RatioSource::fhaRatios,
     .insurance = MortgageInsurance::governmentPremium,
     .limit = ProgrammeLimit::familyMaximum,
     .atMostFourFamilies = true,
     .financedPremiumRate = 0.038f,
     .prepaidPremiumRate = 0.03661f,
     .blankRowsBeforeQuestions = 3,
     .familiesRefusal = " FHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES",
     .debtPrompt = "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (FHA)",
     .downPaymentPrompt = "",
     .downPaymentRefusal = "",
     .lowestRatioPrompt = "",
     .lowestRatioRefusal = "",
     .highestRatioPrompt = "",
     .highestRatioRefusal = "",
     .ratePrompt = "    FHA INTEREST RATE (IN %)",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS(FHA/CFHA)####.##",
     .qualifiesPicture = "     ALLOWABLE FHA MORTGAGE  = $$###,###",
     .aboveLimitPicture = "    FHA MORTGAGE CANNOT EXCEED = $$###,###",
     .pointsText = "EITHER B/S",
     .scenarioDownPayment = ScenarioDownPayment::approximate},
    // The programme's screens and papers spell it CFHA in places; offices know them so.
    {.type = LoanType::chfa,
     .name = "CHFA",
     .limitSource = LimitSource::chfaCountyTable,
     .ratios = RatioSource::fhaRatios,
     .insurance = MortgageInsurance::governmentPremium,
     .limit = ProgrammeLimit::countySalesPrice,
     .atMostFourFamilies = true,
     .financedPremiumRate = 0.024f,
     .prepaidPremiumRate = 0.02344f,
     .blankRowsBeforeQuestions = 2,
     .familiesRefusal = " CFHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES",
     .debtPrompt = "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (CFHA)",
     .downPaymentPrompt = "",
     .downPaymentRefusal = "",
     .lowestRatioPrompt = "",
     .lowestRatioRefusal = "",
     .highestRatioPrompt = "",
     .highestRatioRefusal = "",
     .ratePrompt = "    CFHA INTEREST RATE (IN %)",
     .debtPicture = "       MONTHLY DEBT THAT EXCEEDS 6 MONTHS(FHA/CFHA)####.##",
     .qualifiesPicture = "    QUALIFIES FOR A CHFA MORTGAGE = $$###,###",
     .aboveLimitPicture = "    CFHA SALES PRICE CANNOT EXCEED = $$###,###",
     .pointsText = "EITHER B/S",
     .scenarioDownPayment = ScenarioDownPayment::approximate},
}};
// clang-format on

std::string printJobTitle(LoanType type, std::string_view report) {
  std::string title = "pyrelkin ";
  title += loanTypeText(type);
  title += ' ';
  title += report;
  return title;
}

std::optional<LoanType> loanTypeNamed(std::string_view text) {
  for (const LoanProgramme& programme : kLoanProgrammes) {
    if (programme.name == text) return programme.type;
  }
  return std::nullopt;
}

}  // namespace pyrelkin
