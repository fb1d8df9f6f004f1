#include "qualification/qualification_checks.hpp"

#include "state/limit_selection.hpp"
#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

namespace {

constexpr float kMostFamilies = 4;

}  // namespace

std::optional<std::string_view> missingBuyerStatistics(const BuyerProfile& buyer) {
  switch (checkPaymentYears(buyer.paymentYears, 1)) {
    case PaymentTermCheck::accepted:
      return std::nullopt;
    case PaymentTermCheck::belowOne:
      return "   ENTER THE BUYER STATISTICS FIRST (OPTIONS MENU A)";
    case PaymentTermCheck::outOfRange:
      break;
  }
  return "   MORTGAGE PAYMENT YEARS TOO LARGE (OPTIONS MENU A)";
}

bool tooManyFamilies(const LoanProgramme& programme, const BuyerProfile& buyer) {
  return programme.atMostFourFamilies && buyer.familiesInHome > kMostFamilies;
}

bool aboveCountyIncomeLimit(const BuyerProfile& buyer, const ChfaCountyTable& table,
                            std::optional<int> county) {
  return buyer.annualSalary > chfaIncomeLimitFor(table, county, buyer.familyMembers);
}

ProgrammeLimits limitsForRun(const LoanProgramme& programme, const ReferenceData& reference,
                             const BuyerProfile& buyer, std::optional<int> county) {
  ProgrammeLimits limits;
  limits.va = reference.va;
  limits.fha = reference.fha;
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
