#pragma once

#include <optional>

#include "state/buyer_profile.hpp"
#include "state/closing_records.hpp"
#include "state/program_state.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The places where one activity's figures become another record's. Both are part of how
// the program behaves, so each is one named step called from one place.

// A closing-cost run's items that cross into the buyer's (kClosingItems' crossesInto: C, D, H
// and M are the buyer's annual taxes, annual insurance, mortgage years and families in the
// home) replace the buyer's, together with the monthly taxes and insurance the computation made
// of them, so a later qualification run works with them. Called once the closing costs are
// computed.
void storeClosingItemsInBuyer(BuyerProfile& buyer, const ClosingCostInputs& inputs,
                              const ClosingCostEstimate& estimate);

// The end of a computed closing-cost run, where it writes the state (its entry keeps only its
// items as they are accepted): the limits its entry read (item A reads its type's file each
// time a type is entered) become the last limits read, its county the county chosen, and its
// items the buyer's (storeClosingItemsInBuyer) and the last closing-cost items, in place of the
// entry under way; the state is then kept (keepState).
void storeClosingRunInState(ProgramState& state, const LimitsRead& limits,
                            const ClosingCostInputs& inputs, const ClosingCostEstimate& estimate);

}  // namespace pyrelkin
