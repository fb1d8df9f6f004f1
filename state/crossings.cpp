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

void storeClosingRunInState(ProgramState& state, const LimitsRead& limits,
                            const ClosingCostInputs& inputs, const ClosingCostEstimate& estimate) {
  state.reference = limits.reference;
  state.chfaCounty = limits.chfaCounty;
  storeClosingItemsInBuyer(state.buyer, inputs, estimate);
}

void copyCountyRatiosIntoFhaRatios(FhaLimits& fha, const ChfaCountyTable& table,
                                   std::optional<int> county) {
  fha.lowestRatio = chfaLowRatioFor(table, county);
  fha.highestRatio = chfaHighRatioFor(table, county);
}

}  // namespace pyrelkin
