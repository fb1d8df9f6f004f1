#pragma once

#include <optional>

#include "state/closing_records.hpp"
#include "state/loan_records.hpp"
#include "state/reference_records.hpp"
#include "state/rules/figures.hpp"

namespace pyrelkin {

// Every figure of the closing-cost report from the confirmed thirteen items, the monthly taxes
// and insurance made of items C and D among them. Expects what the entry guarantees: a rate
// and mortgage years of 1 or more whose payment factor fits (paymentFactorFits), a sales price
// above 0, and for a programme of at most four families no more.
// limits are the run's limits (closingLimitsOf), fixed the fees of CLOSINGS.SEQ.
ClosingCostEstimate computeClosingCosts(const ClosingCostInputs& inputs,
                                        const ProgrammeLimits& limits,
                                        const FixedClosingCosts& fixed);

// The limits of a closing-cost run of the mortgage type: its limits file's, for the families
// in the home of item M, and the county chosen.
ProgrammeLimits closingLimitsOf(const ClosingCostInputs& inputs, const ReferenceData& reference,
                                std::optional<int> county);

// The title insurance premium on a mortgage amount: whole dollars on one power curve, and 0
// for an amount of 0 or less (a down payment above 100 % makes the amount negative).
float titleInsuranceFor(float mortgageAmount);

}  // namespace pyrelkin
