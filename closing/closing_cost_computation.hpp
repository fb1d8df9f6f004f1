#pragma once

#include "state/closing_records.hpp"
#include "state/reference_records.hpp"
#include "state/rules/figures.hpp"

namespace pyrelkin {

// Every figure of the closing-cost report from the confirmed thirteen items, the monthly taxes
// and insurance made of items C and D among them. Expects what the entry guarantees: a rate
// and mortgage years of 1 or more whose payment factor fits (paymentFactorFits), a sales price
// above 0, and for a programme of at most four families no more.
ClosingCostEstimate computeClosingCosts(const ClosingCostInputs& inputs, const VaLimits& va,
                                        const FhaLimits& fha, const FixedClosingCosts& fixed);

// The title insurance premium on a mortgage amount: whole dollars on one power curve, and 0
// for an amount of 0 or less (a down payment above 100 % makes the amount negative).
float titleInsuranceFor(float mortgageAmount);

}  // namespace pyrelkin
