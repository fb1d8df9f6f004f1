#pragma once

#include <string>

#include "console/screen/console.hpp"
#include "state/entry_rules.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// Options-menu choice A: the buyer's items asked in turn (kBuyerItems), the review with its
// corrections, and the derived monthly figures. Returns when the agent declines further
// corrections.
void enterBuyerStatistics(Console& console, ProgramState& state);

// The review screen with the rental-income notice rule and the corrections question; returns
// whether corrections are wanted.
bool showBuyerReview(Console& console, ProgramState& state);

// Asks the item with that letter (one of kBuyerItems) again, with its check.
void correctBuyerItem(Console& console, ProgramState& state, char letter);

}  // namespace pyrelkin
