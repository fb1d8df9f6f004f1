#include "qualification/qualification_checks.hpp"

#include "state/entry_rules.hpp"
#include "state/limit_selection.hpp"
#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

std::optional<RunRefusal> firstRunRefusal(const LoanProgramme& programme, const BuyerProfile& buyer,
                                          const ChfaCountyTable& table, std::optional<int> county) {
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
  if (programme.limitSource == LimitSource::chfaCountyTable &&
      buyer.annualSalary > chfaIncomeLimitFor(table, county, buyer.familyMembers)) {
    return RunRefusal::countyIncome;
  }
  return std::nullopt;
}

std::string refusalLine(RunRefusal refusal, const LoanProgramme& programme,
                        std::optional<int> county) {
  switch (refusal) {
    case RunRefusal::noBuyerStatistics:
      return "   ENTER THE BUYER STATISTICS FIRST (OPTIONS MENU A)";
    case RunRefusal::paymentYearsTooLarge:
      return "   MORTGAGE PAYMENT YEARS TOO LARGE (OPTIONS MENU A)";
    case RunRefusal::tooManyFamilies:
      return std::string(programme.familiesRefusal);
    case RunRefusal::countyIncome:
      break;
  }
  std::string line(" MONTHLY INCOME EXCEEDS LIMIT FOR ");
  line += chfaCountyName(county);
  line += " COUNTY";
  return line;
}

ProgrammeLimits limitsForRun(const LoanProgramme& programme, const ReferenceData& reference,
                             const BuyerProfile& buyer, std::optional<int> county) {
  ProgrammeLimits limits;
  limits.va = reference.va;
  limits.fha = reference.fha;
  if (programme.ratios == RatioSource::twoRatiosFromCountyRow) {
    limits.fha.lowestRatio = chfaLowRatioFor(reference.chfaCounties, county);
    limits.fha.highestRatio = chfaHighRatioFor(reference.chfaCounties, county);
  }
  limits.chfaCountyName = chfaCountyName(county);
  if (programme.limit == ProgrammeLimit::familyMaximum) {
    limits.fhaMaximum = fhaMaximumFor(reference.fha, buyer.familiesInHome);
  }
  if (programme.limit == ProgrammeLimit::countySalesPrice) {
    limits.chfaSalesPriceLimit = chfaSalesPriceLimitFor(reference.chfaCounties, county);
  }
  return limits;
}

}  // namespace pyrelkin
