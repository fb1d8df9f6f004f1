/*
 * Decides whether a closing-cost figure is taken, giving the text of a refusal or nothing.
 * refusalAtEntry picks the check from the item's rule; its rate and families checks also read
 * earlier answers, so the payment years and the mortgage type must already stand in entered. Both
 * checks of the years go through refusalOfYears and differ in the rate and the wording they pass.
 */
#include "closing/closing_cost_checks.hpp"

#include "state/entry_rules.hpp"
#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

namespace {

std::optional<std::string_view> refusalOfYears(float years, float interestRate,
                                               std::string_view belowOne) {
  switch (checkPaymentYears(years, interestRate)) {
    case PaymentTermCheck::accepted:
      break;
    case PaymentTermCheck::belowOne:
      return belowOne;
    // The term is judged together with the rate, so it can be refused with the message about the
    // rate.
    case PaymentTermCheck::outOfRange:
      return kInterestRateTooHigh;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> refusalAtEntry(const ClosingItem& item, float value,
                                               const ClosingCostInputs& entered) {
  switch (item.rule) {
    case ClosingRule::none:
      break;
    case ClosingRule::minimum:
      return refusalOfMinimum(item.minimum, value);
    case ClosingRule::mortgageYears:
      return refusalOfYears(value, kLowestRate, kYearsBelowOneAtEntry);
    case ClosingRule::interestRate:
      return refusalOfInterestRate(value, entered.paymentYears);
    case ClosingRule::families:
      return refusalOfFamilies(value, entered.mortgageType);
  }
  return std::nullopt;
}

std::optional<std::string_view> refusalOfYearsAtCorrection(float years, float interestRate) {
  return refusalOfYears(years, interestRate, kYearsBelowOneAtCorrection);
}

std::optional<std::string_view> refusalOfFamilies(float families, LoanType type) {
  if (const auto none = refusalOfMinimum(closingItem('M').minimum, families)) return none;
  if (tooManyFamiliesFor(programmeOf(type), families)) return kFamiliesAboveFour;
  return std::nullopt;
}

std::optional<std::string> refusalOfPriceAboveCountyLimit(LoanType type, float price,
                                                          float countyLimit,
                                                          std::string_view countyName) {
  // A price equal to the limit passes: with a limit of 90000, 90000 gives nothing and 90001 a
  // refusal. For types without a county cap countyLimit is ignored.
  if (!priceLimitedByCounty(type) || !(price > countyLimit)) return std::nullopt;
  std::string refusal("SALES PRICE EXCEEDS LIMIT FOR ");
  refusal += countyName;
  refusal += " COUNTY";
  return refusal;
}

}  // namespace pyrelkin
