#pragma once

#include "state/figures.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The limits that the FHA and CHFA entries select for the buyer, free of any screen.

// FhaLimits.maxMortgage of the row for familiesInHome (1 to 4).
float fhaMaximumFor(const FhaLimits& fha, float familiesInHome);

// The county's row (county 1 to 8; any other number reads the unused row 0 of zeros).
float chfaSalesPriceLimitFor(const ChfaCountyTable& table, float county);
// The county's income limit for a family of 1, 2, or 3 and more members.
float chfaIncomeLimitFor(const ChfaCountyTable& table, float county, float familyMembers);
float chfaLowRatioFor(const ChfaCountyTable& table, float county);
float chfaHighRatioFor(const ChfaCountyTable& table, float county);

}  // namespace pyrelkin
