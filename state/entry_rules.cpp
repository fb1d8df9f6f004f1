/*
 * Refreshes the buyer's monthly fields, which do not follow later changes by themselves.
 */
#include "state/entry_rules.hpp"

namespace pyrelkin {

void computeMonthlyFigures(BuyerProfile& buyer) {
  buyer.monthlyInsurance = buyer.annualInsurance / 12.0f;
  buyer.monthlyTaxes = buyer.annualTaxes / 12.0f;
  buyer.monthlyIncome = buyer.annualSalary / 12.0f;
}

}  // namespace pyrelkin
