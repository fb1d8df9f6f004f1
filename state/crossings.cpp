#include "state/crossings.hpp"

#include "state/limit_selection.hpp"

namespace pyrelkin {

void storeClosingItemsInBuyer(BuyerProfile& buyer, const ClosingCostInputs& inputs,
                              const ClosingCostEstimate& estimate) {
  buyer.annualTaxes = inputs.annualTaxes;
  buyer.annualInsurance = inputs.annualInsurance;
  buyer.paymentYears = inputs.paymentYears;
  buyer.familiesInHome = inputs.familiesInHome;
  buyer.monthlyTaxes = estimate.monthlyTaxes;
  buyer.monthlyInsurance = estimate.monthlyInsurance;
}

void copyCountyRatiosIntoFhaRatios(FhaLimits& fha, const ChfaCountyTable& table,
                                   std::optional<int> county) {
  fha.lowestRatio = chfaLowRatioFor(table, county);
  fha.highestRatio = chfaHighRatioFor(table, county);
}

}  // namespace pyrelkin
