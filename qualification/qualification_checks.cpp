/*
 * Decides whether a run may start and words the refusal when it may not. firstRunRefusal returns
 * at the first test that fails, and refusalLine turns that value into text. Both need the same
 * programme and limits, or the county named could differ from the one tested. Nothing here keeps
 * state or touches a screen.
 */
#include "qualification/qualification_checks.hpp"

#include "state/entry_rules.hpp"
#include "state/limit_selection.hpp"
#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

std::optional<RunRefusal> firstRunRefusal(const LoanProgramme& programme, const BuyerProfile& buyer,
                                          const ProgrammeLimits& limits) {
  switch (checkPaymentYears(buyer.paymentYears, kLowestRate)) {
    case PaymentTermCheck::accepted:
      break;
    case PaymentTermCheck::belowOne:
      return RunRefusal::noBuyerStatistics;
    case PaymentTermCheck::outOfRange:
      return RunRefusal::paymentYearsTooLarge;
  }
  if (tooManyFamiliesFor(programme, buyer.familiesInHome)) {
    return RunRefusal::tooManyFamilies;
  }
  // An empty income limit skips the test, so a programme without one refuses nobody for salary.
  if (limits.incomeLimit && buyer.annualSalary > *limits.incomeLimit) {
    return RunRefusal::countyIncome;
  }
  return std::nullopt;
}

std::string refusalLine(RunRefusal refusal, const LoanProgramme& programme,
                        const ProgrammeLimits& limits) {
  switch (refusal) {
    case RunRefusal::noBuyerStatistics:
      return "   ENTER THE BUYER STATISTICS FIRST (OPTIONS MENU A)";
    case RunRefusal::paymentYearsTooLarge:
      return "   MORTGAGE PAYMENT YEARS TOO LARGE (OPTIONS MENU A)";
    case RunRefusal::tooManyFamilies:
      return std::string(programme.familiesRefusal);
    // Leaves the switch because this line is put together at run time from the county's name,
    // unlike the texts returned above.
    case RunRefusal::countyIncome:
      break;
  }
  std::string line(" MONTHLY INCOME EXCEEDS LIMIT FOR ");
  line += limits.countyName;
  line += " COUNTY";
  return line;
}

ProgrammeLimits limitsForRun(const LoanProgramme& programme, const ReferenceData& reference,
                             const BuyerProfile& buyer, std::optional<int> county) {
  return limitsOf(programme, reference, buyer.familiesInHome, buyer.familyMembers, county);
}

}  // namespace pyrelkin
