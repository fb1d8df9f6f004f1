#pragma once

#include <optional>

#include "state/reference_records.hpp"

namespace pyrelkin {

// The rows of the limits that a programme's rules select for the buyer, free of any screen.

// FhaLimits.maxMortgage of the row for familiesInHome: its whole part, 1 to 4 (below 1 row 1).
float fhaMaximumFor(const FhaLimits& fha, float familiesInHome);

// The chosen county's values; before any county is chosen, the unused row 0 of zeros.
float chfaSalesPriceLimitFor(const ChfaCountyTable& table, std::optional<int> county);
// The county's income limit for a family of 1, 2, or 3 and more members.
float chfaIncomeLimitFor(const ChfaCountyTable& table, std::optional<int> county,
                         float familyMembers);
float chfaLowRatioFor(const ChfaCountyTable& table, std::optional<int> county);
float chfaHighRatioFor(const ChfaCountyTable& table, std::optional<int> county);

}  // namespace pyrelkin
