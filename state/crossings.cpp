#include "state/crossings.hpp"

#include "state/entry_rules.hpp"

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
  // Items C, D, H and M are now the buyer's items D, E, F and G.
  for (std::size_t i = 0; i < kBuyerItemRules.size(); ++i) {
    if (kBuyerItemRules[i].letter >= 'D') state.buyerItemsGiven[i] = true;
  }
  state.lastClosing = KeptClosingItems{
      inputs, programmeOf(inputs.mortgageType).limit == ProgrammeLimit::priceCap ? limits.chfaCounty
                                                                                 : std::nullopt};
  keepState(state);
}

}  // namespace pyrelkin
