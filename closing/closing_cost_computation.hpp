#pragma once

#include "state/closing_records.hpp"
#include "state/figures.hpp"
#include "state/program_state.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// Every figure of the closing-cost report from the confirmed closing-cost data. Reads the
// buyer's annual taxes, annual insurance, mortgage years and families in the home, and writes
// the buyer's monthly taxes and insurance (a later qualification run works with them).
// Expects what the entry guarantees: a rate and mortgage years of 1 or more that fit
// paymentGrowthFits, a sales price above 0, and for FHA and CHFA at most 4 families.
ClosingCostEstimate computeClosingCosts(const ClosingCostInputs& inputs, BuyerProfile& buyer,
                                        const VaLimits& va, const FhaLimits& fha,
                                        const FixedClosingCosts& fixed);

// Whether (1 + monthly rate) raised to the number of payments, and the growth factor made
// from it, stay within single precision. Beyond it every payment figure would be infinite or
// not a number, so the entry refuses such a rate (or such a term).
bool paymentGrowthFits(float interestRate, float paymentYears);

// The row of FhaLimits.maxMortgage for a number of families: the whole part, 1 to 4 (a value
// below 1 uses row 1).
int fhaLimitRow(float familiesInHome);

// The title insurance premium on a mortgage amount: whole dollars on one power curve, and 0
// for an amount of 0 or less (a down payment above 100 % makes the amount negative).
float titleInsuranceFor(float mortgageAmount);

}  // namespace pyrelkin
