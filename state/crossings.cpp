#include "state/crossings.hpp"

#include "state/entry_rules.hpp"

namespace pyrelkin {

void storeClosingItemsInBuyer(BuyerProfile& buyer, const ClosingCostInputs& inputs,
                              const ClosingCostEstimate& estimate) {
  for (const ClosingItem& item : kClosingItems) {
    if (item.crossesInto != nullptr) buyer.*item.crossesInto = inputs.*item.number;
  }
  buyer.monthlyTaxes = estimate.monthlyTaxes;
  buyer.monthlyInsurance = estimate.monthlyInsurance;
}

void storeClosingRunInState(ProgramState& state, const LimitsRead& limits,
                            const ClosingCostInputs& inputs, const ClosingCostEstimate& estimate) {
  state.reference = limits.reference;
  state.chfaCounty = limits.chfaCounty;
  storeClosingItemsInBuyer(state.buyer, inputs, estimate);
  // The buyer's items the run crossed into are given now, and a figure of theirs taken up from
  // a file is no longer the one to show again.
  for (std::size_t i = 0; i < kBuyerItems.size(); ++i) {
    if (!crossedByClosingRun(kBuyerItems[i].field)) continue;
    state.buyerItemsGiven[i] = true;
    state.shownAgain.buyer[i].clear();
  }
  state.lastClosing = KeptClosingItems{
      inputs, programmeOf(inputs.mortgageType).limit == ProgrammeLimit::priceCap ? limits.chfaCounty
                                                                                 : std::nullopt};
  state.closingInEntry.reset();
  keepState(state);
}

}  // namespace pyrelkin
